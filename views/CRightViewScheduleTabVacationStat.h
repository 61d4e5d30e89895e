#pragma once
// A thermostat's vacation: the leave and return events with their dates, the
// schedule's status and whether each event has fired, renewed every five
// seconds while the page is shown.
#include <vector>

#include "views/CVacationSchedulePage.h"
#include "views/ScheduleEvents.h"

class CRightView;

class CRightViewScheduleTabVacationStat : public CVacationSchedulePage
{
public:
    enum : int {
        IDD = 299,
        IDC_LEAVE_CALENDAR = 1320,
        IDC_RETURN_CALENDAR = 1321,
    };
    static constexpr plat::UINT_PTR TIMER_VACATION_STAT_STATUS = 10069;

    CRightViewScheduleTabVacationStat(CRightView* pView, QWidget* pParent = nullptr);

    void ClearView() { InitializeControls(); }
    void SetAllowChanges(bool) {}
    void UpdateView() override;
    bool IsViewDirty() override;
    void InitializeControls() override;
    void SetDefaults() override;

    // Leave, then return.
    void GetItems(std::vector<Elements::SScheduleItem>& items);
    CStatScheduleEvent& Leave() { return m_leave; }
    CStatScheduleEvent& Return() { return m_return; }

private:
    CStatScheduleEvent m_leave;
    CStatScheduleEvent m_return;
};
