/*
 * Shows a list of special or calendar events, chosen by two radio buttons, beside a name bar and
 * four editor children, of which one is visible at a time. The visible editor is the start-now or
 * the regular editor of the selected kind, picked by whether row 0 or no row is selected.
 * Selecting a row shows the stored event and sends its definition, settings and status reads.
 * Their sequence numbers are kept in m_pendingEvents, so IsCommandForView claims the replies and
 * OnCommandComplete ties each one back to its event. Replies rename list rows or recolour one row,
 * CMD_RAS replies mark the running event, and every reply also reaches each editor and the base
 * class.
 */
#include "ippages/plans/CRightViewPOVYILEvent.h"

#include <QFont>
#include <QListWidget>
#include <QSignalBlocker>

#include "comm/PovYilCommand.h"
#include "ippages/plans/CRightViewPOVYILEventChild.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/SPovYilData.h"
#include "model/SPovYilEventData.h"
#include "platform/CJovSettings.h"
#include "platform/DlgItem.h"
#include "platform/UiLayout.h"
#include "platform/Wtoi.h"
#include "uicore/CColorListBox.h"
#include "uicore/PageHelp.h"

using namespace plat::ui;
using Child = CRightViewPOVYILEventChild;

namespace {

// List rows are drawn on white, and the selected row has this light blue-violet background.
constexpr plat::COLORREF kListBackground = plat::RGB(255, 255, 255);
constexpr plat::COLORREF kListSelected = plat::RGB(213, 214, 255);

// Takes the commands numbered from CMD_RMCA_E to CMD_RMCA_S as calendar reads. OnCommandComplete
// treats the rest of its CMD_RMCA_E..CMD_RMSP_S range as special reads.
bool IsCalendarCommand(int nCmd)
{
    return nCmd >= CMD_RMCA_E && nCmd <= CMD_RMCA_S;
}

} // namespace

CRightViewPOVYILEvent::CRightViewPOVYILEvent(QWidget* pParent) : CRightViewPOVYIL(IDD, pParent)
{
    // Each template id appears once, which Editor() relies on when it returns the first match.
    m_editors = {new Child(*this, Child::IDD_SPECIAL_NOW, nullptr), new Child(*this, Child::IDD_SPECIAL, nullptr),
                 new Child(*this, Child::IDD_CALENDAR_NOW, nullptr), new Child(*this, Child::IDD_CALENDAR, nullptr)};
    // The name edit holds at most NAME_LENGTH characters and is sized two characters wider.
    std::vector<Node> right{
        plat::ui::Box(IDC_NAME_FRAME, QString(),
                      plat::ui::Box(IDC_NAME_AREA, QString(),
                                    Row{Label(IDC_NAME_CAPTION, QStringLiteral("Event Name")),
                                        Edit(IDC_NAME).Limit(NAME_LENGTH).Chars(NAME_LENGTH + 2),
                                        Label(IDC_NAME_HINT, QStringLiteral("24 characters max")), Stretch(),
                                        Button(IDC_APPLY, QStringLiteral("Apply")),
                                        Button(IDC_RESET, QStringLiteral("Reset"))}))};
    // All four editors are laid out in the same place; ShowEditor leaves only one of them visible.
    for (Child* pEditor : m_editors)
        right.push_back(Place(pEditor));
    right.push_back(Stretch());
    // The list is a CColorListBox so that each row can carry its event's colour. EventList() casts
    // to that type.
    BuildPage(Row{Column{Radio(IDC_SPECIAL, QStringLiteral("Special Event")),
                         Radio(IDC_CALENDAR, QStringLiteral("Calendar Event")),
                         Custom(IDC_LIST, [](QWidget* p) { return new CColorListBox(p); }).Width(190).Height(300)},
                  Column(right).Factor(1)});

    SetBandColor(IDC_NAME_FRAME, PovYilPalette::White);
    SetBandFrame(IDC_NAME_FRAME, PovYilPalette::Frame, 2);
    QFont font = GetDlgItem(IDC_NAME_CAPTION)->font();
    font.setBold(true);
    GetDlgItem(IDC_NAME_CAPTION)->setFont(font);
    SetLabelColors(IDC_NAME_CAPTION, PovYilPalette::Title, PovYilPalette::White);

    // The editors are set up only after BuildPage has placed them in the page.
    for (Child* pEditor : m_editors)
        pEditor->InitializeControls();
    // Special is the starting kind. With no row selected yet, GetEditor picks the special
    // start-now editor.
    CheckDlgButton(IDC_SPECIAL, plat::BST_CHECKED);
    ShowEditor();

    // Both radio buttons share one handler, which receives the clicked id.
    Controls()
        .OnClicked({IDC_SPECIAL, IDC_CALENDAR}, [this](int nID) { OnEventKind(nID); })
        .OnSelChange(IDC_LIST, [this] { OnSelectEvent(); })
        .OnClicked(IDC_APPLY, [this] { OnApply(); })
        .OnClicked(IDC_RESET, [this] { OnReset(); });
}

