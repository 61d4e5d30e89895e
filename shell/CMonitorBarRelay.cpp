/*
 * Fills the "Relays" table with two kinds of rows, relay modules and web relays, each keyed by its
 * document element id. A row's kind is decided by which document lookup succeeds for that id. The
 * list control turns each element's cached status into cell text, a status image and a sort order,
 * showing a value only when its bit in the status's valid mask is set. The bar sends commands
 * through the proxy, and the command handlers write each reply into that status, set its valid
 * bits and redraw the row. Poll requests are entered in m_pollRounds and marked answered by their
 * replies, so a timer tick skips a row whose last poll is still out.
 */
#include "shell/CMonitorBarRelay.h"

#include <limits>

#include "comm/CProxy.h"
#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "comm/WebRelayValues.h"
#include "dialogs/DeviceClock.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SControllerRelayData.h"
#include "model/SWebRelayData.h"
#include "model/TimeTexts.h"
#include "platform/CJovSettings.h"
#include "platform/MessageMap.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"
#include "res/StringIds.h"
#include "shell/CMainFrame.h"
#include "uicore/WindowMessages.h"

namespace {

// Valid-mask bits of the live status of both kinds of relay.
constexpr int32_t kOnlineKnown = 0x01;       // relay module
// kDiagnosticsRead shares bit 0x01 with kOnlineKnown without clashing, because a module's mask and
// a web relay's mask live in different status records, SControllerRelayStatus and SWebRelayStatus.
constexpr int32_t kDiagnosticsRead = 0x01;   // web relay
constexpr int32_t kStatusKnown = 0x02;
constexpr int32_t kScheduler = 0x08;
constexpr int32_t kClockOffset = 0x10;
constexpr int32_t kInput1 = 0x20;
constexpr int32_t kInput2 = 0x40;
constexpr int32_t kRelay1 = 0x80;
constexpr int32_t kNextSchedule = 0x800;
constexpr int32_t kLastQuery = 0x1000;
// One relay-state bit per module relay, starting at kRelay1: relay n (counted from 0) is kRelay1
// << n, so relay 0 is 0x80 and relay 3 is 0x400.
constexpr int32_t kModuleRelays = 0x80 | 0x100 | 0x200 | 0x400;
// Every bit one web-relay state reply fills in; the reply handler sets all of them together and
// then drops kClockOffset again when the reported time is unusable.
constexpr int32_t kWebRelayState = kClockOffset | kInput1 | kInput2 | 0x80 | 0x100 | kLastQuery;

// The relay's supply is good from 4.5 to 5.5 volts.
bool VoltageValid(float fVolts)
{
    // Both limits count as valid, so 4.5 and 5.5 give true, while 4.4 gives false and turns an
    // established web relay's image red.
    return fVolts >= 4.5f && fVolts <= 5.5f;
}

CJovDoc* Doc()
{
    return CJovDoc::GetDoc();
}

// Both lookups give null when there is no document and when the id is not an element of that kind;
// callers rely on this to tell a module row from a web relay row.
Elements::SControllerRelayData* Module(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    return pDoc ? pDoc->GetControllerRelayData(dwID) : nullptr;
}

Elements::SWebRelayData* WebRelay(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    return pDoc ? pDoc->GetWebRelayData(dwID) : nullptr;
}

// The name a state is shown by: the first name for 0, the second for 1.
QString StateName(int32_t nState, const QString& strFirst, const QString& strSecond)
{
    // Any other value, such as the -1 written when a web relay disconnects, shows as "Invalid".
    switch (nState) {
    case 0: return strFirst;
    case 1: return strSecond;
    default: return QStringLiteral("Invalid");
    }
}

QString ModuleRelayText(const Elements::SControllerRelayData& module, int nRelay)
{
    // State names are stored two per relay. For nRelay 1 the valid bit is kRelay1 << 1 = 0x100,
    // and names 2 and 3 stand for states 0 and 1.
    if (!(module.status.nValidMask & (kRelay1 << nRelay)))
        return {};
    return StateName(module.status.nRelayStates[nRelay], module.strStateNames[2 * nRelay],
                     module.strStateNames[2 * nRelay + 1]);
}

QString WebRelayText(const Elements::SWebRelayData& relay, int nKey)
{
    const Elements::SWebRelayStatus& st = relay.status;
    switch (nKey) {
    case IDS_COL_RELAY_INPUT1:
        return (st.nValidMask & kInput1)
                   ? StateName(st.nInput1State, relay.Input1OnStateName, relay.Input1OffStateName) : QString();
    case IDS_COL_RELAY_INPUT2:
        return (st.nValidMask & kInput2)
                   ? StateName(st.nInput2State, relay.Input2OnStateName, relay.Input2OffStateName) : QString();
    case IDS_COL_RELAY_RELAY1:
        return (st.nValidMask & 0x80)
                   ? StateName(st.nRelay1State, relay.Relay1OnStateName, relay.Relay1OffStateName) : QString();
    case IDS_COL_RELAY_RELAY2:
        return (st.nValidMask & 0x100)
                   ? StateName(st.nRelay2State, relay.Relay2OnStateName, relay.Relay2OffStateName) : QString();
    case IDS_COL_RELAY_SYSTEM_CLOCK:
        // The shown time is the relay's expected local time plus the offset from its last state
        // reply; because the clock timer redraws this column every second, the cell keeps running
        // between polls.
        return (st.nValidMask & kClockOffset) ? FormatLocaleDateTime(GetWebRelayLocalTime(&relay) + st.nClockOffset)
                                              : QString();
    case IDS_COL_RELAY_LAST_QUERY:
        return (st.nValidMask & kLastQuery) ? FormatLocaleDateTime(st.tLastQuery) : QString();
    default: return {};
    }
}

QString ModuleText(const Elements::SControllerRelayData& module, int nKey)
{
    const Elements::SControllerRelayStatus& st = module.status;
    switch (nKey) {
    case IDS_COL_RELAY_RELAY1: return ModuleRelayText(module, 0);
    case IDS_COL_RELAY_RELAY2: return ModuleRelayText(module, 1);
    case IDS_COL_RELAY_SYSTEM_CLOCK:
        // The offset is added to this machine's current time, so a module whose offset is 5 shows
        // a clock five seconds ahead, advancing with each one-second redraw.
        return (st.nValidMask & kClockOffset) ? FormatLocaleDateTime(plat::Now() + st.nClockOffset) : QString();
    case IDS_COL_RELAY_LAST_QUERY:
        return (st.nValidMask & kLastQuery) ? FormatLocaleDateTime(st.tLastQuery) : QString();
    default: return {};
    }
}

// A relay's clock is a 32-bit count of seconds: 0 is a page without a time,
// and a read that ran past the count's end is no time either.
bool IsRelayTime(std::int64_t nTime)
{
    // The comparison is strict at both ends, so 0 and the 32-bit maximum itself are both rejected,
    // as is any negative time.
    return nTime > 0 && nTime < std::numeric_limits<std::int32_t>::max();
}

template<class T>
int Compare(T a, T b)
{
    // Only operator< is used, so any type with that operator works; equal values give 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// ---------------------------------------------------------------- the list

void CMonitorBarRelayListCtrl::InsertColumns()
{
    // This list sets the on-screen column order; the same keys are what GetItemText and
    // OnCompareItems switch on.
    for (unsigned nKey : {IDS_COL_RELAY_NAME, IDS_COL_RELAY_LOCATION, IDS_COL_RELAY_INPUT1, IDS_COL_RELAY_INPUT2,
                          IDS_COL_RELAY_RELAY1, IDS_COL_RELAY_RELAY2, IDS_COL_RELAY_SYSTEM_CLOCK,
                          IDS_COL_RELAY_LAST_QUERY})
        InsertColumn(nKey);
}

QString CMonitorBarRelayListCtrl::GetItemText(std::uintptr_t nData, int nKey) const
{
    CJovDoc* pDoc = Doc();
    const auto dwID = static_cast<uint32_t>(nData);
    if (!pDoc)
        return {};
    // The name column is filled the same way for both kinds of row.
    if (nKey == static_cast<int>(IDS_COL_RELAY_NAME))
        return pDoc->GetElementName(dwID);
    // Web relays are checked first; only they have a location, taken from their parent element's
    // name.
    if (const Elements::SWebRelayData* pRelay = WebRelay(dwID))
        return nKey == static_cast<int>(IDS_COL_RELAY_LOCATION) ? pDoc->GetParentName(dwID) : WebRelayText(*pRelay, nKey);
    // Module rows have no input or location values, so ModuleText leaves those cells empty.
    if (const Elements::SControllerRelayData* pModule = Module(dwID))
        return ModuleText(*pModule, nKey);
    return {};
}

int CMonitorBarRelayListCtrl::GetItemImage(std::uintptr_t nData) const
{
    const auto dwID = static_cast<uint32_t>(nData);
    if (const Elements::SControllerRelayData* pModule = Module(dwID)) {
        // A module stays grey until its first RDM reply or failed RDM sets kOnlineKnown, then
        // turns green or red by bOnline.
        if (!(pModule->status.nValidMask & kOnlineKnown))
            return IMAGE_GREY;
        return pModule->status.bOnline ? IMAGE_GREEN : IMAGE_RED;
    }
    const Elements::SWebRelayData* pRelay = WebRelay(dwID);
    if (!pRelay)
        return IMAGE_GREY;
    // Disconnected is red, pending is yellow, and unknown statuses are grey.
    switch (pRelay->status.nConnectionStatus) {
    case IDS_CONN_DISCONNECTED: return IMAGE_RED;
    case IDS_CONN_PENDING: return IMAGE_YELLOW;
    case IDS_CONN_ESTABLISHED:
        // An established web relay is blue until its diagnostics reply has been read; after that,
        // the supply voltage decides green or red.
        if (!(pRelay->status.nValidMask & kDiagnosticsRead))
            return IMAGE_BLUE;
        return pRelay->status.bVoltageValid ? IMAGE_GREEN : IMAGE_RED;
    default: return IMAGE_GREY;
    }
}

int CMonitorBarRelayListCtrl::OnCompareItems(std::uintptr_t nData1, std::uintptr_t nData2, int nColumn) const
{
    const auto dw1 = static_cast<uint32_t>(nData1);
    const auto dw2 = static_cast<uint32_t>(nData2);
    const int nKey = GetColumnKey(nColumn);
    const Elements::SControllerRelayData* m1 = Module(dw1);
    const Elements::SControllerRelayData* m2 = Module(dw2);
    const Elements::SWebRelayData* w1 = WebRelay(dw1);
    const Elements::SWebRelayData* w2 = WebRelay(dw2);
    // Rows of different kinds compare equal.
    if (!((m1 && m2) || (w1 && w2)))
        return 0;
    CJovDoc* pDoc = Doc();
    // Compares the shown text without regard to case, so relay and input columns sort by state
    // names rather than by raw states.
    auto byText = [&] { return GetItemText(nData1, nKey).compare(GetItemText(nData2, nKey), Qt::CaseInsensitive); };
    switch (nKey) {
    case IDS_COL_RELAY_NAME:
    case IDS_COL_RELAY_INPUT1:
    case IDS_COL_RELAY_INPUT2:
    case IDS_COL_RELAY_RELAY1:
    case IDS_COL_RELAY_RELAY2: return byText();
    case IDS_COL_RELAY_LOCATION:
        // Only web relays have a location; two module rows compare equal here.
        return w1 ? pDoc->GetParentName(dw1).compare(pDoc->GetParentName(dw2), Qt::CaseInsensitive) : 0;
    case IDS_COL_RELAY_SYSTEM_CLOCK:
        // The arguments go second before first, which puts larger offsets first: offsets 10 and -3
        // give Compare(-3, 10) = -1, so the row with 10 sorts ahead.
        return m1 ? Compare(m2->status.nClockOffset, m1->status.nClockOffset)
                  : Compare(w2->status.nClockOffset, w1->status.nClockOffset);
    case IDS_COL_RELAY_LAST_QUERY:
        // Last query sorts oldest first.
        return m1 ? Compare(m1->status.tLastQuery, m2->status.tLastQuery)
                  : Compare(w1->status.tLastQuery, w2->status.tLastQuery);
    default: return 0;
    }
}

void CMonitorBarRelayListCtrl::OnStatusImageClick(int nRow)
{
    // A negative row maps to id 0, which no lookup finds, so it takes the logging path below.
    const uint32_t dwID = nRow >= 0 ? static_cast<uint32_t>(GetItemData(nRow)) : 0;
    const Elements::SControllerRelayData* pModule = Module(dwID);
    // Only module rows get a balloon; a click on a web relay's image ends here with a log line.
    if (!pModule) {
        TraceLog(4, u"%S()  unable to get element at dwID = %#x at nIndex = %d",
                 "CMonitorBarRelayListCtrl::OnLButtonDown", dwID, nRow);
        return;
    }
    if (!(pModule->status.nValidMask & kOnlineKnown))
        ShowStatusBalloon(nRow, QStringLiteral("Unavailable"),
                          QStringLiteral("No attempt has been made to communicate with this relay yet."));
    else if (pModule->status.bOnline)
        ShowStatusBalloon(nRow, QStringLiteral("Established"), QStringLiteral("The relay is online and operational."));
    else
        ShowStatusBalloon(nRow, QStringLiteral("Unresponsive"), QStringLiteral("The relay is not responding."));
}

// ---------------------------------------------------------------- the bar

CMonitorBarRelay::CMonitorBarRelay(QWidget* pParent)
    : CMonitorBar(&m_list, QStringLiteral("Relays"), BAR_ID, pParent)
{
    OnCreate(IDC_LIST, QStringLiteral("RelayBarStatPos"), IDS_COL_RELAY_NAME);
    // This one-second timer only redraws the clock column; polling runs on TIMER_POLL, which
    // OnTimer handles separately.
    SetTimer(TIMER_CLOCK_DISPLAY, 1000);
}

bool CMonitorBarRelay::AddRelay(uint32_t dwID)
{
    // The row is appended at the end and Resort moves it to its sorted place; the call returns
    // true in every case.
    m_list.InsertItem(m_list.GetItemCount(), dwID);
    m_list.Resort();
    return true;
}

void CMonitorBarRelay::RemoveRelay(uint32_t dwID)
{
    const int nRow = FindRow(dwID);
    if (nRow < 0) {
        TraceLog(3, u"CMonitorBarRelay::RemoveRelay()  No entry found for dwID = %#x", dwID);
        return;
    }
    m_list.DeleteItem(nRow);
    // Dropping the id's entries from m_pollRounds keeps a removed relay's outstanding requests out
    // of later wait checks.
    m_pollRounds.Clear(dwID);
}

PLAT_MESSAGE_MAP(CMonitorBarRelay, CMonitorBar,
    plat::On(WMU_REFRESH_RELAY, &CMonitorBarRelay::OnRefresh),
    plat::On(CMD_WEBRELAY_DIAG, &CMonitorBarRelay::OnCmd_WebRelayDiag),
    plat::On(CMD_WEBRELAY_STATE, &CMonitorBarRelay::OnCmd_WebRelayState),
    plat::On(CMD_RDM, &CMonitorBarRelay::OnCmd_RDM),
    plat::On(CMD_RSC, &CMonitorBarRelay::OnCmd_RSC),
    plat::On(CMD_RCS, &CMonitorBarRelay::OnCmd_RCS),
    plat::On(CMD_WCS, &CMonitorBarRelay::OnCmd_WCS),
    plat::On(CMD_RNA, &CMonitorBarRelay::OnCmd_RNA),
    plat::On(CMD_REV, &CMonitorBarRelay::OnCmd_Free),
    plat::On(CMD_RVM, &CMonitorBarRelay::OnCmd_Free),
    plat::On(CMD_WVM, &CMonitorBarRelay::OnCmd_Free))

int CMonitorBarRelay::Send(int nCommand, uint32_t dwID, std::unique_ptr<SPovYilValue> pData)
{
    // A refused record stays with us and goes with pData.
    return CProxy::Get().SendCommand(nCommand, dwID, GetSafeHwnd(), pData);
}

void CMonitorBarRelay::InitializeRelay(uint32_t dwID)
{
    auto pVerbose = std::make_unique<SKazVerboseWrite>();
    // Both echo and verbose replies are switched on for the module; the WVM reply goes to
    // OnCmd_Free.
    pVerbose->bEcho = 1;
    pVerbose->bVerbose = 1;
    Send(CMD_WVM, dwID, std::move(pVerbose));
    Send(CMD_RCS, dwID, std::make_unique<SKazFlag>());
    auto pOn = std::make_unique<SKazFlag>();
    pOn->bFlag = 1;
    Send(CMD_WCS, dwID, std::move(pOn));
}

void CMonitorBarRelay::OnControllerConnected(uint32_t dwID)
{
    InitializeRelay(dwID);
    Send(CMD_RSC, dwID, std::make_unique<SControllerClock>());
    auto pOn = std::make_unique<SKazFlag>();
    pOn->bFlag = 1;
    Send(CMD_WCS, dwID, std::move(pOn));
    // The RNA reply stores the module's next scheduled event; RefreshRelay then starts the first
    // poll round.
    Send(CMD_RNA, dwID, std::make_unique<SKazTime>());
    RefreshRelay(dwID);
}

void CMonitorBarRelay::OnConnectionEstablished(uint32_t dwID)
{
    // Only logs; the row's state changes arrive through OnConnectionStatusChange.
    TraceLog(1, u"%S()  connection established at dwID = %d", "CMonitorBarRelay::OnConnectionEstablished", dwID);
}

void CMonitorBarRelay::OnConnectionStatusChange(uint32_t dwID, int nStatus)
{
    Elements::SWebRelayData* pRelay = WebRelay(dwID);
    if (!pRelay)
        return;
    TraceLog(1, u"%S()  connection status changed at dwID = %d to %d", "CMonitorBarRelay::OnConnectionStatusChange",
             dwID, nStatus);
    // kStatusKnown is set on every report, even one that repeats the current status.
    pRelay->status.nValidMask |= kStatusKnown;
    // A new connection has none of the old one's requests queued.
    if (nStatus == int(IDS_CONN_PENDING))
        m_pollRounds.Clear(dwID);
    // The row is redrawn only when the status actually changes.
    if (pRelay->status.nConnectionStatus != nStatus) {
        pRelay->status.nConnectionStatus = nStatus;
        RedrawRow(dwID);
    }
    // A pending connection first gets a diagnostics read; its reply handler calls RefreshRelay, so
    // the first state request follows a completed diagnostics reply.
    if (nStatus == int(IDS_CONN_PENDING)) {
        Send(CMD_WEBRELAY_DIAG, dwID, std::make_unique<SWebRelayDiagnostics>());
        return;
    }
    if (nStatus == int(IDS_CONN_DISCONNECTED)) {
        // The valid bits stay set, so the input and relay cells show "Invalid" until the next
        // state reply overwrites these -1 values.
        pRelay->status.nRelay1State = pRelay->status.nRelay2State = -1;
        pRelay->status.nInput1State = pRelay->status.nInput2State = -1;
        pRelay->status.bVoltageValid = 0;
        UpdateViews(dwID);
    }
}

void CMonitorBarRelay::RefreshRelay(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    // An unknown id is logged, and no command is sent.
    if (!pDoc || !pDoc->ElementExists(dwID)) {
        TraceLog(1, u"%S()  Element does not exist at dwID = %#x", "CMonitorBarRelay::RefreshRelay", dwID);
        return;
    }
    if (Module(dwID)) {
        // Both requests are entered in m_pollRounds under this id. RDM with nRelay 0 is the
        // all-relays read whose reply OnCmd_RDM decodes bit by bit.
        m_pollRounds.Add(dwID, Send(CMD_RSC, dwID, std::make_unique<SControllerClock>()));
        auto pAll = std::make_unique<SKazRelayMode>();
        pAll->nRelay = 0;
        pAll->nMode = -1;
        m_pollRounds.Add(dwID, Send(CMD_RDM, dwID, std::move(pAll)));
        return;
    }
    const Elements::SWebRelayData* pRelay = WebRelay(dwID);
    if (!pRelay)
        return;
    if (pRelay->status.nConnectionStatus == int(IDS_CONN_DISCONNECTED)) {
        // A disconnected web relay is given a reconnect instead of a query.
        CProxy::Get().ReconnectController(dwID);
        return;
    }
    // A relay that is neither disconnected nor established, such as one still pending, gets
    // nothing on this pass.
    if (pRelay->IsEstablished())
        m_pollRounds.Add(dwID, Send(CMD_WEBRELAY_STATE, dwID, std::make_unique<SWebRelayState>()));
}

void CMonitorBarRelay::PollRelay(uint32_t dwID)
{
    // A relay module's line and a web relay answer one request at a time: a
    // poll queued behind one that has not come back would only go out late,
    // and every tick would lengthen the queue of a slow or silent one.
    if (IsPollWaiting(dwID)) {
        TraceLog(1, u"%S()  not polling %#x because its last poll is still on its way", "CMonitorBarRelay::OnTimer",
                 dwID);
        return;
    }
    RefreshRelay(dwID);
}

plat::LRESULT CMonitorBarRelay::OnRefresh(plat::WPARAM wParam, plat::LPARAM lParam)
{
    const auto dwID = static_cast<uint32_t>(wParam);
    CJovDoc* pDoc = Doc();
    if (!pDoc || !pDoc->ElementExists(dwID)) {
        TraceLog(1, u"%S()  Element does not exist at dwID = %#x", "CMonitorBarRelay::OnRefresh", dwID);
        return 0;
    }
    // In offline mode, a missing element is still logged, but nothing is sent.
    if (g_bWorkOffline)
        return 0;
    RefreshRelay(dwID);
    // A nonzero lParam on a module adds scheduler-state and next-event reads; these are not
    // entered in m_pollRounds, so the poll wait never depends on them.
    if (lParam != 0 && Module(dwID)) {
        Send(CMD_RCS, dwID, std::make_unique<SKazFlag>());
        Send(CMD_RNA, dwID, std::make_unique<SKazTime>());
    }
    return 0;
}

void CMonitorBarRelay::OnTimer(plat::UINT_PTR nIDEvent)
{
    // The base class sees every timer event first.
    CMonitorBar::OnTimer(nIDEvent);
    if (nIDEvent == TIMER_CLOCK_DISPLAY) {
        // Redrawing the clock cells every second keeps the shown clocks running between polls.
        for (int nRow = 0; nRow < m_list.GetItemCount(); ++nRow)
            CMonitorBar::UpdateCell(nRow, IDS_COL_RELAY_SYSTEM_CLOCK);
        return;
    }
    // Polls stop while the application is busy, closing or working offline.
    if (nIDEvent != TIMER_POLL || g_bBusy || g_bClosing || g_bWorkOffline)
        return;
    for (int nRow = 0; nRow < m_list.GetItemCount(); ++nRow)
        PollRelay(static_cast<uint32_t>(m_list.GetItemData(nRow)));
}

void CMonitorBarRelay::UpdateCell(uint32_t dwID, unsigned nKey)
{
    // The row is found by id; if the row is gone, the update is dropped.
    const int nRow = FindRow(dwID);
    if (nRow >= 0)
        CMonitorBar::UpdateCell(nRow, static_cast<int>(nKey));
}

// ---------------------------------------------------------------- web relay replies

plat::LRESULT CMonitorBarRelay::OnCmd_WebRelayDiag(plat::WPARAM wParam)
{
    // TakePayload hands over the reply record, so it is freed on every return path.
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    Elements::SWebRelayData* pRelay = pRequest ? WebRelay(pRequest->dwID) : nullptr;
    const auto* pDiag = pRequest ? dynamic_cast<const SWebRelayDiagnostics*>(pRequest->pData.get()) : nullptr;
    // Only a completed diagnostics reply counts; a failed one leaves the mask unchanged, so the
    // image stays blue.
    if (!pRelay || !pDiag || pRequest->nResult != CMD_RESULT_DONE)
        return 0;
    pRelay->status.nValidMask |= kDiagnosticsRead;
    pRelay->status.bVoltageValid = VoltageValid(pDiag->fInputVoltage) ? 1 : 0;
    if (pRelay->status.bVoltageValid)
        TraceLog(2, u"CMonitorBarRelay::OnCmd_WebRelayDiag()  verified voltage as %f volts", pDiag->fInputVoltage);
    else
        TraceLog(4, u"CMonitorBarRelay::OnCmd_WebRelayDiag()  voltage invalid as %f volts", pDiag->fInputVoltage);
    RedrawRow(pRequest->dwID);
    // With diagnostics known, RefreshRelay sends the first state request to an established relay.
    RefreshRelay(pRequest->dwID);
    return 0;
}

plat::LRESULT CMonitorBarRelay::OnCmd_WebRelayState(plat::WPARAM wParam)
{
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    if (!pRequest)
        return 0;
    // The request is marked answered before the element lookup, so a reply for a removed relay
    // still closes its entry.
    m_pollRounds.Answered(pRequest->nSequence);
    Elements::SWebRelayData* pRelay = WebRelay(pRequest->dwID);
    if (!pRelay)
        return 0;
    const auto* pState = dynamic_cast<const SWebRelayState*>(pRequest->pData.get());
    if (pState && pRequest->nResult == CMD_RESULT_DONE) {
        Elements::SWebRelayStatus& status = pRelay->status;
        status.nValidMask |= kWebRelayState;
        if (IsRelayTime(pState->nTime)) {
            // The relay reports its own wall clock; what it should show comes
            // from its zone and its own daylight-saving state.
            const plat::SYSTEMTIME expected = GetWebRelayLocalSystemTime(pRelay);
            // The offset is reported time minus expected time. A relay reporting 1000 seconds when
            // 990 were expected gets +10, and its clock cell then shows the expected local time
            // plus 10.
            status.nClockOffset = static_cast<int32_t>(pState->nTime - plat::SecondsFromUtcTime(expected));
        } else {
            status.nValidMask &= ~kClockOffset;
        }
        // A true input maps to state 0 and so to the first, "On", state name; false maps to 1, the
        // "Off" name.
        status.nInput1State = pState->bInput1 ? 0 : 1;
        status.nInput2State = pState->bInput2 ? 0 : 1;
        status.nRelay1State = pState->bRelay1 ? 0 : 1;
        status.nRelay2State = pState->bRelay2 ? 0 : 1;
        status.tLastQuery = plat::Now();
    }
    // The row and views are refreshed even after a failed reply, which leaves the status as it
    // was.
    RedrawRow(pRequest->dwID);
    UpdateViews(pRequest->dwID);
    return 0;
}

// ---------------------------------------------------------------- relay module replies

plat::LRESULT CMonitorBarRelay::OnCmd_RDM(plat::WPARAM wParam)
{
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    if (!pRequest)
        return 0;
    m_pollRounds.Answered(pRequest->nSequence);
    const uint32_t dwID = pRequest->dwID;
    Elements::SControllerRelayData* pModule = Module(dwID);
    if (!pModule) {
        TraceLog(4, u"%S()  unable to get element at dwID = %#x", "CMonitorBarRelay::OnCmd_RDM", dwID);
        return 0;
    }
    Elements::SControllerRelayStatus& st = pModule->status;
    const auto* pMode = dynamic_cast<const SKazRelayMode*>(pRequest->pData.get());
    // A failed or unreadable reply marks the module offline, and the known bit makes the image red
    // rather than grey.
    if (pRequest->nResult != CMD_RESULT_DONE || !pMode) {
        st.bOnline = 0;
        st.nValidMask |= kOnlineKnown;
        RedrawRow(dwID);
        return 0;
    }
    st.nValidMask |= kModuleRelays;
    // Only relays 1 and 2 have columns; a 0 entry means a changed state has no cell to redraw.
    static constexpr unsigned kRelayKeys[4] = {IDS_COL_RELAY_RELAY1, IDS_COL_RELAY_RELAY2, 0, 0};
    auto store = [&](int nRelay, int32_t nState) {
        // An unchanged state causes no redraw.
        if (st.nRelayStates[nRelay] == nState)
            return;
        st.nRelayStates[nRelay] = nState;
        if (kRelayKeys[nRelay])
            UpdateCell(dwID, kRelayKeys[nRelay]);
    };
    if (pMode->nRelay == 0) {
        // All four relays as bits, relay 1 lowest.
        for (int nRelay = 0; nRelay < 4; ++nRelay)
            store(nRelay, (pMode->nMode >> nRelay) & 1);
    } else if (pMode->nRelay >= 1 && pMode->nRelay <= 4) {
        // A single relay's number runs from 1 to 4; any other value stores nothing, yet the module
        // is still marked online below.
        store(pMode->nRelay - 1, pMode->nMode);
    }
    st.nValidMask |= kOnlineKnown | kLastQuery;
    st.tLastQuery = plat::Now();
    UpdateCell(dwID, IDS_COL_RELAY_LAST_QUERY);
    // The name cell is redrawn only on the change from offline to online.
    if (!st.bOnline) {
        st.bOnline = 1;
        UpdateCell(dwID, IDS_COL_RELAY_NAME);
    }
    RedrawRow(dwID);
    UpdateViews(dwID);
    return 0;
}

plat::LRESULT CMonitorBarRelay::OnCmd_RSC(plat::WPARAM wParam)
{
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    // Marked answered even when the module is no longer in the document.
    if (pRequest)
        m_pollRounds.Answered(pRequest->nSequence);
    Elements::SControllerRelayData* pModule = pRequest ? Module(pRequest->dwID) : nullptr;
    if (!pModule)
        return 0;
    const auto* pClock = dynamic_cast<const SControllerClock*>(pRequest->pData.get());
    if (pRequest->nResult == CMD_RESULT_DONE && pClock) {
        pModule->status.nValidMask |= kClockOffset;
        // The offset is the module's time minus local time: a module reading 12:00:05 at local
        // 12:00:00 gets 5.
        pModule->status.nClockOffset = static_cast<int32_t>(pClock->tTime - plat::Now());
        UpdateCell(pRequest->dwID, IDS_COL_RELAY_SYSTEM_CLOCK);
        TraceLog(1, u"%S()  time for dwID = %#x reported as %s", "CMonitorBarRelay::OnCmd_RSC", pRequest->dwID,
                 plat::FormatLocalTime(u"%m/%d/%Y  %H:%M:%S", pClock->tTime));
    } else if (pRequest->nResult != CMD_RESULT_OFFLINE) {
        TraceLog(3, u"%S()  time for dwID = %#x unavailable; nResult = %d", "CMonitorBarRelay::OnCmd_RSC",
                 pRequest->dwID, pRequest->nResult);
    }
    return 0;
}

plat::LRESULT CMonitorBarRelay::OnCmd_RCS(plat::WPARAM wParam)
{
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    if (!pRequest)
        return 0;
    Elements::SControllerRelayData* pModule = Module(pRequest->dwID);
    if (!pModule) {
        TraceLog(4, u"%S()  unable to get element at dwID = %#x", "CMonitorBarRelay::OnCmd_RCS", pRequest->dwID);
        return 0;
    }
    const auto* pFlag = dynamic_cast<const SKazFlag*>(pRequest->pData.get());
    if (pRequest->nResult != CMD_RESULT_DONE || !pFlag) {
        TraceLog(3, u"%S()  clock scheduler status unknown for dwID = %#x", "CMonitorBarRelay::OnCmd_RCS",
                 pRequest->dwID);
        return 0;
    }
    TraceLog(1, u"%S()  clock scheduler is %s for dwID = %#x", "CMonitorBarRelay::OnCmd_RCS",
             pFlag->bFlag ? u"enabled" : u"disabled", pRequest->dwID);
    // The scheduler state is kept in the status, but no column shows it.
    pModule->status.bSchedulerRunning = pFlag->bFlag;
    pModule->status.nValidMask |= kScheduler;
    return 0;
}

plat::LRESULT CMonitorBarRelay::OnCmd_WCS(plat::WPARAM wParam)
{
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    const auto* pFlag = pRequest ? dynamic_cast<const SKazFlag*>(pRequest->pData.get()) : nullptr;
    if (!pFlag)
        return 0;
    // A WCS reply is only logged; the status is not touched.
    if (pRequest->nResult == CMD_RESULT_DONE)
        TraceLog(1, u"%S()  %s clock scheduler for dwID = %#x", "CMonitorBarRelay::OnCmd_WCS",
                 pFlag->bFlag ? u"enabled" : u"disabled", pRequest->dwID);
    else
        TraceLog(3, u"%S()  could not %s clock scheduler for dwID = %#x", "CMonitorBarRelay::OnCmd_WCS",
                 pFlag->bFlag ? u"enable" : u"disable", pRequest->dwID);
    return 0;
}

plat::LRESULT CMonitorBarRelay::OnCmd_RNA(plat::WPARAM wParam)
{
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    if (!pRequest)
        return 0;
    Elements::SControllerRelayData* pModule = Module(pRequest->dwID);
    if (!pModule) {
        TraceLog(4, u"%S()  unable to get element at dwID = %#x", "CMonitorBarRelay::OnCmd_RNA", pRequest->dwID);
        return 0;
    }
    const auto* pTime = dynamic_cast<const SKazTime*>(pRequest->pData.get());
    if (pRequest->nResult == CMD_RESULT_DONE && pTime) {
        // The next event time is stored in the status, but no column shows it.
        pModule->status.tNextSchedule = pTime->tTime;
        pModule->status.nValidMask |= kNextSchedule;
    }
    return 0;
}

plat::LRESULT CMonitorBarRelay::OnCmd_Free(plat::WPARAM wParam)
{
    // The returned record is discarded at once, which frees it.
    plat::TakePayload<SCommandRequest>(wParam);
    return 0;
}

void CMonitorBarRelay::UpdateViews(uint32_t dwID)
{
    // With no main frame, the update is skipped.
    if (CMainFrame* pFrame = CMainFrame::GetMainFrame())
        pFrame->UpdateAllViews(dwID);
}
