#pragma once
// One weekday of a relay module's weekly schedule: a begin and an end event,
// each switching the schedule's relay to its ON or OFF state, shown with the
// relay's own names and pictures, and the days they can be copied to.
#include <vector>

#include "model/DayIds.h"
#include "uicore/ScheduleEvents.h"
#include "views/CSchedulePage.h"

class CRightViewScheduleRelay;

class CRightViewScheduleTabWeeklyRelay : public CSchedulePage
{
public:
    enum : int {
        IDD = 372,
        IDC_BEGIN_TIME = 1200,
        IDC_BEGIN_BOX = 1576,
        IDC_BEGIN_ON = 3330,
        IDC_BEGIN_OFF = 3331,
        IDC_BEGIN_ON_PICTURE = 1481,
        IDC_BEGIN_OFF_PICTURE = 1482,
        IDC_END_TIME = 1211,
        IDC_END_BOX = 1577,
        IDC_END_ON = 3333,
        IDC_END_OFF = 3334,
        IDC_END_ON_PICTURE = 1483,
        IDC_END_OFF_PICTURE = 1484,
        IDC_COPY_MON = 1176,     // to 1181 (Saturday), 1182 Sunday
        IDC_COPY_SUN = 1182,
        IDC_COPY = 1183,
        IDC_ACTIVE = 1184,
    };

    CRightViewScheduleTabWeeklyRelay(CRightViewScheduleRelay* pView, QWidget* pParent = nullptr);

    // Page operations.
    void ClearView() override;
    void UpdateView() override;
    bool IsViewDirty() override;
    void InitializeControls() override { ClearView(); }
    void SetDefaults() override;

    // Begin item, then end item.
    void GetDayItems(std::vector<Elements::SScheduleItem>& items);
    void ShowItem(const Elements::SScheduleItem& item);
    void RefreshDay(int nDayMask);
    int GetDayBit() const;
    void OnCopySchedules();

    int m_nDayID = DAYID_NONE;

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    struct SEvent
    {
        CEventTime* pTime;
        CRelayStateChoice* pState;
    };
    SEvent Event(int nEvent);
    void ResetCopyDays();
    bool IsItemChanged(const Elements::SScheduleItem& item);
    void ReadItem(int nEvent, Elements::SScheduleItem& item);
    void CopyToDay(int nDayID);

    CRightViewScheduleRelay* m_pView;
    CEventTime m_begin;
    CEventTime m_end;
    CRelayStateChoice m_beginState;
    CRelayStateChoice m_endState;
};