const SHelpPage* CRightViewPOVYILEvent::GetHelpPage() const
{
    return &kHelpEvents;
}

CColorListBox* CRightViewPOVYILEvent::EventList() const
{
    return static_cast<CColorListBox*>(GetDlgItem(IDC_LIST));
}

bool CRightViewPOVYILEvent::IsSpecial() const
{
    return IsDlgButtonChecked(IDC_SPECIAL) == plat::BST_CHECKED;
}

int CRightViewPOVYILEvent::GetSelectedEvent() const
{
    return EventList()->currentRow();
}

// Returns nullptr for a template not in m_editors. GetEditor's callers dereference the result
// unchecked, so every template GetEditor can ask for must be present.
Child* CRightViewPOVYILEvent::Editor(int nTemplate) const
{
    for (Child* pEditor : m_editors)
        if (pEditor->GetTemplate() == nTemplate)
            return pEditor;
    return nullptr;
}

Child* CRightViewPOVYILEvent::GetEditor() const
{
    // Row 0 and no selection (-1) both count as start-now. For example, special with row 0 picks
    // IDD_SPECIAL_NOW, and calendar with row 3 picks IDD_CALENDAR.
    const bool bStartNow = GetSelectedEvent() <= 0;
    if (IsSpecial())
        return Editor(bStartNow ? Child::IDD_SPECIAL_NOW : Child::IDD_SPECIAL);
    return Editor(bStartNow ? Child::IDD_CALENDAR_NOW : Child::IDD_CALENDAR);
}

void CRightViewPOVYILEvent::ShowEditor()
{
    Child* pShown = GetEditor();
    // Every editor except the chosen one is hidden.
    for (Child* pEditor : m_editors)
        pEditor->setVisible(pEditor == pShown);
}

bool CRightViewPOVYILEvent::AcceptName()
{
    return AcceptDeviceText(IDC_NAME, true);
}

bool CRightViewPOVYILEvent::MayRead() const
{
    // Reads while the thermostat is away or the page hidden only count as failures.
    return IsLoggedIn() && IsShown();
}

// Resets the editors, the kind and the list, and forgets the pending sequence numbers, so late
// replies are no longer claimed through m_pendingEvents.
void CRightViewPOVYILEvent::ClearView()
{
    for (Child* pEditor : m_editors)
        pEditor->ClearView();
    CheckRadioButton(IDC_SPECIAL, IDC_CALENDAR, IDC_SPECIAL);
    {
        const QSignalBlocker block(EventList());
        // Blocked so that emptying the list does not run OnSelectEvent.
        EventList()->clear();
    }
    m_pendingEvents.clear();
    ShowEditor();
}

void CRightViewPOVYILEvent::UpdateView(bool bFull)
{
    CRightViewPOVYIL::UpdateView(bFull);
    for (Child* pEditor : m_editors)
        pEditor->UpdateView();
    if (g_bWorkOffline)
        return;
    // A refresh while the page is shown keeps the user's place in the list
    // and what they are typing; only a page shown afresh (its list emptied)
    // starts at the special events' first entry.
    if (EventList()->count() > 0) {
        FillSpecialList();
        FillCalendarList();
        // The visible editor shows the still-selected event again from the refreshed data.
        if (const int nEvent = GetSelectedEvent(); nEvent >= 0)
            GetEditor()->ShowEvent(nEvent);
        return;
    }
    // Fresh path: special is chosen, its list is filled, and row 0 is selected with signals
    // blocked. OnSelectEvent then runs once explicitly, so row 0's reads are sent once.
    CheckRadioButton(IDC_SPECIAL, IDC_CALENDAR, IDC_SPECIAL);
    FillSpecialList();
    {
        const QSignalBlocker block(EventList());
        EventList()->setCurrentRow(0);
    }
    OnSelectEvent();
}

void CRightViewPOVYILEvent::StartRefresh()
{
    // Nothing is requested without an agent or before login.
    if (CPovYilAgent* pAgent = GetAgent(); pAgent && IsLoggedIn())
        pAgent->Read<CMD_RDS>(dwID);
}

