/*
 * Edits one weekday of a relay module's weekly schedule as two events, index 0 for begin and 1 for
 * end, each pairing a time editor with a relay state choice. UpdateView finds the module and
 * schedule for the owning view's dwID, shows the relay's captions, then RefreshDay passes each
 * schedule item whose day mask covers this page's day to ShowItem. IsViewDirty compares those same
 * items with the controls, and GetDayItems reads the controls back into fresh items. m_nDayID must
 * be set before these calls, since every day bit comes from it. Copying pushes the read items to
 * other days through the owning view.
 */
#include "views/CRightViewScheduleTabWeeklyRelay.h"

#include <QMouseEvent>

#include "model/SControllerRelayData.h"
#include "platform/UiLayout.h"
#include "uicore/ScheduleDays.h"
#include "views/CRightViewScheduleRelay.h"

using Elements::SScheduleItem;
using Page = CRightViewScheduleTabWeeklyRelay;

namespace {

// Control ids of the begin event's box, ON and OFF choices and their pictures, shared by the form
// layout and m_beginState so both address the same widgets.
constexpr SRelayStateIds kBeginState{Page::IDC_BEGIN_BOX, Page::IDC_BEGIN_ON, Page::IDC_BEGIN_OFF,
                                     Page::IDC_BEGIN_ON_PICTURE, Page::IDC_BEGIN_OFF_PICTURE};
constexpr SRelayStateIds kEndState{Page::IDC_END_BOX, Page::IDC_END_ON, Page::IDC_END_OFF, Page::IDC_END_ON_PICTURE,
                                   Page::IDC_END_OFF_PICTURE};

// Builds one event's group: a time row in 12-hour format above the relay state choice, laid out
// from the given ids.
plat::ui::Node EventBox(const QString& strTitle, const QString& strTimeLabel, int idTime, const SRelayStateIds& state)
{
    using namespace plat::ui;
    return Box(strTitle, Column{Row{Label(strTimeLabel), Time(idTime).Format(QStringLiteral("hh:mm AP")), Stretch()},
                                CRelayStateChoice::Layout(state, QStringLiteral("Relay 1"))});
}

} // namespace

// m_pView is kept without ownership and dereferenced by UpdateView, RefreshDay, IsViewDirty and
// CopyToDay, so it must outlive this page.
CRightViewScheduleTabWeeklyRelay::CRightViewScheduleTabWeeklyRelay(CRightViewScheduleRelay* pView, QWidget* pParent)
    : CSchedulePage(pParent)
    , m_pView(pView)
    , m_begin(*this, IDC_BEGIN_TIME)
    , m_end(*this, IDC_END_TIME)
    , m_beginState(*this, kBeginState)
    , m_endState(*this, kEndState)
{
    using namespace plat::ui;
    setObjectName(QString::number(IDD));
    BuildForm(Column{
        Check(IDC_ACTIVE, QStringLiteral("Active")),
        Row{EventBox(QStringLiteral("Begin"), QStringLiteral("Begin Time"), IDC_BEGIN_TIME, kBeginState),
            EventBox(QStringLiteral("End"), QStringLiteral("End Time"), IDC_END_TIME, kEndState), Stretch()},
        CopyDaysBox(IDC_COPY_MON, IDC_COPY),
        Stretch(),
    });
    // While Active is unchecked, the two times and four state choices are disabled; the handler
    // only re-evaluates on an update pass, which is why ShowItem and SetDefaults call
    // UpdateDialogControls after changing Active.
    Controls()
        .OnUpdateUI({IDC_BEGIN_TIME, IDC_END_TIME, IDC_BEGIN_ON, IDC_BEGIN_OFF, IDC_END_ON, IDC_END_OFF},
                    [this](plat::CCmdUI& ui) { ui.Enable(IsDlgButtonChecked(IDC_ACTIVE) == plat::BST_CHECKED); })
        .OnClicked(IDC_COPY, [this] { OnCopySchedules(); });
}

// Maps an event index to its controls: 0 gives the begin pair and any other value the end pair, so
// callers filter to 0 and 1 first.
Page::SEvent CRightViewScheduleTabWeeklyRelay::Event(int nEvent)
{
    if (nEvent == 0)
        return {&m_begin, &m_beginState};
    return {&m_end, &m_endState};
}

int CRightViewScheduleTabWeeklyRelay::GetDayBit() const
{
    // Converts the page's day id into the bit tested against an item's nDays mask.
    return ::GetDayBit(m_nDayID);
}

void CRightViewScheduleTabWeeklyRelay::ResetCopyDays()
{
    // Every other day is offered checked; a week is usually the same every day.
    for (const SCopyDayBox& day : kCopyDayBoxes) {
        // The page's own day is disabled and unchecked so a copy never targets the day being
        // edited; on the Wednesday page, for example, the Wednesday box is greyed while the others
        // start checked.
        const bool bOwnDay = day.nDayID == m_nDayID;
        EnableDlgItem(IDC_COPY_MON + day.nOffset, !bOwnDay);
        CheckDlgButton(IDC_COPY_MON + day.nOffset, bOwnDay ? plat::BST_UNCHECKED : plat::BST_CHECKED);
    }
}

void CRightViewScheduleTabWeeklyRelay::ClearView()
{
    ResetCopyDays();
    m_begin.Initialize();
    m_end.Initialize();
}

void CRightViewScheduleTabWeeklyRelay::SetDefaults()
{
    // Hours are in 24-hour form: (8, 0) shows as 08:00 AM and (18, 0) as 06:00 PM in the hh:mm AP
    // editors.
    m_begin.SetDefault(8, 0);
    m_end.SetDefault(18, 0);
    // The end event, too, switches to the ON state.
    m_beginState.Load(0);
    m_endState.Load(0);
    // Active is checked before UpdateDialogControls so the enable handler turns the event controls
    // on.
    CheckDlgButton(IDC_ACTIVE, plat::BST_CHECKED);
    UpdateDialogControls();
}

