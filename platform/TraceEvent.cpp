/*
 * Builds trace events. Each event carries a stamp of time, thread and sequence number, plus a
 * source text. The subclasses for each kind differ only in display colour and direction prefix.
 * CreateTraceEvent turns kinds 1 to 7 into those subclasses, and GetLine puts together the
 * log-file line through the virtual getters.
 */
#include "platform/TraceEvent.h"

#include "platform/Format.h"
#include "platform/Time.h"
#include "platform/CJovSettings.h"

#include <unistd.h>

namespace {

// Asked once per thread: the consoles create an event for every line that
// crosses a connection.
std::uint32_t ThisThreadId()
{
    // gettid is called only on a thread's first call; later calls on that thread read the cached
    // value.
    thread_local const auto dwId = static_cast<std::uint32_t>(::gettid());
    return dwId;
}

} // namespace

TraceStamp TraceStamp::Take()
{
    // Each stamp takes the current g_nTraceSequence and advances it, so sequence numbers follow
    // the order of Take calls.
    return {plat::Now(), ThisThreadId(), g_nTraceSequence++};
}

TraceEvent::TraceEvent(const QString& strSource)
    : TraceEvent(strSource, TraceStamp::Take())
{
}

TraceEvent::TraceEvent(const QString& strSource, const TraceStamp& stamp)
    : m_tmCreated(stamp.tmCreated)
    , m_strSource(strSource)
    , m_dwThreadId(stamp.dwThreadId)
    , m_nSequence(stamp.nSequence)
{
}

TraceEvent::~TraceEvent() = default;

QString TraceEvent::GetPrefix() const
{
    return QString();
}

QString TraceEvent::GetSourceText() const
{
    return m_strSource + QStringLiteral("  ");
}

QString TraceEvent::GetTimeText() const
{
    return plat::FormatLocalTime(u"%m/%d/%y %H:%M:%S   ", m_tmCreated);
}

QString TraceEvent::GetLine() const
{
    // The line is the zero-padded sequence (42 gives 000042| ), the local time text, the source
    // between blanks, the prefix and the text. Overrides of GetPrefix, GetText and GetTimeText all
    // take effect here.
    return plat::Format(u"%06d| ", m_nSequence) + GetTimeText() + plat::Format(u" %s ", m_strSource) + GetPrefix()
           + GetText() + u'\n';
}

QString TraceEvent::GetThreadText() const
{
    // The thread ID is written as eight hex digits with leading zeros, for example 0x00001a2b.
    return plat::Format(u"0x%08x ", m_dwThreadId);
}

int TraceEvent::GetLineCount() const
{
    return 1;
}

QString TraceEvent::GetSource() const
{
    return m_strSource;
}

TraceTextEvent::TraceTextEvent(const QString& strSource, const QString& strText)
    : TraceEvent(strSource)
    , m_strText(strText)
{
}

TraceTextEvent::TraceTextEvent(const QString& strSource, const QString& strText, const TraceStamp& stamp)
    : TraceEvent(strSource, stamp)
    , m_strText(strText)
{
}

QString TraceTextEvent::GetText() const
{
    return m_strText;
}

plat::COLORREF TraceComment::GetColor() const { return plat::RGB(100, 100, 100); }
plat::COLORREF TraceStatus::GetColor() const { return plat::RGB(32, 128, 32); }
plat::COLORREF TraceWarning::GetColor() const { return plat::RGB(168, 64, 64); }
plat::COLORREF TraceError::GetColor() const { return plat::RGB(128, 0, 0); }
plat::COLORREF TraceRX::GetColor() const { return plat::RGB(16, 0, 128); }
QString TraceRX::GetPrefix() const { return QStringLiteral(" < "); }
plat::COLORREF TraceRXU::GetColor() const { return plat::RGB(128, 128, 128); }
plat::COLORREF TraceTX::GetColor() const { return plat::RGB(128, 0, 232); }
QString TraceTX::GetPrefix() const { return QStringLiteral(" > "); }
plat::COLORREF TraceNote::GetColor() const { return plat::RGB(255, 32, 255); }

bool IsTraceKind(int nKind)
{
    return nKind >= 1 && nKind <= 7;
}

std::unique_ptr<TraceEvent> CreateTraceEvent(int nKind, const QString& strSource, const QString& strText)
{
    // The kind is checked before the stamp is taken, so an unknown kind does not use up a sequence
    // number.
    if (!IsTraceKind(nKind))
        return nullptr;
    return CreateTraceEvent(nKind, strSource, strText, TraceStamp::Take());
}

std::unique_ptr<TraceEvent> CreateTraceEvent(int nKind, const QString& strSource, const QString& strText,
                                             const TraceStamp& stamp)
{
    // No kind number creates a TraceNote.
    switch (nKind) {
    case 1: return std::make_unique<TraceComment>(strSource, strText, stamp);
    case 2: return std::make_unique<TraceStatus>(strSource, strText, stamp);
    case 3: return std::make_unique<TraceWarning>(strSource, strText, stamp);
    case 4: return std::make_unique<TraceError>(strSource, strText, stamp);
    case 5: return std::make_unique<TraceRX>(strSource, strText, stamp);
    case 6: return std::make_unique<TraceRXU>(strSource, strText, stamp);
    case 7: return std::make_unique<TraceTX>(strSource, strText, stamp);
    default: return nullptr;
    }
}
