/*
 * Lays out two relay columns of six slot rows each, with copy-day boxes and a send button per
 * relay, and keeps the controls in step with the schedule record and the module. RefreshDay fills
 * the slots from stored items or defaults and, when online and visible, sends CMD_WEBRELAY_EVENT
 * reads; OnCmdEvent stores and shows each answer unless that slot is unsent or edited. Sends and
 * copies read the controls, issue one CMD_WEBRELAY_EVENT_SETUP per event and tally the answers in
 * a CSendReport. OnCmdEventSetup clears an event's unsent mark once the module confirms a stored
 * send. m_dwLoaded ties change detection to the schedule the controls were last filled from.
 */
#include "views/CRightViewScheduleTabWebRelay.h"

#include "comm/CProxy.h"
#include "comm/SCommandRequest.h"
#include "comm/WebRelayValues.h"
#include "model/CJovDoc.h"
#include "model/SWebRelayData.h"
#include "model/WebRelayEventIndex.h"
#include "platform/CJovSettings.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/MessageMap.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "platform/UserEdits.h"
#include "res/StringIds.h"
#include "uicore/CFloatEdit.h"
#include "uicore/ScheduleDays.h"
#include "uicore/ScheduleEvents.h"
#include "views/CRightView.h"

#include <QLineEdit>
#include <QTimeEdit>

using Elements::SScheduleWebRelayItem;
using namespace plat::ui;

namespace {

using Page = CRightViewScheduleTabWebRelay;

// The maximum number of characters in a pulse edit, applied in InitializeControls.
constexpr int kPulseLimit = 7;
// Times of the default slots, hours of the day.
constexpr int kDefaultHours[Page::SLOTS] = {6, 9, 12, 13, 18, 23};

// The day boxes are consecutive ids counted from Monday's: relay 2 with day index 3 gives 1987 + 3
// = 1990.
int CopyBoxID(int nRelay, int nDayIndex)
{
    return (nRelay == 1 ? Page::IDC_RELAY1_COPY_MON : Page::IDC_RELAY2_COPY_MON) + nDayIndex;
}

// Guards every use of an event index that comes from an item or a reply before slot controls are
// looked up from it.
bool IsEventIndex(int nEvent)
{
    return nEvent >= 0 && nEvent < webrelay::kEventCount;
}

// The slot as a schedule never read nor edited shows it.
SScheduleWebRelayItem DefaultItem(int nEvent)
{
    // Only nEvent and the time are set; every other field keeps SScheduleWebRelayItem's initial
    // value. For example, an event in slot 2 shows 12:00.
    SScheduleWebRelayItem item;
    item.nEvent = nEvent;
    item.dtTime = plat::FromTimeOfDay(QTime(kDefaultHours[webrelay::EventSlot(nEvent)], 0));
    return item;
}

// The event indexes of one day, relay 1 slots 0 to 5, then relay 2.
std::vector<int> DayEvents(int nDayIndex)
{
    // Twelve indexes in the same order that GetDayItems reads the controls.
    std::vector<int> events;
    for (int nRelay = 1; nRelay <= 2; ++nRelay)
        for (int k = 0; k < Page::SLOTS; ++k)
            events.push_back(webrelay::EventIndex(nRelay, nDayIndex, k));
    return events;
}

Node SlotRow(int nRelay, int nSlot)
{
    // The On, Off and Pulse radios form one group, and their ids are consecutive, so an action
    // number from 0 to 2 is an offset from idOn.
    const Page::SSlotIds ids = Page::SlotIds(nRelay, nSlot);
    return Box(plat::Format(u"Schedule #%d", nSlot + 1),
               Row{Check(ids.idActive, QStringLiteral("Active")), Time(ids.idTime).Format(QStringLiteral("hh:mm AP")),
                   Radio(ids.idOn, QStringLiteral("[On]")).Group(), Radio(ids.idOff, QStringLiteral("[Off]")),
                   Radio(ids.idPulse, QStringLiteral("Pulse")),
                   Custom(ids.idPulseEdit, [](QWidget* pParent) { return new CFloatEdit(pParent); }).Chars(7),
                   Label(QStringLiteral("seconds")), Stretch()});
}

Node RelayColumn(int nRelay)
{
    std::vector<Node> column;
    for (int k = 0; k < Page::SLOTS; ++k)
        column.push_back(SlotRow(nRelay, k));
    // The copy-days box is identified by day 0's id; CopyBoxID finds the other six days from it.
    column.push_back(CopyDaysBox(CopyBoxID(nRelay, 0), nRelay == 1 ? Page::IDC_RELAY1_COPY : Page::IDC_RELAY2_COPY));
    column.push_back(Row{Stretch(), Button(nRelay == 1 ? Page::IDC_RELAY1_SEND : Page::IDC_RELAY2_SEND,
                                           plat::Format(u"Send Relay %d Schedules", nRelay))});
    // The box carries an id so that ShowRelayNames can set its title to the relay's name.
    return Box(nRelay == 1 ? Page::IDC_RELAY1_BOX : Page::IDC_RELAY2_BOX, QString(), Column(column)).Factor(1);
}

} // namespace

