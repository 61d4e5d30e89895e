/*
 * Edits a controller schedule; the record's kind decides which pages are shown. The four weekly
 * kinds share seven CRightViewScheduleTabMultiEventStat day pages, and run once and vacation each
 * have a single page. The constructor builds all of these pages hidden. The base view calls
 * FindLayout, calls BuildPages when the kind changes, and uses LayoutPages to pick the pages it
 * reloads, checks and refreshes. UpdateStructures marks the record changed when any page is dirty,
 * then stores the pages through the base's Store helpers.
 */
#include "views/CRightViewSchedule.h"

#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "platform/TraceLog.h"
#include "uicore/ScheduleDays.h"
#include "views/CRightViewScheduleTabCtrl.h"

using Elements::SScheduleData;
using Elements::SScheduleItem;

CRightViewSchedule::CRightViewSchedule(QWidget* pParent)
    : CRightViewScheduleBase(IDD, new CRightViewScheduleTabCtrl, pParent)
    , m_runOnce(this, GetForm())
    , m_vacation(this, GetForm())
{
    m_pTabs = static_cast<CRightViewScheduleTabCtrl*>(&GetTabs());
    // Day pages are keyed by day id; their tab order is set later, by AddWeekPages, in BuildPages.
    for (int nDayID : kWeekBitOrder) {
        auto* pPage = new CRightViewScheduleTabMultiEventStat(this, GetForm());
        pPage->m_nDayID = nDayID;
        pPage->hide();
        m_days[nDayID] = pPage;
    }
    m_runOnce.hide();
    m_vacation.hide();
}

CRightViewSchedule::~CRightViewSchedule()
{
    // The pages leave the tab control before they are destroyed.
    GetTabs().RemoveAllSSLPages();
}

bool CRightViewSchedule::IsWeekly(int nLayout)
{
    return nLayout == TYPE_TWO_EVENTS || nLayout == TYPE_FOUR_EVENTS || nLayout == TYPE_SIX_EVENTS ||
           nLayout == TYPE_ONE_EVENT;
}

bool CRightViewSchedule::FindLayout(int& nLayout, bool& bEmpty)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SScheduleData* pSchedule = pDoc ? pDoc->GetScheduleData(dwID) : nullptr;
    if (!pSchedule) {
        TraceLog(4, u"CRightViewSchedule::UpdateView()  unable to find element at dwID = %#x", dwID);
        return false;
    }
    nLayout = pSchedule->nKind;
    bEmpty = pSchedule->items.empty();
    return true;
}

void CRightViewSchedule::BuildPages(int nLayout)
{
    if (IsWeekly(nLayout)) {
        // Every day page takes the weekly kind before it is added, so all seven show the same
        // kind.
        for (auto& [nDayID, pPage] : m_days)
            pPage->SetLayout(nLayout);
        AddWeekPages(*m_pTabs, [this](int nDayID) { return m_days.at(nDayID); });
        // Controls are initialized in tab order, once all seven pages are in the tab control.
        for (int nDayID : kWeekTabOrder)
            m_days.at(nDayID)->InitializeControls();
    } else if (nLayout == TYPE_RUN_ONCE) {
        AddSinglePage(*m_pTabs, &m_runOnce, QStringLiteral("Run Once"));
        m_runOnce.InitializeControls();
    } else if (nLayout == TYPE_VACATION) {
        AddSinglePage(*m_pTabs, &m_vacation, QStringLiteral("Vacation"));
        m_vacation.InitializeControls();
    }
}

std::vector<CSchedulePage*> CRightViewSchedule::LayoutPages()
{
    const int nLayout = GetLayout();
    if (IsWeekly(nLayout)) {
        std::vector<CSchedulePage*> pages;
        // Day pages are listed in kWeekBitOrder, the same order UpdateStructures uses for the day
        // lists it stores.
        for (int nDayID : kWeekBitOrder)
            pages.push_back(m_days.at(nDayID));
        return pages;
    }
    if (nLayout == TYPE_RUN_ONCE)
        return {&m_runOnce};
    if (nLayout == TYPE_VACATION)
        return {&m_vacation};
    // An unknown kind has no pages, so the base view reloads, checks and refreshes nothing.
    return {};
}

void CRightViewSchedule::CopyEventToDay(int nDayID, const SScheduleItem& item)
{
    auto it = m_days.find(nDayID);
    if (it != m_days.end())
        it->second->LoadEvent(item);
}

void CRightViewSchedule::UpdateStructures()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Dirtiness is read once, before storing, and is reused for the vacation store below.
    const bool bDirty = IsViewDirty();
    if (bDirty && pDoc && pDoc->GetElementType(dwID) == ET_SCHEDULE)
        pDoc->GetScheduleData(dwID)->bChanged = 1;
    const int nLayout = GetLayout();
    // A kind with no pages keeps only the changed flag; nothing else is stored.
    if (!IsWeekly(nLayout) && nLayout != TYPE_RUN_ONCE && nLayout != TYPE_VACATION)
        return;
    SScheduleData* pSchedule = FindScheduleToStore("CRightViewSchedule");
    if (!pSchedule)
        return;
    if (IsWeekly(nLayout)) {
        std::vector<std::vector<SScheduleItem>> days;
        for (int nDayID : kWeekBitOrder)
            m_days.at(nDayID)->GetDayItems(days.emplace_back());
        StoreWeek(*pSchedule, days, "CRightViewSchedule");
    } else if (nLayout == TYPE_RUN_ONCE) {
        StoreRunOnce(*pSchedule, m_runOnce);
    } else {
        StoreVacation(*pSchedule, m_vacation, bDirty);
    }
}
