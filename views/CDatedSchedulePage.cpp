/*
 * Loads, compares and reads a dated schedule's items for pages whose events are numbered 0 to
 * m_nEvents - 1. How each event is shown is left to the derived page's LoadEvent, EventDiffers and
 * ReadEvent. UpdateView and IsViewDirty find the schedule by the view's element id and skip items
 * whose index lies outside that range. GetItems builds one item per index whatever the schedule
 * holds.
 */
#include "views/CDatedSchedulePage.h"

#include "uicore/ScheduleDays.h"
#include "uicore/ScheduleEvents.h"
#include "views/CRightView.h"

using Elements::SScheduleItem;

CDatedSchedulePage::CDatedSchedulePage(CRightView* pView, const char* pszClass, int nEvents, QWidget* pParent)
    : CSchedulePage(pParent), m_pView(pView), m_class(pszClass), m_nEvents(nEvents)
{
}

bool CDatedSchedulePage::IsShownEvent(const SScheduleItem& item) const
{
    return item.nEvent >= 0 && item.nEvent < m_nEvents;
}

bool CDatedSchedulePage::IsActive() const
{
    return IsDlgButtonChecked(IDC_ACTIVE) == plat::BST_CHECKED;
}

void CDatedSchedulePage::UpdateView()
{
    const Elements::SScheduleData* pSchedule = FindSchedule(m_pView->dwID, (m_class + "::UpdateView").constData());
    // A missing schedule or a false PrepareLoad leaves every control, including "Active", as it
    // was.
    if (!pSchedule || !PrepareLoad(*pSchedule))
        return;
    for (const SScheduleItem& item : pSchedule->items)
        if (IsShownEvent(item))
            LoadEvent(item);
    CheckDlgButton(IDC_ACTIVE, pSchedule->bEnabled ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    UpdateDialogControls();
}

bool CDatedSchedulePage::IsViewDirty()
{
    const Elements::SScheduleData* pSchedule = FindSchedule(m_pView->dwID, (m_class + "::RefreshDay").constData());
    // With no schedule found, the page never reports changes.
    if (!pSchedule)
        return false;
    for (const SScheduleItem& item : pSchedule->items)
        if (IsShownEvent(item) && EventDiffers(item))
            return true;
    // The enabled flag is compared as a boolean, so any nonzero value matches a checked box.
    return IsActive() != (pSchedule->bEnabled != 0);
}

void CDatedSchedulePage::GetItems(std::vector<SScheduleItem>& items)
{
    for (int nEvent = 0; nEvent < m_nEvents; ++nEvent) {
        SScheduleItem item;
        item.nEvent = nEvent;
        // Each item starts enabled for every day before ReadEvent fills it. Items are appended, so
        // the caller passes an empty vector to get exactly m_nEvents items.
        item.bEnabled = 1;
        item.nDays = DAYBITS_ALL;
        ReadEvent(item);
        items.push_back(item);
    }
}