Page::SSlotIds CRightViewScheduleTabWebRelay::SlotIds(int nRelay, int k)
{
    // Relay 1's slots step their active box and time by 2 and their pulse
    // edit by 1; relay 2's three interleave. The action radios step by 3.
    if (nRelay == 1)
        return {IDC_RELAY1_ACTIVE + 2 * k, IDC_RELAY1_TIME + 2 * k, IDC_RELAY1_ON + 3 * k,
                IDC_RELAY1_OFF + 3 * k,    IDC_RELAY1_PULSE + 3 * k, IDC_RELAY1_PULSE_EDIT + k};
    // For example, relay 2 slot 1 gets active 1972, time 1973, pulse edit 1974 and radios 2053 to
    // 2055, while relay 1 slot 2 gets active 1961, time 1962, pulse edit 1945 and radios 2026 to
    // 2028.
    return {IDC_RELAY2_ACTIVE + 3 * k, IDC_RELAY2_TIME + 3 * k, IDC_RELAY2_ON + 3 * k,
            IDC_RELAY2_OFF + 3 * k,    IDC_RELAY2_PULSE + 3 * k, IDC_RELAY2_PULSE_EDIT + 3 * k};
}

CRightViewScheduleTabWebRelay::CRightViewScheduleTabWebRelay(QWidget* pParent) : CSchedulePage(pParent)
{
    setObjectName(QString::number(IDD));
    BuildForm(Column{Row{RelayColumn(1), RelayColumn(2)}, Stretch()});

    // The active box itself is left out of this list, so it stays enabled and can switch its slot
    // back on.
    std::vector<int> slotControls;
    for (int nRelay = 1; nRelay <= 2; ++nRelay) {
        for (int k = 0; k < SLOTS; ++k) {
            const SSlotIds ids = SlotIds(nRelay, k);
            slotControls.insert(slotControls.end(), {ids.idTime, ids.idOn, ids.idOff, ids.idPulse, ids.idPulseEdit});
        }
    }
    Controls()
        .OnClicked(IDC_RELAY1_SEND, [this] { OnSendRelaySchedules(1); })
        .OnClicked(IDC_RELAY2_SEND, [this] { OnSendRelaySchedules(2); })
        .OnClicked(IDC_RELAY1_COPY, [this] { OnCopyRelaySchedules(1); })
        .OnClicked(IDC_RELAY2_COPY, [this] { OnCopyRelaySchedules(2); })
        // A slot's controls work only while the slot is active.
        .OnUpdateUI(IdSet(slotControls), [this](plat::CCmdUI& ui) {
            // Finds the slot that owns the control being updated among all twelve slots and
            // enables the control by that slot's active box.
            for (int nRelay = 1; nRelay <= 2; ++nRelay) {
                for (int k = 0; k < SLOTS; ++k) {
                    const SSlotIds ids = SlotIds(nRelay, k);
                    if (ui.m_nID == unsigned(ids.idTime) || ui.m_nID == unsigned(ids.idOn) ||
                        ui.m_nID == unsigned(ids.idOff) || ui.m_nID == unsigned(ids.idPulse) ||
                        ui.m_nID == unsigned(ids.idPulseEdit)) {
                        ui.Enable(IsDlgButtonChecked(ids.idActive) == plat::BST_CHECKED);
                        return;
                    }
                }
            }
        });
}

