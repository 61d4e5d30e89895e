/*
 * Runs one weekday page of a thermostat schedule. It builds six slot boxes in a grid plus the
 * copy-to-days box, and SetLayout shows only as many slots as the schedule type uses. RefreshDay
 * puts each schedule item whose day bits include this page's day into the slot of its event index.
 * IsViewDirty compares those same items with the controls. GetDayItems and the copy button read
 * every used slot back as items for this day. Slot count, loading and reading all depend on
 * m_nLayout, so SetLayout comes first, and m_nDayID is set by the owner.
 */
#include "views/CRightViewScheduleTabMultiEventStat.h"

#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"
#include "uicore/ScheduleDays.h"
#include "views/CRightViewSchedule.h"

using Elements::SScheduleItem;
using Page = CRightViewScheduleTabMultiEventStat;

namespace {

// One schedule type: its layout number, how many slots it uses, its page template and the default
// start hour of each slot.
struct SLayout
{
    int nLayout;
    int nSlots;
    int nTemplate;
    int nStartHours[Page::MAX_SLOTS];
};
// For example, layout 2 uses four slots that start at 7, 8, 18 and 23 o'clock by default. A layout
// number not listed here finds no entry and so has zero slots.
constexpr SLayout kLayouts[] = {
    {.nLayout = 6, .nSlots = 1, .nTemplate = Page::IDD_ONE_EVENT, .nStartHours = {0}},
    {.nLayout = 1, .nSlots = 2, .nTemplate = Page::IDD_TWO_EVENTS, .nStartHours = {8, 18}},
    {.nLayout = 2, .nSlots = 4, .nTemplate = Page::IDD_FOUR_EVENTS, .nStartHours = {7, 8, 18, 23}},
    {.nLayout = 3, .nSlots = 6, .nTemplate = Page::IDD_SIX_EVENTS, .nStartHours = {7, 8, 10, 14, 18, 23}},
};

const SLayout* FindLayout(int nLayout)
{
    for (const SLayout& layout : kLayouts)
        if (layout.nLayout == nLayout)
            return &layout;
    return nullptr;
}

// Slot e's group box has the id IDC_SLOT_BOX_FIRST + e and the title "Schedule #e+1". It holds the
// slot's Active check and its event controls.
plat::ui::Node SlotBox(int e)
{
    using namespace plat::ui;
    return Box(Page::IDC_SLOT_BOX_FIRST + e, plat::Format(u"Schedule #%d", e + 1),
               Column{Check(Page::IDC_ACTIVE_FIRST + e, QStringLiteral("Active")), CStatScheduleEvent::Layout(e)});
}

} // namespace

CRightViewScheduleTabMultiEventStat::CRightViewScheduleTabMultiEventStat(CRightViewSchedule* pView, QWidget* pParent)
    : CSchedulePage(pParent), m_pView(pView)
{
    using namespace plat::ui;
    Grid grid;
    // Two rows of three give all MAX_SLOTS boxes; slot 3 * row + column sits at that place.
    for (int nRow = 0; nRow < 2; ++nRow)
        grid.Row({SlotBox(3 * nRow), SlotBox(3 * nRow + 1), SlotBox(3 * nRow + 2)});
    BuildForm(Column{grid, CopyDaysBox(IDC_COPY_MON, IDC_COPY), Stretch()});

    // All six slots exist whatever the layout. Only the first SlotCount of them are shown, loaded
    // and read.
    for (int e = 0; e < MAX_SLOTS; ++e)
        m_slots.emplace_back(*this, e);
    std::vector<int> cools;
    std::vector<int> heats;
    for (int e = 0; e < MAX_SLOTS; ++e) {
        const SStatEventIds& ids = m_slots[e].Ids();
        cools.push_back(ids.idCool);
        heats.push_back(ids.idHeat);
        // A slot's controls work only while it is active.
        Controls().OnUpdateUI(IdSet(m_slots[e].ControlIds()), [this, e](plat::CCmdUI& ui) {
            ui.Enable(IsDlgButtonChecked(m_slots[e].Ids().idActive) == plat::BST_CHECKED);
        });
    }
    // Leaving a cool field calls KeepGap(true) on its slot, and leaving a heat field calls
    // KeepGap(false). The heat handler finds its slot by searching for the matching heat id.
    Controls()
        .OnKillFocus(IdSet(cools), [this](int nID) { m_slots[StatEventSlot(nID, IDC_EVENT_COOL)].KeepGap(true); })
        .OnKillFocus(IdSet(heats), [this](int nID) {
            for (CStatScheduleEvent& slot : m_slots)
                if (slot.Ids().idHeat == nID)
                    slot.KeepGap(false);
        })
        .OnClicked(IDC_COPY, [this] { OnBtnClickedCopyToDays(); });
}

void CRightViewScheduleTabMultiEventStat::SetLayout(int nLayout)
{
    // A layout not in kLayouts leaves the object name as it was and hides every box, because it
    // has zero slots.
    m_nLayout = nLayout;
    const SLayout* pLayout = FindLayout(nLayout);
    const int nSlots = SlotCount();
    if (pLayout)
        setObjectName(QString::number(pLayout->nTemplate));
    for (int e = 0; e < MAX_SLOTS; ++e)
        GetDlgItem(IDC_SLOT_BOX_FIRST + e)->setVisible(e < nSlots);
    // With a single slot the box is titled only "Schedule".
    SetDlgItemText(IDC_SLOT_BOX_FIRST, nSlots == 1 ? QStringLiteral("Schedule") : QStringLiteral("Schedule #1"));
}

