#pragma once
// A thermostat's vacation: the leave and return events with their dates, the
// schedule's status and whether each event has fired, renewed every five
// seconds while the page is shown.
#include "uicore/ScheduleEvents.h"
#include "views/CVacationSchedulePage.h"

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

    void InitializeControls() override;
    void SetDefaults() override;

    CStatScheduleEvent& Leave() { return m_leave; }
    CStatScheduleEvent& Return() { return m_return; }

protected:
    void LoadEvent(const Elements::SScheduleItem& item) override;
    bool EventDiffers(const Elements::SScheduleItem& item) const override;
    void ReadEvent(Elements::SScheduleItem& item) const override;

private:
    CStatScheduleEvent& Event(int nEvent) { return nEvent == 0 ? m_leave : m_return; }
    const CStatScheduleEvent& Event(int nEvent) const { return nEvent == 0 ? m_leave : m_return; }

    CStatScheduleEvent m_leave;
    CStatScheduleEvent m_return;
};
