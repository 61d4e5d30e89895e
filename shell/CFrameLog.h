#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/TraceLog.h"

class TraceEvent;

// The main frame's log entry points (CMainFrame::AddTraceEvent and
// CMainFrame::OnLogMessage): the frame owns one, installs it with
// SetTraceSink and hands it the records of WMU_LOG_MESSAGE.
class CFrameLog : public CTraceSink
{
public:
    // Appends an event to the diagnostic log window's trace list.
    using AddEventFn = std::function<void(std::unique_ptr<TraceEvent>)>;

    // The diagnostic log window; none by default, and then every log text is
    // discarded.
    void SetDiagnosticLog(AddEventFn fnAddEvent);
    bool HasDiagnosticLog() const;

    // Trims CR, LF and blanks; a blank text or a level other than 1 to 4
    // yields no event.
    void AddTraceEvent(int nLevel, const QString& strText, const QString& strSource) override;
    // Nothing is kept without a diagnostic log.
    bool Accepts(int nLevel) const override { return HasDiagnosticLog(); }
    // A log message of a controller: its source is the element id as "%4d".
    void OnLogMessage(int nLevel, const QString& strText, std::uint32_t dwElementID);

private:
    AddEventFn m_fnDiagnosticLog;
};
