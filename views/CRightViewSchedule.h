#pragma once
// A schedule of a KAZ controller or of a wired thermostat: seven day pages
// for the weekly types, one page for a run once or a vacation. Storing
// merges the events that are equal on several days into one item carrying
// all their day bits, and marks the schedule for sending.
#include <map>

#include "views/CRightViewScheduleBase.h"
#include "views/CRightViewScheduleTabMultiEventStat.h"
#include "views/CRightViewScheduleTabRunOnceStat.h"
#include "views/CRightViewScheduleTabVacationStat.h"

class CRightViewScheduleTabCtrl;

class CRightViewSchedule : public CRightViewScheduleBase
{
public:
    enum : int { IDD = 110 };
    // Schedule types.
    enum : int { TYPE_TWO_EVENTS = 1, TYPE_FOUR_EVENTS = 2, TYPE_SIX_EVENTS = 3, TYPE_RUN_ONCE = 4,
                 TYPE_VACATION = 5, TYPE_ONE_EVENT = 6 };

    explicit CRightViewSchedule(QWidget* pParent = nullptr);
    ~CRightViewSchedule() override;

    void UpdateStructures() override;

    // The day page of a weekday loads the item into the slot of its event
    // index; other day ids do nothing.
    void CopyEventToDay(int nDayID, const Elements::SScheduleItem& item);

    CRightViewScheduleTabMultiEventStat& DayPage(int nDayID) { return *m_days.at(nDayID); }
    CRightViewScheduleTabRunOnceStat& RunOncePage() { return m_runOnce; }
    CRightViewScheduleTabVacationStat& VacationPage() { return m_vacation; }

protected:
    bool FindLayout(int& nLayout, bool& bEmpty) override;
    void BuildPages(int nLayout) override;
    std::vector<CSchedulePage*> LayoutPages() override;

private:
    static bool IsWeekly(int nLayout);

    CRightViewScheduleTabCtrl* m_pTabs;
    std::map<int, CRightViewScheduleTabMultiEventStat*> m_days;   // children of the form, by day id
    CRightViewScheduleTabRunOnceStat m_runOnce;
    CRightViewScheduleTabVacationStat m_vacation;
};