PLAT_MESSAGE_MAP(CRightViewScheduleTabWebRelay, CSchedulePage,
    plat::On(WMU_REFRESH_DAY, &CRightViewScheduleTabWebRelay::OnRefreshDay),
    plat::On(CMD_WEBRELAY_EVENT, &CRightViewScheduleTabWebRelay::OnCmdEvent),
    plat::On(CMD_WEBRELAY_EVENT_SETUP, &CRightViewScheduleTabWebRelay::OnCmdEventSetup))

int CRightViewScheduleTabWebRelay::DayIndex() const
{
    return webrelay::DayIndexFromDayId(m_nDayID);
}

uint32_t CRightViewScheduleTabWebRelay::ShownElement() const
{
    // Gives 0 while no view is set; every document lookup here goes through this id.
    return m_pView ? m_pView->dwID : 0;
}

QString CRightViewScheduleTabWebRelay::GetDayName() const
{
    return ::GetDayName(m_nDayID);
}

void CRightViewScheduleTabWebRelay::ClearView()
{
    // Reads still unanswered are asked again the next time the day is shown.
    m_reads.clear();
    if (m_nLayout != 0)
        InitializeControls();
}

void CRightViewScheduleTabWebRelay::UpdateView()
{
    ShowRelayNames();
    // A refresh of the views (going online or offline, a rename) leaves what
    // the user typed; a reload (shown afresh, Undo) shows the record.
    RefreshDay(DayIndex(), plat::ui::IsRefilling());
}

plat::LRESULT CRightViewScheduleTabWebRelay::OnRefreshDay()
{
    // The tab chosen again: what the user typed on it stays.
    RefreshDay(DayIndex(), true);
    return 0;
}

void CRightViewScheduleTabWebRelay::InitializeControls()
{
    // Copy boxes are reset first because they depend on the day the page shows.
    ResetCopyDays();
    ShowRelayNames();
    for (int nRelay = 1; nRelay <= 2; ++nRelay) {
        for (int k = 0; k < SLOTS; ++k) {
            const SSlotIds ids = SlotIds(nRelay, k);
            // The casts rely on the layout having built a QTimeEdit and a CFloatEdit (a QLineEdit)
            // for these ids.
            static_cast<QTimeEdit*>(GetDlgItem(ids.idTime))->setDisplayFormat(QStringLiteral("hh:mm AP"));
            static_cast<QLineEdit*>(GetDlgItem(ids.idPulseEdit))->setMaxLength(kPulseLimit);
        }
    }
    UpdateDialogControls();
}

void CRightViewScheduleTabWebRelay::ResetCopyDays()
{
    const int nOwnDay = DayIndex();
    for (int nRelay = 1; nRelay <= 2; ++nRelay) {
        for (int d = 0; d < 7; ++d) {
            // The page's own day cannot be chosen as a copy target, and every box starts
            // unchecked.
            EnableDlgItem(CopyBoxID(nRelay, d), d != nOwnDay);
            CheckDlgButton(CopyBoxID(nRelay, d), plat::BST_UNCHECKED);
        }
    }
}