void CRightViewScheduleTabWeeklyRelay::UpdateView()
{
    // A missing module or schedule for this id leaves the page as it was.
    const uint32_t dwID = m_pView->dwID;
    const Elements::SControllerRelayData* pModule =
        FindScheduleRelayModule(dwID, "CRightViewScheduleTabWeeklyRelay::UpdateView");
    if (!pModule)
        return;
    const Elements::SScheduleData* pSchedule = FindSchedule(dwID, "CRightViewScheduleTabWeeklyRelay::UpdateView");
    if (!pSchedule)
        return;
    SRelayCaptions captions;
    // Captions are looked up for the schedule's target; when none are found, the state choices
    // keep their current captions.
    if (GetRelayCaptions(*pModule, pSchedule->nTarget, captions)) {
        m_beginState.ShowCaptions(captions);
        m_endState.ShowCaptions(captions);
    }
    RefreshDay(GetDayBit());
}

void CRightViewScheduleTabWeeklyRelay::RefreshDay(int nDayMask)
{
    const Elements::SScheduleData* pSchedule = FindSchedule(m_pView->dwID, "CRightViewScheduleTabWeeklyRelay::RefreshDay");
    if (!pSchedule)
        return;
    // Each matching item is shown in turn, so if several items for the same event cover the day,
    // the last one in the list wins.
    for (const SScheduleItem& item : pSchedule->items)
        if (item.nDays & nDayMask)
            ShowItem(item);
}

void CRightViewScheduleTabWeeklyRelay::ShowItem(const SScheduleItem& item)
{
    // Only event indexes 0 and 1 have controls; other items are ignored.
    if (item.nEvent != 0 && item.nEvent != 1)
        return;
    const SEvent event = Event(item.nEvent);
    // Active is one checkbox shared by both events, so it ends up reflecting whichever item was
    // shown last.
    CheckDlgButton(IDC_ACTIVE, item.bEnabled ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    event.pTime->Load(item.dtTime);
    event.pState->Load(item.nFlags);
    UpdateDialogControls();
}

bool CRightViewScheduleTabWeeklyRelay::IsItemChanged(const SScheduleItem& item)
{
    if (item.nEvent != 0 && item.nEvent != 1)
        return false;
    const SEvent event = Event(item.nEvent);
    const bool bActive = IsDlgButtonChecked(IDC_ACTIVE) == plat::BST_CHECKED;
    // A mismatch between Active and the item's enabled flag counts as a change before time and
    // state are compared.
    if ((bActive && !item.bEnabled) || (!bActive && item.bEnabled == 1))
        return true;
    return event.pTime->Differs(item.dtTime) || event.pState->Differs(item.nFlags);
}

bool CRightViewScheduleTabWeeklyRelay::IsViewDirty()
{
    const Elements::SScheduleData* pSchedule = FindSchedule(m_pView->dwID, "CRightViewScheduleTabWeeklyRelay::RefreshDay");
    if (!pSchedule)
        return false;
    // Only items covering this page's day are compared; the first changed one ends the scan.
    const int nDayBit = GetDayBit();
    for (const SScheduleItem& item : pSchedule->items)
        if ((item.nDays & nDayBit) && IsItemChanged(item))
            return true;
    return false;
}

void CRightViewScheduleTabWeeklyRelay::ReadItem(int nEvent, SScheduleItem& item)
{
    const SEvent event = Event(nEvent);
    // Builds an item from the controls alone: nDays holds only this page's bit, and both setpoints
    // take the relay event setpoint.
    item.nEvent = nEvent;
    item.bEnabled = IsDlgButtonChecked(IDC_ACTIVE) == plat::BST_CHECKED ? 1 : 0;
    item.nDays = GetDayBit();
    item.dtTime = event.pTime->Read();
    item.nFlags = event.pState->Read();
    item.fHeat = item.fCool = RelayEventSetpoint();
}

void CRightViewScheduleTabWeeklyRelay::GetDayItems(std::vector<SScheduleItem>& items)
{
    // Begin is pushed before end, so the vector holds event 0 then event 1.
    for (int nEvent : {0, 1}) {
        SScheduleItem item;
        ReadItem(nEvent, item);
        items.push_back(item);
    }
}

void CRightViewScheduleTabWeeklyRelay::OnCopySchedules()
{
    // Each checked day receives the current begin and end items; the own day is unchecked by
    // ResetCopyDays and so is skipped.
    for (const SCopyDayBox& day : kCopyDayBoxes)
        if (IsDlgButtonChecked(IDC_COPY_MON + day.nOffset) == plat::BST_CHECKED)
            CopyToDay(day.nDayID);
}

void CRightViewScheduleTabWeeklyRelay::CopyToDay(int nDayID)
{
    // Items are re-read from the controls for every target day, so they match the controls as they
    // stand.
    std::vector<SScheduleItem> items;
    GetDayItems(items);
    for (const SScheduleItem& item : items)
        m_pView->CopyEventToWeeklyDay(nDayID, item);
}

void CRightViewScheduleTabWeeklyRelay::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // A picture chooses its state whether or not "Active" is checked.
    if (pEvent->button() == Qt::LeftButton) {
        // The begin pictures are tried first; the end pictures get the click only when the begin
        // choice did not take it.
        const QPoint pt = pEvent->position().toPoint();
        if (!m_beginState.ChooseAtPicture(this, pt))
            m_endState.ChooseAtPicture(this, pt);
    }
    // The base handler still runs after a picture choice.
    CSchedulePage::mouseReleaseEvent(pEvent);
}
