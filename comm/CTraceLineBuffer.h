#pragma once
// The trace lines of a connection whose console window does not exist yet:
// at most a given number, the oldest dropped first. A thousand lines for each
// of a thousand connections must not cost a thousand objects each, so they
// are packed as bytes (stamp, kind, source and text) and become events, with
// the stamps they arrived with, only when the console is made.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/TraceEvent.h"

class CTraceLineBuffer
{
public:
    explicit CTraceLineBuffer(size_t nMaxLines) : m_nMaxLines(nMaxLines) {}

    // The kind as CreateTraceEvent takes it.
    void Add(int nKind, QStringView source, QStringView text, const TraceStamp& stamp);
    size_t size() const { return m_nLines; }
    bool empty() const { return m_nLines == 0; }
    // Oldest first; the buffer is empty afterwards.
    std::vector<std::unique_ptr<TraceEvent>> TakeEvents();
    // The texts, oldest first.
    QStringList Texts() const;

private:
    struct SLine
    {
        int nKind = 0;
        TraceStamp stamp;
        QString strSource;
        QString strText;
    };
    // Bytes in fixed blocks, copied a block at a time: lines arrive with
    // every command, and a byte-wise queue cost more than the rest of a line's
    // way to the console. An idle connection holds no block.
    class Bytes
    {
    public:
        void Append(const char* pData, size_t nCount);
        void CopyOut(size_t nAt, size_t nCount, char* pOut) const;
        void DropFront(size_t nCount);
        void Clear();
        size_t size() const { return m_nSize; }

    private:
        static constexpr size_t BLOCK = 1024;
        std::vector<std::unique_ptr<char[]>> m_blocks;
        size_t m_nHead = 0; // where the first byte stands in the first block
        size_t m_nSize = 0;
    };

    // Reads the line that starts at byte nAt, whose stamp is told from the
    // one before it, given in stamp and replaced by its own; returns the
    // byte after it.
    size_t Read(size_t nAt, TraceStamp& stamp, SLine* pLine) const;
    void DropOldest();

    size_t m_nMaxLines;
    size_t m_nLines = 0;
    Bytes m_bytes;
    // The stamps of the line before the first one kept and of the last one.
    TraceStamp m_first;
    TraceStamp m_last;
};