void CRightViewScheduleTabWebRelay::ShowRelayNames()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // The relay is the schedule's parent element; without a document or relay, the previous
    // captions stay.
    const Elements::SWebRelayData* pRelay = pDoc ? pDoc->GetWebRelayData(pDoc->GetParentID(ShownElement())) : nullptr;
    if (!pRelay)
        return;
    SetDlgItemText(IDC_RELAY1_BOX, pRelay->Relay1Name);
    SetDlgItemText(IDC_RELAY2_BOX, pRelay->Relay2Name);
    for (int k = 0; k < SLOTS; ++k) {
        SetDlgItemText(SlotIds(1, k).idOn, pRelay->Relay1OnStateName);
        SetDlgItemText(SlotIds(1, k).idOff, pRelay->Relay1OffStateName);
        SetDlgItemText(SlotIds(2, k).idOn, pRelay->Relay2OnStateName);
        SetDlgItemText(SlotIds(2, k).idOff, pRelay->Relay2OffStateName);
    }
}

void CRightViewScheduleTabWebRelay::SetDefaults()
{
    // Only the controls change, not the record, so any slot whose default differs from its stored
    // item then counts as changed.
    for (int nEvent : DayEvents(DayIndex()))
        ShowEvent(DefaultItem(nEvent));
}

SScheduleWebRelayItem CRightViewScheduleTabWebRelay::ShownWhenUnchanged(const Elements::SScheduleWebRelayData& schedule,
                                                                        int nEvent)
{
    const SScheduleWebRelayItem* pStored = schedule.FindItem(nEvent);
    return pStored ? *pStored : DefaultItem(nEvent);
}

void CRightViewScheduleTabWebRelay::GetDayItems(std::vector<SScheduleWebRelayItem>& items)
{
    for (int nRelay = 1; nRelay <= 2; ++nRelay) {
        for (int k = 0; k < SLOTS; ++k) {
            SScheduleWebRelayItem item;
            // ReadEvent applies the pulse limits, so a pulse outside them brings up a message and
            // is rewritten in its edit.
            ReadEvent(nRelay, k, item);
            items.push_back(item);
        }
    }
}

void CRightViewScheduleTabWebRelay::GetChangedItems(std::vector<SScheduleWebRelayItem>& items)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SScheduleWebRelayData* pSchedule = pDoc ? pDoc->GetScheduleWebRelayData(ShownElement()) : nullptr;
    if (!pSchedule)
        return;
    // Each changed item starts from the unchanged one, so fields without a control keep their
    // stored values.
    for (int nEvent : DayEvents(DayIndex())) {
        if (!IsSlotChanged(*pSchedule, nEvent))
            continue;
        SScheduleWebRelayItem item = ShownWhenUnchanged(*pSchedule, nEvent);
        ReadEvent(webrelay::EventRelay(nEvent), webrelay::EventSlot(nEvent), item);
        items.push_back(item);
    }
}

void CRightViewScheduleTabWebRelay::RefreshDay(int nDayIndex, bool bKeepEdits)
{
    const uint32_t dwSchedule = ShownElement();
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SScheduleWebRelayData* pSchedule = pDoc ? pDoc->GetScheduleWebRelayData(dwSchedule) : nullptr;
    if (!pSchedule) {
        // Trace level 4; the controls keep whatever they showed before.
        TraceLog(4, u"CRightViewScheduleTabWebRelay::RefreshDay()  unable to find element at dwID = %#x", dwSchedule);
        return;
    }
    // Also offline: the controls are this schedule's from here on.
    const std::vector<int> events = DayEvents(nDayIndex);
    // Slots holding edits are left on screen and are also not read, because a read answer for them
    // would be discarded.
    std::set<int> kept;
    for (int nEvent : events) {
        if (bKeepEdits && IsSlotChanged(*pSchedule, nEvent))
            kept.insert(nEvent);
        else
            ShowEvent(ShownWhenUnchanged(*pSchedule, nEvent));
    }
    // Set only after the slots are filled, so that later change checks compare the controls
    // against this schedule.
    m_dwLoaded = dwSchedule;

    // Only the day on screen is read: a schedule shown reads one day, not
    // seven. A slot holding a change is not asked for: its reply could not
    // be filed.
    m_bWaitsForRelay = false;
    if (g_bWorkOffline)
        return;
    if (!isVisible()) {
        // The program starting up shows the schedule before its window.
        m_bWaitsForRelay = !window()->isVisible();
        return;
    }
    for (int nEvent : events) {
        // The insert both checks for a pending read of the same schedule and event and marks this
        // one as pending.
        if (kept.count(nEvent) || pSchedule->unsentEvents.count(nEvent) || !m_reads.insert({dwSchedule, nEvent}).second)
            continue;
        auto pEvent = std::make_unique<SWebRelayEvent>();
        pEvent->nEvent = nEvent;
        std::unique_ptr<SPovYilValue> pData = std::move(pEvent);
        // A send that did not go out returns 0: the pending mark is removed so that a later
        // refresh retries, and the page reports that it waits for the relay.
        if (CProxy::Get().SendCommand(CMD_WEBRELAY_EVENT, dwSchedule, GetSafeHwnd(), pData) == 0) {
            m_reads.erase({dwSchedule, nEvent});
            m_bWaitsForRelay = true;
        }
    }
}

