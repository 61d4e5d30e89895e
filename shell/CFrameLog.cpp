/*
 * Turns log texts into trace events and passes them to the installed diagnostic-log callback, or
 * drops them when no callback is installed. OnLogMessage feeds into AddTraceEvent, which trims the
 * text and filters out blank texts and out-of-range levels before an event is built.
 */
#include "shell/CFrameLog.h"

#include "platform/Format.h"
#include "platform/TraceEvent.h"

namespace {

bool IsTrimmed(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

// Only blanks, CR and LF are trimmed, so a tab stays: "\t x\r\n" becomes "\t x".
QString Trim(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && IsTrimmed(text[begin]))
        ++begin;
    while (end > begin && IsTrimmed(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

void CFrameLog::SetDiagnosticLog(AddEventFn fnAddEvent)
{
    m_fnDiagnosticLog = std::move(fnAddEvent);
}

bool CFrameLog::HasDiagnosticLog() const
{
    return bool(m_fnDiagnosticLog);
}

void CFrameLog::AddTraceEvent(int nLevel, const QString& strText, const QString& strSource)
{
    if (!m_fnDiagnosticLog)
        return;
    const QString strTrimmed = Trim(strText);
    if (strTrimmed.isEmpty())
        return;
    if (nLevel < 1 || nLevel > 4)
        return;
    m_fnDiagnosticLog(CreateTraceEvent(nLevel, strSource, strTrimmed));
}

void CFrameLog::OnLogMessage(int nLevel, const QString& strText, std::uint32_t dwElementID)
{
    // Checked before the id is formatted, so a message with no log does no string work.
    if (!m_fnDiagnosticLog)
        return;
    AddTraceEvent(nLevel, strText, plat::Format(u"%4d", dwElementID));
}
