#pragma once
// The editor of one special or calendar event, inside the events page: the
// event's mode settings and its start and end (calendar) or start and
// duration (special); the "Start Now" entries lack the start. It shows the
// event from the document, checks what the user entered, writes the event
// and has the page read it back. The event's name is the page's.
#include <QWidget>
#include <cstdint>

#include "ippages/settings/PovYilPageWrites.h"
#include "platform/ControlHost.h"

class CRightViewPOVYILEvent;
struct SCommandResult;

class CRightViewPOVYILEventChild : public QWidget, public plat::ui::CControlHost
{
public:
    enum : int { IDD_CALENDAR = 525, IDD_CALENDAR_NOW = 526, IDD_SPECIAL = 527, IDD_SPECIAL_NOW = 528 };
    enum : int { IDC_MODE_BOX = 2085, IDC_MODE_VALUES = 2230, IDC_START_BOX = 3286, IDC_START_VALUES = 3287,
                 IDC_END_BOX = 3289, IDC_END_VALUES = 3290, IDC_DURATION_BOX = 3292, IDC_DURATION_VALUES = 3293 };

    CRightViewPOVYILEventChild(CRightViewPOVYILEvent& page, int nTemplate, QWidget* pParent);

    int GetTemplate() const { return m_nTemplate; }
    bool IsCalendar() const { return m_nTemplate == IDD_CALENDAR || m_nTemplate == IDD_CALENDAR_NOW; }
    bool HasStart() const { return m_nTemplate == IDD_CALENDAR || m_nTemplate == IDD_SPECIAL; }
    bool HasEnd() const { return IsCalendar(); }
    bool HasDuration() const { return !IsCalendar(); }

    void ClearView();
    void UpdateView();
    void InitializeControls();
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult);
    void ShowEvent(int nEvent);
    void ApplyEvent(int nEvent);
    void ResetEvent(int nEvent);

private:
    void ApplySetpointRanges();
    void OnChangeDurationHours();
    void OnChangeDurationMinutes();

    CRightViewPOVYILEvent& m_page;
    int m_nTemplate;
    // An event written: the page's name and this editor's fields are the thermostat's again.
    CPovYilPageWrites m_writes;
};