int CRightViewScheduleTabMultiEventStat::SlotCount() const
{
    const SLayout* pLayout = FindLayout(m_nLayout);
    return pLayout ? pLayout->nSlots : 0;
}

int CRightViewScheduleTabMultiEventStat::GetDayMask() const
{
    return GetDayBit(m_nDayID);
}

void CRightViewScheduleTabMultiEventStat::InitializeControls()
{
    // Layout 0 means no layout has been set yet, so the controls are left alone.
    if (m_nLayout == 0)
        return;
    for (const SCopyDayBox& day : kCopyDayBoxes) {
        // The page cannot copy to its own day, so that box is disabled. Every copy box starts
        // unchecked.
        EnableDlgItem(IDC_COPY_MON + day.nOffset, day.nDayID != m_nDayID);
        CheckDlgButton(IDC_COPY_MON + day.nOffset, plat::BST_UNCHECKED);
    }
    for (int e = 0; e < SlotCount(); ++e)
        m_slots[e].Initialize();
    UpdateDialogControls();
}

void CRightViewScheduleTabMultiEventStat::SetDefaults()
{
    const SLayout* pLayout = FindLayout(m_nLayout);
    for (int e = 0; pLayout && e < pLayout->nSlots; ++e) {
        CheckDlgButton(m_slots[e].Ids().idActive, plat::BST_CHECKED);
        m_slots[e].SetDefaults(pLayout->nStartHours[e], 0);
    }
    UpdateDialogControls();
}

void CRightViewScheduleTabMultiEventStat::UpdateView()
{
    // Only this page's own day bit is loaded. The up-down ranges are then set for each used slot.
    RefreshDay(GetDayMask());
    for (int e = 0; e < SlotCount(); ++e)
        m_slots[e].SetSpinRanges();
}

void CRightViewScheduleTabMultiEventStat::RefreshDay(int nDayMask)
{
    // Without a schedule the controls keep their values. When several items match one slot, the
    // last one wins.
    const Elements::SScheduleData* pSchedule = FindSchedule(m_pView->dwID, "CRightViewScheduleTabMultiEventStat::RefreshDay");
    if (!pSchedule)
        return;
    for (const SScheduleItem& item : pSchedule->items)
        if (item.nDays & nDayMask)
            LoadEvent(item);
    UpdateDialogControls();
}

void CRightViewScheduleTabMultiEventStat::LoadEvent(const SScheduleItem& item)
{
    // A negative index, or one at or beyond the layout's slot count, is dropped.
    if (item.nEvent < 0 || item.nEvent >= SlotCount())
        return;
    CStatScheduleEvent& slot = m_slots[item.nEvent];
    CheckDlgButton(slot.Ids().idActive, item.bEnabled ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    slot.Load(item);
}

bool CRightViewScheduleTabMultiEventStat::IsViewDirty()
{
    // A missing schedule counts as not dirty. Items outside this day or outside the used slots are
    // skipped, and a slot with no item never makes the page dirty.
    const Elements::SScheduleData* pSchedule = FindSchedule(m_pView->dwID, "CRightViewScheduleTabMultiEventStat::RefreshDay");
    if (!pSchedule)
        return false;
    const int nDayBit = GetDayMask();
    for (const SScheduleItem& item : pSchedule->items) {
        if (item.nEvent < 0 || item.nEvent >= SlotCount() || !(item.nDays & nDayBit))
            continue;
        const CStatScheduleEvent& slot = m_slots[item.nEvent];
        const bool bActive = IsDlgButtonChecked(slot.Ids().idActive) == plat::BST_CHECKED;
        // bEnabled is compared as a truth value, so any nonzero value counts as enabled.
        if (bActive != (item.bEnabled != 0) || slot.Differs(item))
            return true;
    }
    return false;
}

void CRightViewScheduleTabMultiEventStat::ReadSlot(int e, SScheduleItem& item)
{
    item.nEvent = e;
    item.bEnabled = IsDlgButtonChecked(m_slots[e].Ids().idActive) == plat::BST_CHECKED ? 1 : 0;
    // The item carries only this page's day bit.
    item.nDays = GetDayMask();
    m_slots[e].Read(item);
}

void CRightViewScheduleTabMultiEventStat::GetDayItems(std::vector<SScheduleItem>& items)
{
    // One item per used slot, in slot order. Items are appended, so whatever items already held is
    // kept.
    for (int e = 0; e < SlotCount(); ++e) {
        SScheduleItem item;
        ReadSlot(e, item);
        items.push_back(item);
    }
}

void CRightViewScheduleTabMultiEventStat::OnBtnClickedCopyToDays()
{
    // If the confirmation is declined, nothing is copied. Otherwise each checked day gets every
    // used slot, read from the controls, through the view's CopyEventToDay. The success message
    // follows even when no day was checked.
    if (!ConfirmCopyToDays(this, *this, IDC_COPY_MON, m_nDayID))
        return;
    for (const SCopyDayBox& day : kCopyDayBoxes) {
        if (IsDlgButtonChecked(IDC_COPY_MON + day.nOffset) != plat::BST_CHECKED)
            continue;
        for (int e = 0; e < SlotCount(); ++e) {
            SScheduleItem item;
            ReadSlot(e, item);
            m_pView->CopyEventToDay(day.nDayID, item);
        }
    }
    plat::MessageBox(this, QStringLiteral("Schedules copied successfully."), QStringLiteral("Success"),
                     plat::MB_OK | plat::MB_ICONINFORMATION);
}