void CRightViewPOVYILEvent::OnDataValid(uint32_t)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Before login, or while the document holds no event data for this element, nothing is
    // re-read.
    if (!IsLoggedIn() || !pDoc || !pDoc->GetPovYilEventData(dwID))
        return;
    // Back after the thermostat was away, with an event (or a Start Now
    // entry) being edited: the user's place, kind and typing stay, and the
    // event is read again around them.
    if (const int nEvent = GetSelectedEvent(); nEvent >= 0 && HasUserEdits())
        IsSpecial() ? ReadSpecialEvent(nEvent) : ReadCalendarEvent(nEvent);
    else
        OnEventKind(IDC_SPECIAL);
}

// Sends one event's definition, settings and status reads, each record carrying the event number.
// Every nonzero sequence number is remembered against the event. For example, event 3 with
// sequences 41, 42 and 0 adds 41→3 and 42→3, and the 0 is not stored.
template <int DefinitionCmd, int SettingsCmd, int StatusCmd>
void CRightViewPOVYILEvent::ReadEvent(int nEvent)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    CPovYilAgent* pAgent = GetAgent();
    if (!pDoc || !pAgent || !pDoc->GetPovYilEventData(dwID) || !MayRead())
        return;
    // The definition record type comes from the command, because special and calendar definitions
    // use different records.
    auto pDefinition = std::make_unique<typename PovYilCommand<DefinitionCmd>::Record>();
    pDefinition->nEvent = nEvent;
    auto pSettings = std::make_unique<SPovYilEventSettings>();
    pSettings->nEvent = nEvent;
    auto pStatus = std::make_unique<SPovYilEventStatus>();
    pStatus->nEvent = nEvent;
    for (int nSeq : {pAgent->Read<DefinitionCmd>(dwID, pDefinition), pAgent->Read<SettingsCmd>(dwID, pSettings),
                     pAgent->Read<StatusCmd>(dwID, pStatus)})
        if (nSeq)
            m_pendingEvents[nSeq] = nEvent;
}

void CRightViewPOVYILEvent::ReadCalendarEvent(int nEvent)
{
    ReadEvent<CMD_RMCA_E, CMD_RMCA_P, CMD_RMCA_S>(nEvent);
}

void CRightViewPOVYILEvent::ReadSpecialEvent(int nEvent)
{
    ReadEvent<CMD_RMSP_E, CMD_RMSP_P, CMD_RMSP_S>(nEvent);
}

void CRightViewPOVYILEvent::OnSelectEvent()
{
    ShowEditor();
    const int nEvent = GetSelectedEvent();
    // Row 0 gets a grey name bar, and any other row or no selection gets lavender. The name edit
    // is disabled only on row 0. For example, row 0 is grey and disabled, row 2 is lavender and
    // enabled, and no selection is grey and enabled.
    const QColor& area = nEvent > 0 ? PovYilPalette::Lavender : PovYilPalette::Grey;
    SetBandColor(IDC_NAME_AREA, area);
    SetLabelColors(IDC_NAME_HINT, QColor(), area);
    EnableDlgItem(IDC_NAME, nEvent != 0);
    // Another event: what was typed for the one before is left behind, and
    // what is shown now is the stored event's, for its reads to replace.
    if (nEvent >= 0)
        GetEditor()->ShowEvent(nEvent);
    // Edits are forgotten only after the stored event is shown, so the new event starts unedited.
    ForgetUserEdits();
    if (nEvent < 0)
        return;
    if (IsSpecial())
        ReadSpecialEvent(nEvent);
    else
        ReadCalendarEvent(nEvent);
}

void CRightViewPOVYILEvent::OnEventKind(int nID)
{
    // Edits for the previous kind are dropped before the kind changes.
    ForgetUserEdits();
    CheckRadioButton(IDC_SPECIAL, IDC_CALENDAR, nID);
    ShowEditor();
    {
        const QSignalBlocker block(EventList());
        EventList()->clear();
    }
    // Only the call that matches the checked radio does anything, so calling both fills just the
    // list for the new kind.
    FillSpecialList();
    FillCalendarList();
    {
        const QSignalBlocker block(EventList());
        // Row 0 is selected silently, and OnSelectEvent is then called once by hand to show and
        // read it.
        EventList()->setCurrentRow(0);
    }
    OnSelectEvent();

    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilEventData* pEvents = pDoc ? pDoc->GetPovYilEventData(dwID) : nullptr;
    CPovYilAgent* pAgent = GetAgent();
    if (!pEvents || !pAgent || !MayRead())
        return;
    // Definitions are read for every event from 1 up, so their names fill the list. Row 0 has
    // already been read in full by OnSelectEvent. For example, with nEventCount 5 the loop reads
    // events 1 to 4.
    for (int n = 1; n < pEvents->nEventCount; ++n) {
        int nSeq = 0;
        if (nID == IDC_SPECIAL) {
            auto pDefinition = std::make_unique<Elements::SPovYilEventData::SpecialEvent>();
            pDefinition->nEvent = n;
            nSeq = pAgent->Read<CMD_RMSP_E>(dwID, pDefinition);
        } else {
            auto pDefinition = std::make_unique<Elements::SPovYilEventData::CalendarEvent>();
            pDefinition->nEvent = n;
            nSeq = pAgent->Read<CMD_RMCA_E>(dwID, pDefinition);
        }
        if (nSeq)
            m_pendingEvents[nSeq] = n;
    }
}

