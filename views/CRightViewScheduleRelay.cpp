/*
 * Edits a relay-module schedule of one of two kinds. A plain schedule record's kind picks weekly,
 * run once or vacation pages; a web relay schedule record is shown as seven web relay day pages.
 * The constructor builds both sets of day pages and the two single pages, all hidden, and the base
 * view's hooks decide which of them go into the tabs. Plain records are stored through the base's
 * Store helpers. Web relay records take only the slots the user changed, and those slots are
 * marked unsent.
 */
#include "views/CRightViewScheduleRelay.h"

#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "platform/TraceLog.h"
#include "uicore/ScheduleDays.h"
#include "views/CRightViewScheduleTabCtrl.h"

using Elements::SScheduleData;
using Elements::SScheduleItem;
using Elements::SScheduleWebRelayItem;

CRightViewScheduleRelay::CRightViewScheduleRelay(QWidget* pParent)
    : CRightViewScheduleBase(IDD, new CRightViewScheduleRelayTabCtrl, pParent)
    , m_runOnce(this, GetForm())
    , m_vacation(this, GetForm())
{
    m_pTabs = static_cast<CRightViewScheduleRelayTabCtrl*>(&GetTabs());
    // Each day gets two pages, keyed by day id, but only one set is ever in the tabs.
    for (int nDayID : kWeekBitOrder) {
        auto* pWeekly = new CRightViewScheduleTabWeeklyRelay(this, GetForm());
        pWeekly->m_nDayID = nDayID;
        pWeekly->hide();
        m_weekly[nDayID] = pWeekly;
        auto* pWebRelay = new CRightViewScheduleTabWebRelay(GetForm());
        pWebRelay->m_nDayID = nDayID;
        // The web relay page is handed the view through m_pView after it is built, not through its
        // constructor.
        pWebRelay->m_pView = this;
        pWebRelay->hide();
        m_webRelay[nDayID] = pWebRelay;
    }
    m_runOnce.hide();
    m_vacation.hide();
}

CRightViewScheduleRelay::~CRightViewScheduleRelay()
{
    GetTabs().RemoveAllSSLPages();
}

bool CRightViewScheduleRelay::IsUpdatedBy(uint32_t dwHint) const
{
    // Hints the base view accepts are tried first; the extra case is a hint naming the parent of
    // this schedule's element.
    if (CRightView::IsUpdatedBy(dwHint))
        return true;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (GetLayout() != LAYOUT_WEB_RELAY || !pDoc || pDoc->GetParentID(dwID) != dwHint)
        return false;
    // Only the selected day reads; the others read when they are chosen.
    const auto* pShown =
        dynamic_cast<const CRightViewScheduleTabWebRelay*>(GetTabs().GetSSLPage(GetTabs().GetSSLActivePage()));
    // If no page is active, or the active page is not a web relay page, the hint is refused.
    return pShown && pShown->WaitsForRelay();
}

bool CRightViewScheduleRelay::FindLayout(int& nLayout, bool& bEmpty)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return false;
    switch (pDoc->GetElementType(dwID)) {
    case ET_SCHEDULE: {
        const SScheduleData* pSchedule = pDoc->GetScheduleData(dwID);
        nLayout = pSchedule->nKind;
        bEmpty = pSchedule->items.empty();
        return true;
    }
    case ET_SCHEDULE_WEB_RELAY:
        // The pages show the defaults of slots the record does not hold;
        // stored, they would go to the module as slots nobody set.
        nLayout = LAYOUT_WEB_RELAY;
        bEmpty = false;
        return true;
    // Any other element type makes the base view keep its current pages.
    default: return false;
    }
}

void CRightViewScheduleRelay::BuildPages(int nLayout)
{
    switch (nLayout) {
    case LAYOUT_WEEKLY:
        AddWeekPages(*m_pTabs, [this](int nDayID) { return m_weekly.at(nDayID); });
        for (int nDayID : kWeekTabOrder)
            m_weekly.at(nDayID)->InitializeControls();
        break;
    case LAYOUT_RUN_ONCE:
        AddSinglePage(*m_pTabs, &m_runOnce, QStringLiteral("Run Once"));
        m_runOnce.InitializeControls();
        break;
    case LAYOUT_VACATION:
        AddSinglePage(*m_pTabs, &m_vacation, QStringLiteral("Vacation"));
        m_vacation.InitializeControls();
        break;
    case LAYOUT_WEB_RELAY:
        // Every web relay page is given its layout before it is added and initialized.
        for (auto& [nDayID, pPage] : m_webRelay)
            pPage->m_nLayout = CRightViewScheduleTabWebRelay::LAYOUT_WEB_RELAY;
        AddWeekPages(*m_pTabs, [this](int nDayID) { return m_webRelay.at(nDayID); });
        for (int nDayID : kWeekTabOrder)
            m_webRelay.at(nDayID)->InitializeControls();
        break;
    default: break;   // other relay-module schedules show no pages
    }
}

