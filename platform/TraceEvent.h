#pragma once
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/Color.h"

// When and on which thread an event came to be, and its place in the
// program's order of events. A line kept aside before it becomes an event
// keeps the stamp it was given on arrival.
struct TraceStamp
{
    std::int64_t tmCreated = 0;
    std::uint32_t dwThreadId = 0;
    int nSequence = 0;

    // Now, on the calling thread, with the next sequence number.
    static TraceStamp Take();
};

// One line of the program's trace: a log message or a line that crossed a
// device connection. Created and used on the user-interface thread only.
class TraceEvent
{
public:
    explicit TraceEvent(const QString& strSource);
    TraceEvent(const QString& strSource, const TraceStamp& stamp);
    virtual ~TraceEvent();
    TraceEvent(const TraceEvent&) = delete;
    TraceEvent& operator=(const TraceEvent&) = delete;

    virtual plat::COLORREF GetColor() const = 0;
    virtual QString GetText() const = 0;
    // Direction mark put before the text in the line form.
    virtual QString GetPrefix() const;
    // The source followed by two blanks.
    virtual QString GetSourceText() const;
    // Local creation time "%m/%d/%y %H:%M:%S" and three blanks.
    virtual QString GetTimeText() const;
    // The form written to log files, ending in a line feed.
    virtual QString GetLine() const;
    virtual QString GetThreadText() const;
    virtual int GetLineCount() const;
    virtual QString GetSource() const;

    std::int64_t GetTime() const { return m_tmCreated; }
    std::uint32_t GetThreadId() const { return m_dwThreadId; }
    int GetSequence() const { return m_nSequence; }

private:
    std::int64_t m_tmCreated;
    QString m_strSource;
    std::uint32_t m_dwThreadId;
    int m_nSequence;
};

// The events that carry a message text.
class TraceTextEvent : public TraceEvent
{
public:
    TraceTextEvent(const QString& strSource, const QString& strText);
    TraceTextEvent(const QString& strSource, const QString& strText, const TraceStamp& stamp);
    QString GetText() const override;

private:
    QString m_strText;
};

class TraceComment : public TraceTextEvent
{
public:
    using TraceTextEvent::TraceTextEvent;
    plat::COLORREF GetColor() const override;
};

class TraceStatus : public TraceTextEvent
{
public:
    using TraceTextEvent::TraceTextEvent;
    plat::COLORREF GetColor() const override;
};

class TraceWarning : public TraceTextEvent
{
public:
    using TraceTextEvent::TraceTextEvent;
    plat::COLORREF GetColor() const override;
};

class TraceError : public TraceTextEvent
{
public:
    using TraceTextEvent::TraceTextEvent;
    plat::COLORREF GetColor() const override;
};

// A line received while a command waits for its reply.
class TraceRX : public TraceTextEvent
{
public:
    using TraceTextEvent::TraceTextEvent;
    plat::COLORREF GetColor() const override;
    QString GetPrefix() const override;
};

// A line received with no command waiting.
class TraceRXU : public TraceTextEvent
{
public:
    using TraceTextEvent::TraceTextEvent;
    plat::COLORREF GetColor() const override;
};

// A line sent.
class TraceTX : public TraceTextEvent
{
public:
    using TraceTextEvent::TraceTextEvent;
    plat::COLORREF GetColor() const override;
    QString GetPrefix() const override;
};

// A note the user typed into a log window.
class TraceNote : public TraceComment
{
public:
    using TraceComment::TraceComment;
    plat::COLORREF GetColor() const override;
};

// The event class of a trace kind: 1 comment, 2 status, 3 warning, 4 error,
// 5 received, 6 received unsolicited, 7 sent; null for any other kind.
bool IsTraceKind(int nKind);
std::unique_ptr<TraceEvent> CreateTraceEvent(int nKind, const QString& strSource, const QString& strText);
std::unique_ptr<TraceEvent> CreateTraceEvent(int nKind, const QString& strSource, const QString& strText,
                                             const TraceStamp& stamp);