void CRightViewPOVYILEvent::FillCalendarList()
{
    if (!IsSpecial())
        FillList(true);
}

void CRightViewPOVYILEvent::FillSpecialList()
{
    if (IsSpecial())
        FillList(false);
}

// Updates the rows in place instead of clearing the list, so the user's selected row survives. A
// row whose text differs is replaced, a row with the same text is only recoloured, and missing
// rows are appended. A name absent from the event arrays shows as empty.
void CRightViewPOVYILEvent::FillList(bool bCalendar)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilEventData* pEvents = pDoc ? pDoc->GetPovYilEventData(dwID) : nullptr;
    if (!pEvents)
        return;
    CColorListBox* pList = EventList();
    // Blocked so that replacing rows and restoring the selection do not run OnSelectEvent.
    const QSignalBlocker block(pList);
    const int nSelected = pList->currentRow();
    pList->setUpdatesEnabled(false);
    for (int i = 0; i < pEvents->nEventCount; ++i) {
        const size_t n = size_t(i);
        const QString strName = bCalendar ? (n < pEvents->arrCalendarEvents.size() ? pEvents->arrCalendarEvents[n].strName : QString())
                                          : (n < pEvents->arrSpecialEvents.size() ? pEvents->arrSpecialEvents[n].strName : QString());
        const plat::COLORREF clr = EventColour(bCalendar, i);
        if (i < pList->count()) {
            if (pList->item(i)->text() != strName) {
                delete pList->takeItem(i);
                pList->InsertString(i, strName, clr, kListBackground, kListSelected);
            } else {
                pList->SetItemColour(i, clr);
            }
        } else {
            pList->AddString(strName, clr, kListBackground, kListSelected);
        }
    }
    // Restores the row that was current before the rows were replaced.
    pList->setCurrentRow(nSelected);
    pList->setUpdatesEnabled(true);
}

// Reads the running event from the current status text: a two-letter prefix for the shown kind,
// then the number. For example, "SE3" gives 3 while special is shown, and "CE3" gives -1 then.
int CRightViewPOVYILEvent::RunningEvent() const
{
    const Elements::SPovYilData* pStat = GetThermostat();
    const SPovYilStatus* pStatus = pStat ? pStat->GetCurrentStatus() : nullptr;
    if (!pStatus)
        return -1;
    const QString strPrefix = IsSpecial() ? QStringLiteral("SE") : QStringLiteral("CE");
    if (!pStatus->strEvent.startsWith(strPrefix))
        return -1;
    return plat::_wtoi(QStringView(pStatus->strEvent).mid(2));
}

// Picks one of three colours. Missing data, no login, no current status or an event past the
// status array all give kDisabled. The running event of this kind gives kRunning. Otherwise a
// nonzero status gives kEnabled. For example, event 2 with status 0, not running, is kDisabled.
plat::COLORREF CRightViewPOVYILEvent::EventColour(bool bCalendar, int nEvent) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilEventData* pEvents = pDoc ? pDoc->GetPovYilEventData(dwID) : nullptr;
    const Elements::SPovYilData* pStat = GetThermostat();
    if (!pEvents || !IsLoggedIn() || !pStat || !pStat->GetCurrentStatus())
        return kDisabled;
    const std::vector<SPovYilEventStatus>& statuses = bCalendar ? pEvents->arrCalendarStatus : pEvents->arrSpecialStatus;
    if (nEvent < 0 || size_t(nEvent) >= statuses.size())
        return kDisabled;
    const QString& strProgram = pStat->GetCurrentStatus()->strEvent;
    if (strProgram.startsWith(bCalendar ? u"CE" : u"SE") && plat::_wtoi(QStringView(strProgram).mid(2)) == nEvent)
        return kRunning;
    return statuses[size_t(nEvent)].nStatus ? kEnabled : kDisabled;
}

