#pragma once
// Pages of dated schedules, a run once and a vacation: the "Active" box is
// the schedule's enabled flag, and each event is the item of its event index
// (from 0), on every day. The page reloads, compares and reads the items; a
// derived page says how one event is shown.
#include <QByteArray>
#include <vector>

#include "model/SScheduleData.h"
#include "views/CSchedulePage.h"

class CRightView;

class CDatedSchedulePage : public CSchedulePage
{
public:
    enum : int { IDC_ACTIVE = 1184 };

    // Every item of an event index the page shows, then "Active".
    void UpdateView() final;
    // An item the controls show otherwise, or "Active" unlike the enabled flag.
    bool IsViewDirty() final;
    // One item per event, in event order.
    void GetItems(std::vector<Elements::SScheduleItem>& items);
    bool IsActive() const;

protected:
    // pszClass names the page in the logs of a missing schedule.
    CDatedSchedulePage(CRightView* pView, const char* pszClass, int nEvents, QWidget* pParent);

    // Before the items load; false leaves the controls as they are.
    virtual bool PrepareLoad(const Elements::SScheduleData&) { return true; }
    // An item of an event index below the page's count of events.
    virtual void LoadEvent(const Elements::SScheduleItem& item) = 0;
    virtual bool EventDiffers(const Elements::SScheduleItem& item) const = 0;
    // Time, flags and setpoints of the event the item's index names.
    virtual void ReadEvent(Elements::SScheduleItem& item) const = 0;

    CRightView* m_pView;

private:
    bool IsShownEvent(const Elements::SScheduleItem& item) const;

    QByteArray m_class;
    int m_nEvents;
};