std::vector<CSchedulePage*> CRightViewScheduleRelay::LayoutPages()
{
    std::vector<CSchedulePage*> pages;
    switch (GetLayout()) {
    case LAYOUT_WEEKLY:
        // Weekly pages are listed in kWeekBitOrder, the order of the day lists UpdateStructures
        // stores.
        for (int nDayID : kWeekBitOrder)
            pages.push_back(m_weekly.at(nDayID));
        break;
    case LAYOUT_RUN_ONCE: pages.push_back(&m_runOnce); break;
    case LAYOUT_VACATION: pages.push_back(&m_vacation); break;
    case LAYOUT_WEB_RELAY:
        // The module's week starts on Monday.
        for (int nDayID : kWeekTabOrder)
            pages.push_back(m_webRelay.at(nDayID));
        break;
    default: break;
    }
    return pages;
}

void CRightViewScheduleRelay::CopyEventToWeeklyDay(int nDayID, const SScheduleItem& item)
{
    auto it = m_weekly.find(nDayID);
    if (it != m_weekly.end())
        it->second->ShowItem(item);
}

void CRightViewScheduleRelay::UpdateStructures()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const bool bDirty = IsViewDirty();
    // Either kind of record can take the changed flag: the plain schedule is tried first, then the
    // web relay schedule.
    if (bDirty && pDoc) {
        if (SScheduleData* pSchedule = pDoc->GetScheduleData(dwID))
            pSchedule->bChanged = 1;
        else if (Elements::SScheduleWebRelayData* pWebRelay = pDoc->GetScheduleWebRelayData(dwID))
            pWebRelay->bChanged = 1;
    }
    const int nLayout = GetLayout();
    if (nLayout == LAYOUT_WEB_RELAY) {
        // Web relay schedules do not go through FindScheduleToStore or the base's Store helpers.
        StoreWebRelaySchedule();
        return;
    }
    // Layouts without pages stop after the changed flag.
    if (nLayout != LAYOUT_WEEKLY && nLayout != LAYOUT_RUN_ONCE && nLayout != LAYOUT_VACATION)
        return;
    SScheduleData* pSchedule = FindScheduleToStore("CRightViewScheduleRelay");
    if (!pSchedule)
        return;
    if (nLayout == LAYOUT_WEEKLY) {
        std::vector<std::vector<SScheduleItem>> days;
        for (int nDayID : kWeekBitOrder)
            m_weekly.at(nDayID)->GetDayItems(days.emplace_back());
        StoreWeek(*pSchedule, days, "CRightViewScheduleRelay");
    } else if (nLayout == LAYOUT_RUN_ONCE) {
        StoreRunOnce(*pSchedule, m_runOnce);
    } else {
        StoreVacation(*pSchedule, m_vacation, bDirty);
    }
}

void CRightViewScheduleRelay::StoreWebRelaySchedule()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SScheduleWebRelayData* pSchedule = pDoc ? pDoc->GetScheduleWebRelayData(dwID) : nullptr;
    if (!pSchedule) {
        TraceLog(4, u"CRightViewScheduleRelay::UpdateStructures()  unable to find element at dwID = %u", dwID);
        return;
    }
    // Only the slots the user changed, each unsent until the module confirms it.
    std::vector<SScheduleWebRelayItem> changed;
    // Changed slots from every day page are gathered into one list, day by day in kWeekBitOrder.
    for (int nDayID : kWeekBitOrder)
        m_webRelay.at(nDayID)->GetChangedItems(changed);
    for (const SScheduleWebRelayItem& item : changed) {
        pSchedule->StoreItem(item);
        // Each stored slot's event number is added to unsentEvents.
        pSchedule->unsentEvents.insert(item.nEvent);
    }
    TraceLog(1, u"CRightViewScheduleRelay::UpdateStructuresWebRelay()  stored %u changed schedule events",
             unsigned(changed.size()));
}
