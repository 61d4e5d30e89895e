#include "comm/CTraceLineBuffer.h"

#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// One line: its kind, flags, the stamp as differences from the line before
// (the thread only when it changed), the lengths, then the source and the
// text, each in UTF-8 or, when it is not valid UTF-16 (which UTF-8 cannot
// carry), as it is. Numbers are variable-length, seven bits to a byte, so the
// usual line carries a few bytes beside its text.
constexpr std::uint8_t SOURCE_UTF16 = 1, TEXT_UTF16 = 2, NEW_THREAD = 4;
constexpr size_t NUMBER_MAX_BYTES = 10;
constexpr size_t HEADER_MAX_BYTES = 2 + 5 * NUMBER_MAX_BYTES;

char* PutNumber(char* pOut, std::uint64_t n)
{
    while (n >= 0x80) {
        *pOut++ = char(std::uint8_t(n) | 0x80);
        n >>= 7;
    }
    *pOut++ = char(n);
    return pOut;
}

std::uint64_t GetNumber(const char*& pIn)
{
    std::uint64_t n = 0;
    for (int nShift = 0;; nShift += 7) {
        const auto byte = std::uint8_t(*pIn++);
        n |= std::uint64_t(byte & 0x7F) << nShift;
        if (!(byte & 0x80))
            return n;
    }
}

// A signed difference as an unsigned number that stays small either way.
std::uint64_t ZigZag(std::int64_t n)
{
    return (std::uint64_t(n) << 1) ^ std::uint64_t(n >> 63);
}

std::int64_t UnZigZag(std::uint64_t n)
{
    return std::int64_t(n >> 1) ^ -std::int64_t(n & 1);
}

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
    // lines, and goes into the blocks in one piece: the texts first, then the
    // header, once their lengths are known, right before them.
    QVarLengthArray<char, 1024> line(qsizetype(HEADER_MAX_BYTES + MaxBytes(source) + MaxBytes(text)));
    bool bSourceUtf16 = false, bTextUtf16 = false;
    char* const pSource = line.data() + HEADER_MAX_BYTES;
    char* const pText = Encode(source, bSourceUtf16, pSource);
    char* const pEnd = Encode(text, bTextUtf16, pText);
    const bool bNewThread = stamp.dwThreadId != m_last.dwThreadId;
    char header[HEADER_MAX_BYTES];
    char* pHeaderEnd = header;
    *pHeaderEnd++ = char(std::uint8_t(nKind));
    *pHeaderEnd++ = char((bSourceUtf16 ? SOURCE_UTF16 : 0) | (bTextUtf16 ? TEXT_UTF16 : 0)
                         | (bNewThread ? NEW_THREAD : 0));
    const auto nTimeStep = std::int64_t(std::uint64_t(stamp.tmCreated) - std::uint64_t(m_last.tmCreated));
    pHeaderEnd = PutNumber(pHeaderEnd, ZigZag(nTimeStep));
    pHeaderEnd = PutNumber(pHeaderEnd, ZigZag(std::int64_t(stamp.nSequence) - m_last.nSequence));
    if (bNewThread)
        pHeaderEnd = PutNumber(pHeaderEnd, stamp.dwThreadId);
    pHeaderEnd = PutNumber(pHeaderEnd, std::uint64_t(pText - pSource));
    pHeaderEnd = PutNumber(pHeaderEnd, std::uint64_t(pEnd - pText));
    const size_t nHeaderBytes = size_t(pHeaderEnd - header);
    char* const pLine = pSource - nHeaderBytes;
    std::memcpy(pLine, header, nHeaderBytes);
    m_bytes.Append(pLine, size_t(pEnd - pLine));
    m_last = stamp;
    if (++m_nLines > m_nMaxLines)
        DropOldest();
}

size_t CTraceLineBuffer::Read(size_t nAt, TraceStamp& stamp, SLine* pLine) const
{
    char header[HEADER_MAX_BYTES];
    m_bytes.CopyOut(nAt, std::min(HEADER_MAX_BYTES, m_bytes.size() - nAt), header);
    const char* pIn = header;
    const int nKind = std::uint8_t(*pIn++);
    const std::uint8_t nFlags = std::uint8_t(*pIn++);
    stamp.tmCreated = std::int64_t(std::uint64_t(stamp.tmCreated) + std::uint64_t(UnZigZag(GetNumber(pIn))));
    stamp.nSequence = int(stamp.nSequence + UnZigZag(GetNumber(pIn)));
    if (nFlags & NEW_THREAD)
        stamp.dwThreadId = std::uint32_t(GetNumber(pIn));
    const size_t nSourceBytes = GetNumber(pIn);
    const size_t nTextBytes = GetNumber(pIn);
    nAt += size_t(pIn - header);
    if (pLine) {
        auto bytes = [&](size_t nFrom, size_t nCount) {
            QByteArray out(qsizetype(nCount), Qt::Uninitialized);
            m_bytes.CopyOut(nFrom, nCount, out.data());
            return out;
        };
        pLine->nKind = nKind;
        pLine->stamp = stamp;
        pLine->strSource = Decode(bytes(nAt, nSourceBytes), nFlags & SOURCE_UTF16);
        pLine->strText = Decode(bytes(nAt + nSourceBytes, nTextBytes), nFlags & TEXT_UTF16);
    }
    return nAt + nSourceBytes + nTextBytes;
}

void CTraceLineBuffer::DropOldest()
{
    // The next line's stamp is told from this one's.
    m_bytes.DropFront(Read(0, m_first, nullptr));
    --m_nLines;
}

std::vector<std::unique_ptr<TraceEvent>> CTraceLineBuffer::TakeEvents()
{
    std::vector<std::unique_ptr<TraceEvent>> events;
    events.reserve(m_nLines);
    SLine line;
    TraceStamp stamp = m_first;
    for (size_t nAt = 0; nAt < m_bytes.size();) {
        nAt = Read(nAt, stamp, &line);
        if (auto pEvent = CreateTraceEvent(line.nKind, line.strSource, line.strText, line.stamp))
            events.push_back(std::move(pEvent));
    }
    m_bytes.Clear();
    m_nLines = 0;
    m_first = m_last = TraceStamp();
    return events;
}

QStringList CTraceLineBuffer::Texts() const
{
    QStringList texts;
    SLine line;
    TraceStamp stamp = m_first;
    for (size_t nAt = 0; nAt < m_bytes.size();) {
        nAt = Read(nAt, stamp, &line);
        texts << line.strText;
    }
    return texts;
}
