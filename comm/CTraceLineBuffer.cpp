#include "comm/CTraceLineBuffer.h"

#include <algorithm>
#include <cstdint>

namespace {

// One line: the header, then the source and the text, each in UTF-8 or, when
// it is not valid UTF-16 (which UTF-8 cannot carry), as it is.
struct __attribute__((packed)) SHeader
{
    std::int64_t tmCreated;
    std::uint32_t dwThreadId;
    std::int32_t nSequence;
    std::uint32_t nSourceBytes;
    std::uint32_t nTextBytes;
    std::uint8_t nKind;
    std::uint8_t nFlags;
};
constexpr size_t HEADER_BYTES = sizeof(SHeader);
constexpr std::uint8_t SOURCE_UTF16 = 1, TEXT_UTF16 = 2;

QByteArray Encode(QStringView text, bool& bUtf16)
{
    bUtf16 = !text.isValidUtf16();
    if (!bUtf16)
        return text.toUtf8();
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

QString Decode(const QByteArray& bytes, bool bUtf16)
{
    if (!bUtf16)
        return QString::fromUtf8(bytes);
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / qsizetype(sizeof(char16_t)));
}

} // namespace

void CTraceLineBuffer::Add(int nKind, QStringView source, QStringView text, const TraceStamp& stamp)
{
    if (m_nMaxLines == 0)
        return;
    bool bSourceUtf16 = false, bTextUtf16 = false;
    const QByteArray sourceBytes = Encode(source, bSourceUtf16);
    const QByteArray textBytes = Encode(text, bTextUtf16);
    SHeader header{};
    header.tmCreated = stamp.tmCreated;
    header.dwThreadId = stamp.dwThreadId;
    header.nSequence = stamp.nSequence;
    header.nSourceBytes = std::uint32_t(sourceBytes.size());
    header.nTextBytes = std::uint32_t(textBytes.size());
    header.nKind = std::uint8_t(nKind);
    header.nFlags = std::uint8_t((bSourceUtf16 ? SOURCE_UTF16 : 0) | (bTextUtf16 ? TEXT_UTF16 : 0));
    const char* pHeader = reinterpret_cast<const char*>(&header);
    m_bytes.insert(m_bytes.end(), pHeader, pHeader + HEADER_BYTES);
    m_bytes.insert(m_bytes.end(), sourceBytes.begin(), sourceBytes.end());
    m_bytes.insert(m_bytes.end(), textBytes.begin(), textBytes.end());
    if (++m_nLines > m_nMaxLines)
        DropOldest();
}

size_t CTraceLineBuffer::Read(size_t nAt, SLine* pLine) const
{
    SHeader header;
    std::copy_n(m_bytes.begin() + std::ptrdiff_t(nAt), HEADER_BYTES, reinterpret_cast<char*>(&header));
    nAt += HEADER_BYTES;
    if (pLine) {
        auto bytes = [&](size_t nFrom, size_t nCount) {
            QByteArray out(qsizetype(nCount), Qt::Uninitialized);
            std::copy_n(m_bytes.begin() + std::ptrdiff_t(nFrom), nCount, out.data());
            return out;
        };
        pLine->nKind = header.nKind;
        pLine->stamp = {header.tmCreated, header.dwThreadId, header.nSequence};
        pLine->strSource = Decode(bytes(nAt, header.nSourceBytes), header.nFlags & SOURCE_UTF16);
        pLine->strText = Decode(bytes(nAt + header.nSourceBytes, header.nTextBytes), header.nFlags & TEXT_UTF16);
    }
    return nAt + header.nSourceBytes + header.nTextBytes;
}

void CTraceLineBuffer::DropOldest()
{
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + std::ptrdiff_t(Read(0, nullptr)));
    --m_nLines;
}

std::vector<std::unique_ptr<TraceEvent>> CTraceLineBuffer::TakeEvents()
{
    std::vector<std::unique_ptr<TraceEvent>> events;
    events.reserve(m_nLines);
    SLine line;
    for (size_t nAt = 0; nAt < m_bytes.size();) {
        nAt = Read(nAt, &line);
        if (auto pEvent = CreateTraceEvent(line.nKind, line.strSource, line.strText, line.stamp))
            events.push_back(std::move(pEvent));
    }
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_nLines = 0;
    return events;
}

QStringList CTraceLineBuffer::Texts() const
{
    QStringList texts;
    SLine line;
    for (size_t nAt = 0; nAt < m_bytes.size();) {
        nAt = Read(nAt, &line);
        texts << line.strText;
    }
    return texts;
}
