#pragma once
// The schedules of relays: a relay module's weekly, run-once or vacation
// schedule, and the schedule a web relay keeps in its module. Pages follow
// the layout of the shown schedule; storing merges a week's equal events
// into items carrying all their days, or puts a web relay's slots at their
// event indexes.
#include <map>

#include "views/CRightViewScheduleBase.h"
#include "views/CRightViewScheduleTabRunOnceRelay.h"
#include "views/CRightViewScheduleTabVacationRelay.h"
#include "views/CRightViewScheduleTabWebRelay.h"
#include "views/CRightViewScheduleTabWeeklyRelay.h"

class CRightViewScheduleRelayTabCtrl;

class CRightViewScheduleRelay : public CRightViewScheduleBase
{
public:
    enum : int { IDD = 364 };
    // Layouts.
    enum : int { LAYOUT_WEEKLY = 1, LAYOUT_RUN_ONCE = 4, LAYOUT_VACATION = 5, LAYOUT_WEB_RELAY = 7 };

    explicit CRightViewScheduleRelay(QWidget* pParent = nullptr);
    ~CRightViewScheduleRelay() override;

    void UpdateStructures() override;
    // A web relay's pages keep the slots the user changed across refreshes.
    bool KeepsUserEdits() const override { return GetLayout() == LAYOUT_WEB_RELAY; }
    // A web relay's news also concerns its schedule while a day waits to be read.
    bool IsUpdatedBy(uint32_t dwHint) const override;

    // The weekly page of a weekday shows the item; other day ids do nothing.
    void CopyEventToWeeklyDay(int nDayID, const Elements::SScheduleItem& item);

    CRightViewScheduleTabWeeklyRelay& WeeklyPage(int nDayID) { return *m_weekly.at(nDayID); }
    CRightViewScheduleTabWebRelay& WebRelayPage(int nDayID) { return *m_webRelay.at(nDayID); }
    CRightViewScheduleTabRunOnceRelay& RunOncePage() { return m_runOnce; }
    CRightViewScheduleTabVacationRelay& VacationPage() { return m_vacation; }

protected:
    bool FindLayout(int& nLayout, bool& bEmpty) override;
    void BuildPages(int nLayout) override;
    std::vector<CSchedulePage*> LayoutPages() override;

private:
    void StoreWebRelaySchedule();

    CRightViewScheduleRelayTabCtrl* m_pTabs;
    std::map<int, CRightViewScheduleTabWeeklyRelay*> m_weekly;    // children of the form, by day id
    std::map<int, CRightViewScheduleTabWebRelay*> m_webRelay;
    CRightViewScheduleTabRunOnceRelay m_runOnce;
    CRightViewScheduleTabVacationRelay m_vacation;
};
