/*
 * Owns the tab control and the Apply and Undo buttons that the schedule views share. It drives the
 * pages through three hooks each derived view supplies: FindLayout reads the record, BuildPages
 * fills the tabs for a layout, and LayoutPages lists the pages in use. UpdateView rebuilds the
 * tabs only when the layout number changes, then either reloads every page or fills an empty
 * record with the pages' defaults. The static Store helpers write page contents into an
 * SScheduleData that the derived view found with FindScheduleToStore.
 */
#include "views/CRightViewScheduleBase.h"

#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "platform/CTabCtrlSSL.h"
#include "platform/UiLayout.h"
#include "platform/TraceLog.h"
#include "views/CVacationSchedulePage.h"
#include "views/ScheduleItems.h"

using Elements::SScheduleData;
using Elements::SScheduleItem;

CRightViewScheduleBase::CRightViewScheduleBase(unsigned nIDTemplate, plat::CTabCtrlSSL* pTabs, QWidget* pParent)
    : CRightView(nIDTemplate, pParent), m_pTabs(pTabs)
{
    using namespace plat::ui;
    m_pTabs->setObjectName(QString::number(IDC_TABS));
    BuildForm(Column{
        Place(m_pTabs).Factor(1),
        Row{Button(IDC_APPLY, QStringLiteral("Apply")), Button(IDC_UNDO, QStringLiteral("Undo Changes")), Stretch()},
    });
    Controls()
        .OnClicked(IDC_APPLY, [this] { OnBtnClickedApply(); })
        .OnClicked(IDC_UNDO, [this] { OnBtnClickedUndo(); });
}

void CRightViewScheduleBase::UpdateView(bool bFull)
{
    CRightView::UpdateView(bFull);
    int nLayout = 0;
    bool bEmpty = false;
    // A missing record or a layout of 0 leaves the current pages untouched; 0 is also what
    // m_nLayout holds before any pages exist.
    if (!FindLayout(nLayout, bEmpty) || nLayout == 0)
        return;
    if (nLayout != m_nLayout) {
        // The old layout's pages leave the tab control before the new layout's pages are added.
        m_pTabs->RemoveAllSSLPages();
        m_nLayout = nLayout;
        BuildPages(nLayout);
    }
    const std::vector<CSchedulePage*> pages = LayoutPages();
    if (!bEmpty) {
        for (CSchedulePage* pPage : pages)
            pPage->UpdateView();
        return;
    }
    // A new schedule starts with the pages' defaults in its record.
    for (CSchedulePage* pPage : pages)
        pPage->SetDefaults();
    // Storing the defaults makes the record non-empty, so the next update reloads the record
    // instead of resetting it.
    UpdateStructures();
}

bool CRightViewScheduleBase::IsViewDirty()
{
    // One dirty page makes the whole view dirty; with no pages, the view is clean.
    for (CSchedulePage* pPage : LayoutPages())
        if (pPage->IsViewDirty())
            return true;
    return false;
}

void CRightViewScheduleBase::StartRefresh()
{
    // Every page is reloaded before any page starts refreshing.
    const std::vector<CSchedulePage*> pages = LayoutPages();
    for (CSchedulePage* pPage : pages)
        pPage->UpdateView();
    for (CSchedulePage* pPage : pages)
        pPage->StartRefresh();
}

void CRightViewScheduleBase::StopRefresh()
{
    for (CSchedulePage* pPage : LayoutPages())
        pPage->StopRefresh();
}

void CRightViewScheduleBase::OnBtnClickedApply()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (pDoc && pDoc->GetHost())
        pDoc->GetHost()->RedrawTree();
    UpdateStructures();
}

void CRightViewScheduleBase::OnBtnClickedUndo()
{
    // Undo on an empty record resets the pages to their defaults and stores them again.
    UpdateView(false);
}

SScheduleData* CRightViewScheduleBase::FindScheduleToStore(const char* pszView) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    SScheduleData* pSchedule = pDoc ? pDoc->GetScheduleData(dwID) : nullptr;
    if (!pSchedule)
        TraceLog(4, u"%S::UpdateStructures()  unable to find element at dwID = %u", pszView, dwID);
    return pSchedule;
}

void CRightViewScheduleBase::StoreWeek(SScheduleData& schedule, const std::vector<std::vector<SScheduleItem>>& days,
                                       const char* pszView)
{
    // The record's items are replaced rather than merged, and a weekly schedule is always enabled.
    schedule.items.clear();
    schedule.bEnabled = 1;
    // The log line counts the items left after merging, not the events entered on the pages.
    CoalesceDayItems(schedule.items, days);
    TraceLog(1, u"%S::UpdateStructures()  coalesced events into %u weekly schedules", pszView,
             unsigned(schedule.items.size()));
}

void CRightViewScheduleBase::StoreRunOnce(SScheduleData& schedule, CDatedSchedulePage& page)
{
    schedule.items.clear();
    // The enabled flag follows the page's "Active" state, and the old items are dropped first.
    schedule.bEnabled = page.IsActive() ? 1 : 0;
    page.GetItems(schedule.items);
}

void CRightViewScheduleBase::StoreVacation(SScheduleData& schedule, CVacationSchedulePage& page, bool bDirty)
{
    // An untouched vacation that already has items returns before anything, even the enabled flag,
    // is written.
    if (!bDirty && !schedule.items.empty())
        return;
    schedule.bEnabled = page.IsActive() ? 1 : 0;
    std::vector<SScheduleItem> items;
    page.GetItems(items);
    ReplaceVacationItems(schedule, std::move(items));
    // The page's status is refreshed only after the record's items have been replaced.
    page.RefreshStatus();
}