SScheduleWebRelayItem CRightViewScheduleTabWebRelay::ShownItem(const SScheduleWebRelayItem& unchanged)
{
    const SSlotIds ids = SlotIds(webrelay::EventRelay(unchanged.nEvent), webrelay::EventSlot(unchanged.nEvent));
    // Starting from the unchanged item keeps its action when no radio is checked and keeps its
    // pulse when the edit holds no number.
    SScheduleWebRelayItem shown = unchanged;
    shown.bActive = IsDlgButtonChecked(ids.idActive) == plat::BST_CHECKED ? 1 : 0;
    shown.dtTime = plat::FromTimeOfDay(static_cast<QTimeEdit*>(GetDlgItem(ids.idTime))->time());
    for (int nAction = 0; nAction <= 2; ++nAction)
        if (IsDlgButtonChecked(ids.idOn + nAction) == plat::BST_CHECKED)
            shown.nAction = nAction;
    // Unlike ReadPulse, no limits are applied and no message is shown, so checking for changes
    // never alters the screen.
    static_cast<CFloatEdit*>(GetDlgItem(ids.idPulseEdit))->GetValue(shown.fPulse);
    return shown;
}

bool CRightViewScheduleTabWebRelay::IsSlotChanged(const Elements::SScheduleWebRelayData& schedule, int nEvent)
{
    // Controls still showing another schedule hold no edit of this one.
    if (m_dwLoaded != schedule.dwID)
        return false;
    const SScheduleWebRelayItem unchanged = ShownWhenUnchanged(schedule, nEvent);
    return webrelay::SlotChanged(unchanged, ShownItem(unchanged));
}

bool CRightViewScheduleTabWebRelay::IsViewDirty()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SScheduleWebRelayData* pSchedule = pDoc ? pDoc->GetScheduleWebRelayData(ShownElement()) : nullptr;
    if (!pSchedule)
        return false;
    // Dirty as soon as any of the day's twelve slots differs from what its record item or default
    // would show.
    for (int nEvent : DayEvents(DayIndex()))
        if (IsSlotChanged(*pSchedule, nEvent))
            return true;
    return false;
}

std::vector<int> CRightViewScheduleTabWebRelay::SendableEvents(const Elements::SScheduleWebRelayData& schedule,
                                                               int nRelay)
{
    std::vector<int> events;
    for (int k = 0; k < SLOTS; ++k) {
        // A slot with no stored item whose controls still match the defaults is skipped.
        const int nEvent = webrelay::EventIndex(nRelay, DayIndex(), k);
        // A slot neither read from the module nor changed shows defaults
        // nobody set: sent, they would replace what the module holds.
        if (schedule.FindItem(nEvent) || IsSlotChanged(schedule, nEvent))
            events.push_back(nEvent);
    }
    return events;
}