plat::COLORREF CRightViewPOVYILEvent::GetCalendarColour(int nEvent) const
{
    return EventColour(true, nEvent);
}

plat::COLORREF CRightViewPOVYILEvent::GetSpecialColour(int nEvent) const
{
    return EventColour(false, nEvent);
}

void CRightViewPOVYILEvent::MarkRunningEvent()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilEventData* pEvents = pDoc ? pDoc->GetPovYilEventData(dwID) : nullptr;
    if (EventList()->count() == 0 || !IsLoggedIn() || !pEvents)
        return;
    const int nEvent = RunningEvent();
    // Only a number inside the event count is marked; this recolours that one row and leaves the
    // others as they are.
    if (nEvent >= 0 && nEvent < pEvents->nEventCount)
        EventList()->SetItemColour(nEvent, kRunning);
}

void CRightViewPOVYILEvent::OnApply()
{
    const int nEvent = GetSelectedEvent();
    if (nEvent < 0)
        return;
    // The shown editor applies the event. Row 0 goes through a start-now editor.
    GetEditor()->ApplyEvent(nEvent);
    // The status read goes to the thermostat id, not dwID. Its reply calls MarkRunningEvent in
    // OnCommandComplete.
    if (CPovYilAgent* pAgent = GetAgent(); pAgent && MayRead())
        pAgent->Read<CMD_RAS>(GetThermostatId());
}

void CRightViewPOVYILEvent::OnReset()
{
    const int nEvent = GetSelectedEvent();
    if (nEvent < 0)
        return;
    GetEditor()->ResetEvent(nEvent);
    if (CPovYilAgent* pAgent = GetAgent(); pAgent && MayRead())
        pAgent->Read<CMD_RAS>(GetThermostatId());
}

bool CRightViewPOVYILEvent::IsCommandForView(uint32_t dwElementID, const SCommandResult* pResult) const
{
    // Replies to this page's event reads are claimed by their sequence number, even when the base
    // class would not take them.
    return (pResult && m_pendingEvents.count(pResult->nSeq)) || CRightViewPOVYIL::IsCommandForView(dwElementID, pResult);
}

void CRightViewPOVYILEvent::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    // Each editor sees every reply, including a null one, before this page handles it.
    for (Child* pEditor : m_editors)
        pEditor->OnCommandComplete(dwElementID, pResult);
    if (!pResult) {
        CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
        return;
    }
    // A successful CMD_RAS reply for this thermostat marks the running event in the list.
    if (pResult->nCmd == CMD_RAS && pResult->nResult == 1 && dwElementID != 0 && dwElementID == GetThermostatId())
        MarkRunningEvent();

    // A pending entry is erased as soon as its reply arrives, whatever the result, so each
    // sequence number is handled once.
    const auto pending = m_pendingEvents.find(pResult->nSeq);
    if (pending != m_pendingEvents.end()) {
        const int nEvent = pending->second;
        m_pendingEvents.erase(pending);
        const bool bCalendar = IsCalendarCommand(pResult->nCmd);
        // A reply for the kind that is not shown updates nothing, because the list holds the other
        // kind's rows.
        const bool bKindShown = bCalendar ? !IsSpecial() : IsSpecial();
        CJovDoc* pDoc = CJovDoc::GetDoc();
        Elements::SPovYilEventData* pEvents = pDoc ? pDoc->GetPovYilEventData(dwID) : nullptr;
        if (pResult->nCmd >= CMD_RMCA_E && pResult->nCmd <= CMD_RMSP_S && bKindShown && dwElementID == dwID
            && pResult->nResult == 1 && pEvents) {
            // The editor is refreshed only if the replied event is still the selected one.
            if (nEvent == GetSelectedEvent())
                GetEditor()->ShowEvent(nEvent);
            // A definition names the event; whether it is enabled only its
            // status says (the definition's second flag tells whether its end
            // or duration is given).
            if (pResult->nCmd == CMD_RMCA_E || pResult->nCmd == CMD_RMSP_E) {
                // A definition reply can rename any row, so the whole list is reconciled.
                FillList(bCalendar);
            } else if (pResult->nCmd == CMD_RMCA_S || pResult->nCmd == CMD_RMSP_S) {
                // A status reply recolours only its own row. A settings reply only refreshes the
                // editor.
                EventList()->SetItemColour(nEvent, EventColour(bCalendar, nEvent));
            }
        }
    }
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}
