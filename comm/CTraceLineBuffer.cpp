#include "comm/CTraceLineBuffer.h"

#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdint>
#include <cstring>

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

// Writes the text at pOut, which has room for MaxBytes(text); returns the end.
char* Encode(QStringView text, bool& bUtf16, char* pOut)
{
    bUtf16 = !text.isValidUtf16();
    if (!bUtf16)
        return QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless).appendToBuffer(pOut, text);
    const size_t nBytes = size_t(text.size()) * sizeof(char16_t);
    std::memcpy(pOut, text.utf16(), nBytes);
    return pOut + nBytes;
}

size_t MaxBytes(QStringView text)
{
    return size_t(text.size()) * 3; // UTF-8 of one UTF-16 unit, or the unit as it is
}

QString Decode(const QByteArray& bytes, bool bUtf16)
{
    if (!bUtf16)
        return QString::fromUtf8(bytes);
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / qsizetype(sizeof(char16_t)));
}

} // namespace

void CTraceLineBuffer::Bytes::Append(const char* pData, size_t nCount)
{
    while (nCount > 0) {
        const size_t nEnd = m_nHead + m_nSize;
        if (nEnd == m_blocks.size() * BLOCK)
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(BLOCK));
        const size_t nOffset = nEnd % BLOCK;
        const size_t nPart = std::min(nCount, BLOCK - nOffset);
        std::memcpy(m_blocks[nEnd / BLOCK].get() + nOffset, pData, nPart);
        pData += nPart;
        nCount -= nPart;
        m_nSize += nPart;
    }
}

void CTraceLineBuffer::Bytes::CopyOut(size_t nAt, size_t nCount, char* pOut) const
{
    for (size_t nPos = m_nHead + nAt; nCount > 0;) {
        const size_t nOffset = nPos % BLOCK;
        const size_t nPart = std::min(nCount, BLOCK - nOffset);
        std::memcpy(pOut, m_blocks[nPos / BLOCK].get() + nOffset, nPart);
        pOut += nPart;
        nPos += nPart;
        nCount -= nPart;
    }
}

void CTraceLineBuffer::Bytes::DropFront(size_t nCount)
{
    m_nHead += nCount;
    m_nSize -= nCount;
    const size_t nSpent = m_nHead / BLOCK;
    m_blocks.erase(m_blocks.begin(), m_blocks.begin() + std::ptrdiff_t(nSpent));
    m_nHead %= BLOCK;
}

void CTraceLineBuffer::Bytes::Clear()
{
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_nHead = 0;
    m_nSize = 0;
}

void CTraceLineBuffer::Add(int nKind, QStringView source, QStringView text, const TraceStamp& stamp)
{
    if (m_nMaxLines == 0)
        return;
    // The line is put together in one buffer, on the stack for all but long
    // lines, and goes into the blocks in one piece.
    QVarLengthArray<char, 1024> line(qsizetype(HEADER_BYTES + MaxBytes(source) + MaxBytes(text)));
    bool bSourceUtf16 = false, bTextUtf16 = false;
    char* const pSource = line.data() + HEADER_BYTES;
    char* const pText = Encode(source, bSourceUtf16, pSource);
    char* const pEnd = Encode(text, bTextUtf16, pText);
    SHeader header{};
    header.tmCreated = stamp.tmCreated;
    header.dwThreadId = stamp.dwThreadId;
    header.nSequence = stamp.nSequence;
    header.nSourceBytes = std::uint32_t(pText - pSource);
    header.nTextBytes = std::uint32_t(pEnd - pText);
    header.nKind = std::uint8_t(nKind);
    header.nFlags = std::uint8_t((bSourceUtf16 ? SOURCE_UTF16 : 0) | (bTextUtf16 ? TEXT_UTF16 : 0));
    std::memcpy(line.data(), &header, HEADER_BYTES);
    m_bytes.Append(line.data(), size_t(pEnd - line.data()));
    if (++m_nLines > m_nMaxLines)
        DropOldest();
}

size_t CTraceLineBuffer::Read(size_t nAt, SLine* pLine) const
{
    SHeader header;
    m_bytes.CopyOut(nAt, HEADER_BYTES, reinterpret_cast<char*>(&header));
    nAt += HEADER_BYTES;
    if (pLine) {
        auto bytes = [&](size_t nFrom, size_t nCount) {
            QByteArray out(qsizetype(nCount), Qt::Uninitialized);
            m_bytes.CopyOut(nFrom, nCount, out.data());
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
    m_bytes.DropFront(Read(0, nullptr));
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
    m_bytes.Clear();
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