void CRightViewScheduleTabWebRelay::TellNothingRead(bool bCopy)
{
    plat::MessageBox(this,
                     plat::Format(u"Nothing was %s: the schedules of this day have not been read from the relay yet.",
                                  bCopy ? u"copied" : u"sent"),
                     QString(), plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void CRightViewScheduleTabWebRelay::ShowEvent(const SScheduleWebRelayItem& item)
{
    // Items with an index outside the event table are ignored.
    if (!IsEventIndex(item.nEvent))
        return;
    const SSlotIds ids = SlotIds(webrelay::EventRelay(item.nEvent), webrelay::EventSlot(item.nEvent));
    CheckDlgButton(ids.idActive, item.bActive ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    const QTime time = plat::TimeOfDay(item.dtTime);
    // An invalid time leaves the previous time, and an action outside 0 to 2 leaves the radios as
    // they were.
    if (time.isValid())
        static_cast<QTimeEdit*>(GetDlgItem(ids.idTime))->setTime(time);
    if (item.nAction >= 0 && item.nAction <= 2)
        CheckRadioButton(ids.idOn, ids.idPulse, ids.idOn + item.nAction);
    SetDlgItemText(ids.idPulseEdit, webrelay::PulseText(item.fPulse));
    // Reruns the update handlers so the slot's controls follow its active box.
    UpdateDialogControls();
}

void CRightViewScheduleTabWebRelay::ReadEvent(int nRelay, int nSlot, SScheduleWebRelayItem& item)
{
    const SSlotIds ids = SlotIds(nRelay, nSlot);
    // The event index is built from the shown day, so GetDayItems always yields that day's events.
    item.nEvent = webrelay::EventIndex(nRelay, DayIndex(), nSlot);
    item.bActive = IsDlgButtonChecked(ids.idActive) == plat::BST_CHECKED ? 1 : 0;
    item.dtTime = plat::FromTimeOfDay(static_cast<QTimeEdit*>(GetDlgItem(ids.idTime))->time());
    // When no radio is checked, nAction keeps the value the item came in with.
    for (int nAction = 0; nAction <= 2; ++nAction)
        if (IsDlgButtonChecked(ids.idOn + nAction) == plat::BST_CHECKED)
            item.nAction = nAction;
    ReadPulse(ids.idPulseEdit, item);
}

void CRightViewScheduleTabWebRelay::ReadPulse(int nEditID, SScheduleWebRelayItem& item)
{
    auto* pEdit = static_cast<CFloatEdit*>(GetDlgItem(nEditID));
    // Starts from the item's pulse so that text that is not a number leaves it unchanged;
    // CheckPulse then brings the value within limits, and the edit shows the corrected value.
    float fPulse = item.fPulse;
    pEdit->GetValue(fPulse);
    const webrelay::SPulseCheck check = webrelay::CheckPulse(fPulse);
    if (!check.strMessage.isEmpty())
        plat::MessageBox(this, check.strMessage, QString(), plat::MB_OK);
    item.fPulse = check.fPulse;
    pEdit->setText(webrelay::PulseText(check.fPulse));
}

int CRightViewScheduleTabWebRelay::SendEvent(const SScheduleWebRelayItem& item)
{
    // Offline, nothing goes out and 0 is returned, which callers record as refused.
    if (g_bWorkOffline)
        return 0;
    auto pEvent = std::make_unique<SWebRelayEvent>();
    pEvent->nEvent = item.nEvent;
    pEvent->bActive = item.bActive != 0;
    pEvent->nAction = item.nAction;
    pEvent->fPulseDuration = item.fPulse;
    plat::SYSTEMTIME today;
    plat::GetLocalTime(today);
    // The module's time value is built by EventSetupTime from today's local date and the item's
    // time of day.
    pEvent->nTime = webrelay::EventSetupTime(today, item.dtTime);
    std::unique_ptr<SPovYilValue> pData = std::move(pEvent);
    return CProxy::Get().SendCommand(CMD_WEBRELAY_EVENT_SETUP, ShownElement(), GetSafeHwnd(), pData);
}

void CRightViewScheduleTabWebRelay::OnSendRelaySchedules(int nRelay)
{
    if (g_bWorkOffline) {
        plat::MessageBox(this, QStringLiteral("Cannot send schedules when working offline"), QString(),
                         plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return;
    }
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const uint32_t dwSchedule = ShownElement();
    const Elements::SWebRelayData* pRelay = pDoc ? pDoc->GetWebRelayData(pDoc->GetParentID(dwSchedule)) : nullptr;
    // The relay is the schedule's parent; sending needs it to be established.
    if (!pRelay || !pRelay->IsEstablished()) {
        plat::MessageBox(this, QStringLiteral("Unable to send schedule when not connected."), QString(), plat::MB_OK);
        return;
    }
    Elements::SScheduleWebRelayData* pSchedule = pDoc->GetScheduleWebRelayData(dwSchedule);
    if (!pSchedule)
        return;
    const std::vector<int> events = SendableEvents(*pSchedule, nRelay);
    if (events.empty()) {
        TellNothingRead(false);
        return;
    }
    // Each send starts a new report.
    m_sendReport = webrelay::CSendReport();
    for (int nEvent : events) {
        SScheduleWebRelayItem item = ShownWhenUnchanged(*pSchedule, nEvent);
        ReadEvent(nRelay, webrelay::EventSlot(nEvent), item);
        // The record now holds what the controls show, which the module has
        // only once it confirmed the setup.
        pSchedule->StoreItem(item);
        // The unsent mark makes reads skip this event until OnCmdEventSetup gets a done answer for
        // it; an event whose send is refused at once is not added to m_storedSends.
        pSchedule->unsentEvents.insert(nEvent);
        if (const int nSequence = SendEvent(item)) {
            m_sendReport.Accepted(nSequence, nEvent);
            // Records which schedule and event the sequence belongs to, so the answer can clear
            // the right unsent mark.
            m_storedSends[nSequence] = {dwSchedule, nEvent};
        } else {
            m_sendReport.Refused(nEvent);
        }
    }
    // When every send was refused, no answer is awaited and the batch can be reported at once;
    // otherwise OnCmdEventSetup completes it.
    ReportWhenComplete(m_sendReport, false);
}

void CRightViewScheduleTabWebRelay::OnCopyRelaySchedules(int nRelay)
{
    if (!ConfirmCopyToDays(this, *this, CopyBoxID(nRelay, 0), m_nDayID))
        return;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SScheduleWebRelayData* pSchedule = pDoc ? pDoc->GetScheduleWebRelayData(ShownElement()) : nullptr;
    // Copies use the same rule as sends, so defaults nobody set are not copied either.
    const std::vector<int> events = pSchedule ? SendableEvents(*pSchedule, nRelay) : std::vector<int>();
    if (events.empty()) {
        TellNothingRead(true);
        return;
    }
    m_copyReport = webrelay::CSendReport();
    // The box for the page's own day is disabled by ResetCopyDays, so only other days can be
    // targets.
    for (int d = 0; d < 7; ++d)
        if (IsDlgButtonChecked(CopyBoxID(nRelay, d)) == plat::BST_CHECKED)
            CopyRelayToDay(webrelay::DayIdFromDayIndex(d), events);
    ReportWhenComplete(m_copyReport, true);
}

void CRightViewScheduleTabWebRelay::CopyRelayToDay(int nDayID, const std::vector<int>& events)
{
    // Nothing is stored: the target day's page reads the copied slots from the module.
    for (int nEvent : events) {
        const int nRelay = webrelay::EventRelay(nEvent), nSlot = webrelay::EventSlot(nEvent);
        SScheduleWebRelayItem item;
        ReadEvent(nRelay, nSlot, item);
        // Relay and slot stay the same and only the day changes: relay 1 slot 3 copied to day
        // index 4 becomes EventIndex(1, 4, 3).
        item.nEvent = webrelay::EventIndex(nRelay, webrelay::DayIndexFromDayId(nDayID), nSlot);
        if (const int nSequence = SendEvent(item))
            m_copyReport.Accepted(nSequence, item.nEvent);
        else
            m_copyReport.Refused(item.nEvent);
    }
}

plat::LRESULT CRightViewScheduleTabWebRelay::OnCmdEvent(plat::WPARAM wParam)
{
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    const auto* pEvent = pRequest ? dynamic_cast<const SWebRelayEvent*>(pRequest->pData.get()) : nullptr;
    if (!pEvent)
        return 0;
    // The pending read is cleared whatever the result, so a failed read can be asked again on the
    // next refresh.
    m_reads.erase({pRequest->dwID, pEvent->nEvent});
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SScheduleWebRelayData* pSchedule = pDoc ? pDoc->GetScheduleWebRelayData(pRequest->dwID) : nullptr;
    if (pRequest->nResult != CMD_RESULT_DONE || !pSchedule || !IsEventIndex(pEvent->nEvent))
        return 0;
    // A read is no confirmation: a change applied and not yet confirmed by
    // the module, or one the user is typing, is never replaced by it.
    if (pSchedule->unsentEvents.count(pEvent->nEvent))
        return 0;
    // The answer goes to the screen only when the view, the loaded schedule and the day all match
    // it; otherwise it is only stored.
    const bool bShown = ShownElement() == pRequest->dwID && m_dwLoaded == pRequest->dwID &&
                        webrelay::EventDayIndex(pEvent->nEvent) == DayIndex();
    if (bShown && IsSlotChanged(*pSchedule, pEvent->nEvent))
        return 0;
    // Fields not carried by the reply keep the initial values of SScheduleWebRelayItem.
    SScheduleWebRelayItem item;
    item.nEvent = pEvent->nEvent;
    item.bActive = pEvent->bActive ? 1 : 0;
    item.nAction = pEvent->nAction;
    item.fPulse = pEvent->fPulseDuration;
    item.dtTime = webrelay::EventTimeFromSeconds(pEvent->nTime);
    pSchedule->StoreItem(item);
    if (bShown)
        ShowEvent(item);
    return 0;
}

plat::LRESULT CRightViewScheduleTabWebRelay::OnCmdEventSetup(plat::WPARAM wParam)
{
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    if (!pRequest)
        return 0;
    const bool bDone = pRequest->nResult == CMD_RESULT_DONE;
    // Only sends from OnSendRelaySchedules are tracked here; copies store nothing, and a failed
    // answer leaves the unsent mark in place.
    if (auto it = m_storedSends.find(pRequest->nSequence); it != m_storedSends.end()) {
        CJovDoc* pDoc = CJovDoc::GetDoc();
        Elements::SScheduleWebRelayData* pSchedule = pDoc ? pDoc->GetScheduleWebRelayData(it->second.first) : nullptr;
        if (bDone && pSchedule)
            pSchedule->unsentEvents.erase(it->second.second);
        m_storedSends.erase(it);
    }
    // The sequence number is checked against the send report first and then against the copy
    // report.
    if (m_sendReport.Answered(pRequest->nSequence, bDone))
        ReportWhenComplete(m_sendReport, false);
    else if (m_copyReport.Answered(pRequest->nSequence, bDone))
        ReportWhenComplete(m_copyReport, true);
    return 0;
}

void CRightViewScheduleTabWebRelay::ReportWhenComplete(webrelay::CSendReport& report, bool bCopy)
{
    if (!report.IsComplete())
        return;
    // The outcome is taken before the report is emptied, and the report is emptied before the box
    // appears, so the next batch starts fresh.
    const bool bDone = report.AllDone();
    const QString strText = bCopy ? report.Text(QStringLiteral("Schedules copied successfully."),
                                                QStringLiteral("Not every schedule was copied."))
                                  : report.Text(QStringLiteral("Schedules sent successfully."),
                                                QStringLiteral("Not every schedule was sent."));
    report = webrelay::CSendReport();
    // Only a fully successful copy gets the "Success" caption and information icon; any failure
    // shows a warning icon.
    if (bCopy && bDone)
        plat::MessageBox(this, strText, QStringLiteral("Success"), plat::MB_OK | plat::MB_ICONINFORMATION);
    else
        plat::MessageBox(this, strText, QString(), bDone ? plat::MB_OK : plat::MB_OK | plat::MB_ICONWARNING);
}
