#pragma once
// A relay module's vacation: the states of all four relays when the vacation
// begins (leave) and when it ends (return), with the schedule's status and
// whether each event has fired, renewed every five seconds while shown.
#include "uicore/ScheduleEvents.h"
#include "views/CVacationSchedulePage.h"

class CRightViewScheduleTabVacationRelay : public CVacationSchedulePage
{
public:
    enum : int {
        IDD = 370,
        IDC_LEAVE_CALENDAR = 1320,
        IDC_LEAVE_TIME = 1200,
        IDC_RETURN_CALENDAR = 1321,
        IDC_RETURN_TIME = 1211,
        IDC_LEAVE_FIRST = 1554,       // relay r: + 4 (r - 1); its second state one more
        IDC_RETURN_FIRST = 1556,      // relay r: + 4 (r - 1); its second state one more
    };
    static constexpr plat::UINT_PTR TIMER_VACATION_RELAY_STATUS = 10123;
    static constexpr int RELAYS = 4;

    // The first-state button of relay r (1 to 4) in the leave or return group.
    static int FirstStateID(bool bReturn, int nRelay);

    CRightViewScheduleTabVacationRelay(CRightView* pView, QWidget* pParent = nullptr);

    // Time formats and the buttons' relay and state names.
    void InitializeControls() override;
    void SetDefaults() override;

    // Bit r - 1 set for each relay r set to its second state in the group.
    int GetRelayBits(bool bReturn) const;

protected:
    // The pages stay built from one relay module's vacation to the next: the
    // names follow the module shown.
    bool PrepareLoad(const Elements::SScheduleData& schedule) override;
    void LoadEvent(const Elements::SScheduleItem& item) override;
    bool EventDiffers(const Elements::SScheduleItem& item) const override;
    void ReadEvent(Elements::SScheduleItem& item) const override;

private:
    // pszCaller names the operation in the log when the module is missing.
    void ShowStateNames(const char* pszCaller);
    void ShowRelayBits(bool bReturn, int nFlags);

    const CEventTime& Time(int nEvent) const { return nEvent == 0 ? m_leave : m_return; }

    CEventTime m_leave;
    CEventTime m_return;
};
