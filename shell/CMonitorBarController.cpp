/*
 * Fills the controller table and keeps each controller's live status current through commands sent
 * by the proxy. The list control builds its cells, status images, sort order and balloon text
 * straight from the document's controller data, and each column stays blank until its valid-mask
 * bit is set. The bar sends command requests when a connection comes up, on each poll tick (one
 * controller per tick, in turn) and on refresh messages. Replies come back as messages; their
 * handlers take the request payload, update the status fields and bits, and repaint the row. A
 * timer re-armed after each run writes the clocks of controllers whose local hour is 3, optionally
 * corrected by an internet time query.
 */
#include "shell/CMonitorBarController.h"

#include <arpa/inet.h>

#include "comm/ControllerMessages.h"
#include "comm/CProxy.h"
#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "dialogs/CClockSyncDlg.h"
#include "dialogs/DeviceClock.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/TimeTexts.h"
#include "platform/CJovSettings.h"
#include "platform/COleDateTime.h"
#include "platform/Format.h"
#include "platform/MessageMap.h"
#include "platform/StringTable.h"
#include "platform/SystemInfo.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "shell/CLeftView.h"
#include "shell/CMainFrame.h"
#include "shell/CMonitorBarRelay.h"
#include "uicore/WindowMessages.h"

using Elements::SControllerKazData;

namespace {

// Valid-mask bits of a controller's live status.
constexpr int32_t kOnlineKnown = 0x01;
// Each bit marks one status field as filled by a reply. OnAnswer sets kOnlineKnown on every reply
// but kLastQuery only on success.
constexpr int32_t kScheduler = 0x04;
constexpr int32_t kBroadcast = 0x08;
constexpr int32_t kClockOffset = 0x10;
constexpr int32_t kConnection = 0x20;
constexpr int32_t kNextSchedule = 0x40;
constexpr int32_t kLastQuery = 0x80;

CJovDoc* Doc()
{
    return CJovDoc::GetDoc();
}

// Null when there is no document or when the document has no KAZ data for the id.
SControllerKazData* Kaz(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    return pDoc ? pDoc->GetControllerKazData(dwID) : nullptr;
}

template <class T>
int Compare(T a, T b)
{
    // Gives a three-way result using operator< alone: 3 against 5 gives -1, 5 against 3 gives 1,
    // and equal values give 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

QString ConnectionText(int nStatus)
{
    // Only the known connection string ids are loaded from the string table; any other value shows
    // Internal Error.
    switch (nStatus) {
    case IDS_CONN_UNKNOWN:
    case IDS_CONN_DISCONNECTED:
    case IDS_CONN_PENDING:
    case IDS_CONN_ESTABLISHED:
    case IDS_CONN_RS485: return plat::LoadString(unsigned(nStatus));
    default: return QStringLiteral("Internal Error");
    }
}

QString CommAddressText(const SControllerKazData& kaz)
{
    // Any network address other than 1 is shown as an RS-485 slave. Only address 1 shows how its
    // connection is made: COM port number, modem dial string or dotted IP address, and blank for
    // an unknown kind.
    if (kaz.wNetworkAddress != 1)
        return QStringLiteral("RS-485 slave");
    switch (kaz.wConnectionKind) {
    case CONN_KIND_DUMMY: return QStringLiteral("undefined");
    case CONN_KIND_SERIAL: return QString::number(static_cast<uint32_t>(kaz.nComPort));
    case CONN_KIND_MODEM: return CElementFactory::BuildDialString(kaz);
    case CONN_KIND_TELNET:
    case CONN_KIND_RAW_TCP: return QString::fromLatin1(inet_ntoa(kaz.addr.sin_addr));
    default: return {};
    }
}

// An event without a date is kept in 1970: only its time of day means anything.
QString NextScheduleText(int64_t tTime)
{
    plat::SYSTEMTIME st;
    if (plat::LocalTimeFromSeconds(tTime, st) && st.wYear == 1970) {
        double dDate = 0;
        plat::SystemTimeToVariantTime(st, dDate);
        return FormatLocaleTime(dDate);
    }
    return FormatLocaleDateTime(tTime);
}

int64_t SystemClock(const SControllerKazData& kaz)
{
    // The shown clock is the host's computed local time for the controller plus the offset
    // measured at the last clock read, so the cell keeps ticking between reads; an offset of -90
    // shows the clock 90 seconds behind.
    return GetControllerLocalTime(&kaz) + kaz.status.nClockOffset;
}

std::unique_ptr<SCommandRequest> TakeRequest(plat::WPARAM wParam)
{
    return plat::TakePayload<SCommandRequest>(wParam);
}

} // namespace

// ---------------------------------------------------------------- the list

void CMonitorBarControllerListCtrl::InsertColumns()
{
    // Inserts one column per string id from the Name key to the Last Query key, so these ids must
    // stay consecutive and in display order.
    for (unsigned nKey = IDS_COL_CTRL_NAME; nKey <= IDS_COL_CTRL_LAST_QUERY; ++nKey)
        InsertColumn(nKey);
}

QString CMonitorBarControllerListCtrl::GetItemText(std::uintptr_t nData, int nKey) const
{
    const SControllerKazData* pKaz = Kaz(static_cast<uint32_t>(nData));
    if (!pKaz)
        return {};
    const Elements::SControllerStatus& s = pKaz->status;
    switch (nKey) {
    case IDS_COL_CTRL_NAME: return pKaz->strName;
    case IDS_COL_CTRL_NETWORK_ADDR: return QString::number(pKaz->wNetworkAddress);
    case IDS_COL_CTRL_COMM_ADDR: return CommAddressText(*pKaz);
    // Each status column stays empty until the reply that fills its field has set the matching
    // valid bit.
    case IDS_COL_CTRL_CONNECTION: return (s.nValidMask & kConnection) ? ConnectionText(s.nConnectionStatus) : QString();
    case IDS_COL_CTRL_SCHEDULER:
        if (!(s.nValidMask & kScheduler))
            return {};
        return s.bSchedulerRunning ? QStringLiteral("On") : QStringLiteral("Off");
    case IDS_COL_CTRL_NEXT_SCHEDULE: return (s.nValidMask & kNextSchedule) ? NextScheduleText(s.tNextSchedule) : QString();
    case IDS_COL_CTRL_SYSTEM_CLOCK: return (s.nValidMask & kClockOffset) ? FormatLocaleDateTime(SystemClock(*pKaz)) : QString();
    case IDS_COL_CTRL_ODT_BROADCAST:
        if (!(s.nValidMask & kBroadcast))
            return {};
        // A nonzero broadcast value is shown with its number, so 3 gives "On  (3)".
        return s.nOutdoorBroadcast != 0 ? plat::Format(u"On  (%d)", s.nOutdoorBroadcast) : QStringLiteral("Off");
    case IDS_COL_CTRL_LAST_QUERY: return (s.nValidMask & kLastQuery) ? FormatLocaleDateTime(s.tLastQuery) : QString();
    default: return {};
    }
}

int CMonitorBarControllerListCtrl::GetItemImage(std::uintptr_t nData) const
{
    const SControllerKazData* pKaz = Kaz(static_cast<uint32_t>(nData));
    if (!pKaz)
        return IMAGE_GREY;
    const Elements::SControllerStatus& s = pKaz->status;
    const bool bKnown = s.nValidMask & kOnlineKnown;
    // Address 1 is judged first by its connection: red when disconnected, yellow when pending, and
    // grey for other states. Once established, it is blue until the first reply and then green or
    // red by online state. Other addresses are grey until a reply arrives, then green or red.
    if (pKaz->wNetworkAddress == 1) {
        switch (s.nConnectionStatus) {
        case IDS_CONN_DISCONNECTED: return IMAGE_RED;
        case IDS_CONN_PENDING: return IMAGE_YELLOW;
        case IDS_CONN_ESTABLISHED: return !bKnown ? IMAGE_BLUE : s.bOnline ? IMAGE_GREEN : IMAGE_RED;
        default: return IMAGE_GREY;
        }
    }
    if (!bKnown)
        return IMAGE_GREY;
    return s.bOnline ? IMAGE_GREEN : IMAGE_RED;
}

int CMonitorBarControllerListCtrl::OnCompareItems(std::uintptr_t nData1, std::uintptr_t nData2, int nColumn) const
{
    const SControllerKazData* p1 = Kaz(static_cast<uint32_t>(nData1));
    const SControllerKazData* p2 = Kaz(static_cast<uint32_t>(nData2));
    if (!p1 || !p2)
        return 0;
    const Elements::SControllerStatus& a = p1->status;
    const Elements::SControllerStatus& b = p2->status;
    switch (GetColumnKey(nColumn)) {
    // Names and connection texts compare case-insensitively; the connection column compares the
    // shown text, not the status id.
    case IDS_COL_CTRL_NAME: return p1->strName.compare(p2->strName, Qt::CaseInsensitive);
    case IDS_COL_CTRL_CONNECTION:
        return GetItemText(nData1, IDS_COL_CTRL_CONNECTION)
            .compare(GetItemText(nData2, IDS_COL_CTRL_CONNECTION), Qt::CaseInsensitive);
    case IDS_COL_CTRL_SCHEDULER: return Compare(a.bSchedulerRunning != 0, b.bSchedulerRunning != 0);
    case IDS_COL_CTRL_NEXT_SCHEDULE: return Compare(a.tNextSchedule, b.tNextSchedule);
    case IDS_COL_CTRL_LAST_QUERY: return Compare(a.tLastQuery, b.tLastQuery);
    // Second against first, so the first sort by these puts the largest on top.
    case IDS_COL_CTRL_NETWORK_ADDR: return Compare(p2->wNetworkAddress, p1->wNetworkAddress);
    case IDS_COL_CTRL_SYSTEM_CLOCK: return Compare(b.nClockOffset, a.nClockOffset);
    case IDS_COL_CTRL_ODT_BROADCAST: return Compare(b.nOutdoorBroadcast, a.nOutdoorBroadcast);
    default: return 0;
    }
}

std::pair<QString, QString> CMonitorBarControllerListCtrl::GetStatusBalloon(const SControllerKazData& kaz)
{
    const Elements::SControllerStatus& s = kaz.status;
    // For address 1 the connection status decides the balloon, except when established; that case
    // falls through to the same online test used for every other address.
    if (kaz.wNetworkAddress == 1) {
        switch (s.nConnectionStatus) {
        case IDS_CONN_UNKNOWN:
            return {QStringLiteral("No connection"),
                    QStringLiteral("A connection has not been established to this controller.")};
        case IDS_CONN_DISCONNECTED:
            return {QStringLiteral("Disconnected"), QStringLiteral("A previously established connection has been broken.")};
        case IDS_CONN_PENDING:
            return {QStringLiteral("Pending"), QStringLiteral("A connection is pending.  Please Wait.")};
        case IDS_CONN_ESTABLISHED: break;
        default: return {QStringLiteral("Unavailable"), QStringLiteral("No message is available")};
        }
    }
    if (!(s.nValidMask & kOnlineKnown))
        return {QStringLiteral("Unavailable"),
                QStringLiteral("No attempt has been made to communicate with this controller yet.")};
    if (s.bOnline)
        return {QStringLiteral("Established"), QStringLiteral("The controller is online and operational.")};
    return {QStringLiteral("Unresponsive"), QStringLiteral("The controller is not responding.")};
}

void CMonitorBarControllerListCtrl::OnStatusImageClick(int nRow)
{
    // A negative row looks up id 0. An element that can't be found is only logged, and no balloon
    // is shown.
    const uint32_t dwID = nRow >= 0 ? static_cast<uint32_t>(GetItemData(nRow)) : 0;
    const SControllerKazData* pKaz = Kaz(dwID);
    if (!pKaz) {
        TraceLog(4, u"%S()  unable to get element at dwID = %#x at nIndex = %d",
                 "CMonitorBarControllerListCtrl::OnLButtonDown", dwID, nRow);
        return;
    }
    const auto [strTitle, strText] = GetStatusBalloon(*pKaz);
    ShowStatusBalloon(nRow, strTitle, strText);
}

// ---------------------------------------------------------------- the bar

CMonitorBarController::CMonitorBarController(QWidget* pParent)
    : CMonitorBar(&m_list, QStringLiteral("Controllers"), BAR_ID, pParent)
{
    // Sorts by Name at first. The clock-sync timer is armed for the coming hour, and the display
    // timer repaints the clock column every CLOCK_DISPLAY_MS.
    OnCreate(IDC_LIST, QStringLiteral("ControllerBarStatPos"), IDS_COL_CTRL_NAME);
    ArmClockSyncTimer();
    SetTimer(TIMER_CLOCK_DISPLAY, CLOCK_DISPLAY_MS);
    m_list.setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-clicks on the list arrive as viewport points and are passed to OnContextMenu.
    connect(&m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pt) { OnContextMenu(pt); });
}

plat::UINT CMonitorBarController::ClockSyncDelayMs(std::int64_t tNow)
{
    // Adds 70 minutes and then drops the minutes of that local time, giving a delay of 660 to 4200
    // seconds that ends on the next hour with the seconds kept. At 14:20:30 the target is
    // 15:00:30, a 2400000 ms delay. If the local time can't be computed, the delay is a full 70
    // minutes.
    std::int64_t t = tNow + 70 * 60;
    plat::SYSTEMTIME st{};
    if (plat::LocalTimeFromSeconds(t, st))
        t -= std::int64_t(st.wMinute) * 60;
    return plat::UINT((t - tNow) * 1000);
}

void CMonitorBarController::ArmClockSyncTimer()
{
    SetTimer(TIMER_CLOCK_SYNC, ClockSyncDelayMs(plat::Now()));
}

CMonitorBarController::~CMonitorBarController()
{
    KillTimer(TIMER_CLOCK_SYNC);
    KillTimer(TIMER_CLOCK_DISPLAY);
}

// Replies to commands in the CMD_RVM to CMD_RTS range are routed to OnCmd_Free.
PLAT_MESSAGE_MAP(CMonitorBarController, CMonitorBar,
    plat::On(WMU_REFRESH_CONTROLLER, &CMonitorBarController::OnRefresh),
    plat::On(WMU_OPEN_CLOCK_SYNC, &CMonitorBarController::OnOpenClockSync),
    plat::On(WMU_CLOCK_SYNC_CORRECTION, &CMonitorBarController::OnClockSyncCorrection),
    plat::On(CMD_REV, &CMonitorBarController::OnCmd_REV),
    plat::On(CMD_RNA, &CMonitorBarController::OnCmd_RNA),
    plat::On(CMD_RSC, &CMonitorBarController::OnCmd_RSC),
    plat::On(CMD_WSC, &CMonitorBarController::OnCmd_WSC),
    plat::On(CMD_RCS, &CMonitorBarController::OnCmd_RCS),
    plat::On(CMD_WCS, &CMonitorBarController::OnCmd_WCS),
    plat::On(CMD_ROS, &CMonitorBarController::OnCmd_ROS),
    plat::On(CMD_WTS, &CMonitorBarController::OnCmd_WTS),
    plat::OnRange(CMD_RVM, CMD_RTS, &CMonitorBarController::OnCmd_Free))

bool CMonitorBarController::AddController(uint32_t dwID)
{
    // Always appends and then resorts, so the new row lands in its place under the current sort;
    // the result is true in every case.
    m_list.InsertItem(m_list.GetItemCount(), dwID);
    m_list.Resort();
    return true;
}

void CMonitorBarController::RemoveController(uint32_t dwID)
{
    const int nRow = FindRow(dwID);
    if (nRow < 0) {
        TraceLog(3, u"CMonitorBarController::RemoveController()  No entry found for dwID = %#x", dwID);
        return;
    }
    m_list.DeleteItem(nRow);
    // The element's poll entries go with its row, so no wait stays recorded for a removed id.
    m_pollRounds.Clear(dwID);
}

void CMonitorBarController::OnConnectionEstablished(uint32_t dwID)
{
    TraceLog(2, u"%S()  connection established for dwID = %#x", "CMonitorBarController::OnConnectionEstablished", dwID);
    RedrawRow(dwID);
    InitializeController(dwID);
    CJovDoc* pDoc = Doc();
    CMainFrame* pFrame = CMainFrame::GetMainFrame();
    CLeftView* pTree = pFrame ? pFrame->GetLeftView() : nullptr;
    if (!pDoc || !pTree)
        return;
    // Walks each controller and relay below the root in the tree. Relays are handed to the relay
    // bar. Only controllers whose line owner is this root get setup commands, and their clock read
    // does not carry the offer to set the clock that the root's own read has.
    std::vector<uint32_t> descendants;
    pTree->GetDescendantControllersAndRelays(dwID, descendants);
    for (uint32_t dwChild : descendants) {
        if (pDoc->GetControllerRelayData(dwChild)) {
            if (CMonitorBarRelay* pRelays = pFrame->GetRelayBar())
                pRelays->OnControllerConnected(dwChild);
            continue;
        }
        const SControllerKazData* pChild = pDoc->GetControllerKazData(dwChild);
        if (!pChild || pChild->dwLineOwnerID != dwID)
            continue;
        SendVerboseMode(dwChild);
        SendTemperatureScale(dwChild, pDoc->GetTemperatureScale());
        RequestClock(dwChild, false);
        SendClockScheduler(dwChild, true);
        RequestOutdoorBroadcast(dwChild);
        RefreshKAZ(dwChild);
    }
}

void CMonitorBarController::InitializeController(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc)
        return;
    // A controller held as Dax data is sent no commands: it is marked online and queried at this
    // moment, and its row is redrawn.
    if (Elements::SControllerData* pDax = pDoc->GetControllerDaxData(dwID)) {
        pDax->status.nValidMask |= kOnlineKnown | kLastQuery;
        pDax->status.tLastQuery = plat::Now();
        pDax->status.bOnline = 1;
        RedrawRow(dwID);
        return;
    }
    if (!pDoc->GetControllerKazData(dwID))
        return;
    // The KAZ setup sends verbose mode, a poll, the document's temperature scale, a clock read
    // that may offer setting the clock, the scheduler state and the broadcast setting, in that
    // order.
    SendVerboseMode(dwID);
    RefreshKAZ(dwID);
    SendTemperatureScale(dwID, pDoc->GetTemperatureScale());
    RequestClock(dwID, true);
    RequestClockScheduler(dwID);
    RequestOutdoorBroadcast(dwID);
}

void CMonitorBarController::OnConnectionStatusChange(uint32_t dwID, int nStatus)
{
    CJovDoc* pDoc = Doc();
    Elements::SControllerData* pController = pDoc ? pDoc->GetControllerData(dwID) : nullptr;
    if (!pController)
        return;
    // Uses the general controller data, so any controller kind records its connection status; the
    // Connection cell appears once kConnection is set.
    pController->status.nValidMask |= kConnection;
    pController->status.nConnectionStatus = nStatus;
    RedrawRow(dwID);
}

void CMonitorBarController::UpdateViews(uint32_t dwID)
{
    if (CMainFrame* pFrame = CMainFrame::GetMainFrame())
        pFrame->UpdateAllViews(dwID);
}

// ---------------------------------------------------------------- commands

void CMonitorBarController::SendTemperatureScale(uint32_t dwID, int nScale)
{
    auto pScale = std::make_unique<SKazScale>();
    pScale->nScale = nScale;
    // Each command names this bar's window as the reply target, so its reply returns as a message
    // to the handlers in the map above.
    CProxy::Get().SendCommand(CMD_WTS, dwID, GetSafeHwnd(), std::move(pScale));
}

void CMonitorBarController::SendClockScheduler(uint32_t dwID, bool bOn)
{
    auto pFlag = std::make_unique<SKazFlag>();
    pFlag->bFlag = bOn ? 1 : 0;
    CProxy::Get().SendCommand(CMD_WCS, dwID, GetSafeHwnd(), std::move(pFlag));
}

void CMonitorBarController::SendVerboseMode(uint32_t dwID)
{
    auto pMode = std::make_unique<SKazVerboseWrite>();
    pMode->bEcho = 1;
    pMode->bVerbose = 1;
    CProxy::Get().SendCommand(CMD_WVM, dwID, GetSafeHwnd(), std::move(pMode));
}

int CMonitorBarController::RequestClock(uint32_t dwID, bool bAsk)
{
    // The one flag byte of the clock read both lets its reply offer to set the
    // clock and has the controller's clock scheduler restarted after reading.
    auto pClock = std::make_unique<SControllerClock>();
    pClock->bRestartScheduler = bAsk ? 1 : 0;
    // Returns what SendCommand returns, which RefreshKAZ records as part of the element's poll
    // round.
    return CProxy::Get().SendCommand(CMD_RSC, dwID, GetSafeHwnd(), std::move(pClock));
}

void CMonitorBarController::RequestClockScheduler(uint32_t dwID)
{
    CProxy::Get().SendCommand(CMD_RCS, dwID, GetSafeHwnd(), std::make_unique<SKazFlag>());
}

int CMonitorBarController::RequestNextSchedule(uint32_t dwID)
{
    return CProxy::Get().SendCommand(CMD_RNA, dwID, GetSafeHwnd(), std::make_unique<SKazTime>());
}

void CMonitorBarController::RequestOutdoorBroadcast(uint32_t dwID)
{
    CProxy::Get().SendCommand(CMD_ROS, dwID, GetSafeHwnd(), std::make_unique<SKazOutdoor>());
}

// ---------------------------------------------------------------- polling

void CMonitorBarController::OnTimer(plat::UINT_PTR nIDEvent)
{
    // The base bar handles every tick before this switch does.
    CMonitorBar::OnTimer(nIDEvent);
    switch (nIDEvent) {
    case TIMER_POLL: {
        const int nRows = m_list.GetItemCount();
        if (g_bBusy || g_bClosing || g_bWorkOffline || nRows == 0)
            return;
        // Rows are visited in turn: with 3 rows and m_nRoundRobin at 7, this tick takes row 1. A
        // busy, closing, offline or empty state returns before the counter advances.
        const auto dwID = static_cast<uint32_t>(m_list.GetItemData(m_nRoundRobin % nRows));
        ++m_nRoundRobin;
        // The line answers one request at a time: a controller still reading
        // its last poll gets no second one queued behind it.
        if (IsPollWaiting(dwID))
            TraceLog(1, u"%S()  not polling %#x because its last poll is still on its way",
                     "CMonitorBarController::OnTimer", dwID);
        else
            RefreshKAZ(dwID);
        break;
    }
    case TIMER_CLOCK_DISPLAY:
        // Repaints only the clock cell of each row, which recomputes the controller's time from
        // its stored offset.
        for (int nRow = 0; nRow < m_list.GetItemCount(); ++nRow)
            UpdateCell(nRow, IDS_COL_CTRL_SYSTEM_CLOCK);
        break;
    case TIMER_CLOCK_SYNC:
        SyncControllerClocks();
        break;
    default:
        break;
    }
}

void CMonitorBarController::RefreshKAZ(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    if (!pDoc || !pDoc->ElementExists(dwID)) {
        TraceLog(1, u"%S()  Element does not exist at dwID = %#x", "CMonitorBarController::RefreshKAZ", dwID);
        return;
    }
    const SControllerKazData* pKaz = pDoc->GetControllerKazData(dwID);
    if (!pKaz)
        return;
    // A controller marked disconnected is handed to the proxy to reconnect, and no poll is sent to
    // it.
    if (pKaz->status.nConnectionStatus == int(IDS_CONN_DISCONNECTED)) {
        CProxy::Get().ReconnectController(dwID);
        return;
    }
    // Both reads are recorded under the element. The RNA and RSC handlers mark each one answered
    // by its sequence, and OnTimer consults this record through IsPollWaiting.
    m_pollRounds.Add(dwID, RequestNextSchedule(dwID));
    m_pollRounds.Add(dwID, RequestClock(dwID, false));
}

plat::LRESULT CMonitorBarController::OnRefresh(plat::WPARAM wParam, plat::LPARAM lParam)
{
    const auto dwID = static_cast<uint32_t>(wParam);
    CJovDoc* pDoc = Doc();
    if (!pDoc || !pDoc->ElementExists(dwID)) {
        TraceLog(1, u"%S()  Element does not exist at dwID = %#x", "CMonitorBarController::OnRefresh", dwID);
        return 0;
    }
    if (g_bWorkOffline)
        return 0;
    // A nonzero lParam asks for a fuller refresh: a clock read that may offer setting the clock,
    // the scheduler state and the broadcast setting, all sent before the usual poll.
    if (lParam != 0) {
        RequestClock(dwID, true);
        RequestClockScheduler(dwID);
        RequestOutdoorBroadcast(dwID);
    }
    RefreshKAZ(dwID);
    return 0;
}

// ---------------------------------------------------------------- replies

SControllerKazData* CMonitorBarController::OnAnswer(const SCommandRequest& request, const char* pszCaller,
                                                    int32_t nExtraBits)
{
    SControllerKazData* pKaz = Kaz(request.dwID);
    if (!pKaz) {
        TraceLog(4, u"%S()  unable to get element at dwID = %#x", pszCaller, request.dwID);
        return nullptr;
    }
    Elements::SControllerStatus& s = pKaz->status;
    // A failed reply marks the controller as known to be offline and returns null, so the caller
    // updates nothing else.
    if (request.nResult != CMD_RESULT_DONE) {
        s.bOnline = 0;
        s.nValidMask |= kOnlineKnown;
        RedrawRow(request.dwID);
        return nullptr;
    }
    // nExtraBits lets each handler mark its own field valid together with the online and
    // last-query bits.
    s.nValidMask |= kOnlineKnown | kLastQuery | nExtraBits;
    s.tLastQuery = plat::Now();
    s.bOnline = 1;
    RedrawRow(request.dwID);
    return pKaz;
}

plat::LRESULT CMonitorBarController::OnCmd_REV(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeRequest(wParam);
    if (pRequest && OnAnswer(*pRequest, "CMonitorBarController::OnCmd_REV", 0))
        UpdateViews(pRequest->dwID);
    return 0;
}

plat::LRESULT CMonitorBarController::OnCmd_RNA(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeRequest(wParam);
    if (!pRequest)
        return 0;
    // The request is marked answered before anything else, so even a failed reply ends the wait.
    m_pollRounds.Answered(pRequest->nSequence);
    SControllerKazData* pKaz = OnAnswer(*pRequest, "CMonitorBarController::OnCmd_RNA", kNextSchedule);
    if (!pKaz)
        return 0;
    // A payload of another type leaves the old schedule time in place, though the row is still
    // repainted.
    if (const auto* pTime = dynamic_cast<const SKazTime*>(pRequest->pData.get()))
        pKaz->status.tNextSchedule = pTime->tTime;
    RedrawRow(pRequest->dwID);
    UpdateViews(pRequest->dwID);
    return 0;
}

plat::LRESULT CMonitorBarController::OnCmd_RSC(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeRequest(wParam);
    if (!pRequest)
        return 0;
    m_pollRounds.Answered(pRequest->nSequence);
    const auto* pClock = dynamic_cast<const SControllerClock*>(pRequest->pData.get());
    SControllerKazData* pKaz = Kaz(pRequest->dwID);
    if (pRequest->nResult != CMD_RESULT_DONE || !pClock || !pKaz) {
        if (pRequest->nResult != CMD_RESULT_OFFLINE)
            TraceLog(3, u"CMonitorBarController::OnCmd_RSC()  time for dwID = %#x unavailable; nResult = %d",
                     pRequest->dwID, pRequest->nResult);
        return 0;
    }
    // The offset is the controller's reported time minus its computed local time; a reported
    // 12:05:00 against a computed 12:00:00 stores 300.
    pKaz->status.nClockOffset = static_cast<int32_t>(pClock->tTime - GetControllerLocalTime(pKaz));
    pKaz->status.nValidMask |= kClockOffset;
    RedrawRow(pRequest->dwID);
    // The dialog can be offered only when the read was sent with bAsk, the don't-ask setting is
    // clear and the network address is 1. The offset counts in whole minutes truncated toward
    // zero, so 359 seconds gives 5 and -359 gives -5.
    if (pClock->bRestartScheduler == 1 && settings::ClockSyncDontAskAgain.Read() == 0 && pRequest->wAddress == 1) {
        const int nMinutes = pKaz->status.nClockOffset / 60;
        // Never from inside this handler: the dialog runs a loop of its own.
        if (nMinutes > CLOCK_ASK_MINUTES || nMinutes < -CLOCK_ASK_MINUTES)
            plat::PostMessage(GetSafeHwnd(), WMU_OPEN_CLOCK_SYNC, plat::WPARAM(pRequest->dwID), 0);
    }
    TraceLog(1, u"CMonitorBarController::OnCmd_RSC()  time for dwID = %#x reported as %s", pRequest->dwID,
             FormatTime(pClock->tTime));
    return 0;
}

plat::LRESULT CMonitorBarController::OnOpenClockSync(plat::WPARAM wParam)
{
    const auto dwID = static_cast<uint32_t>(wParam);
    // The controller may have gone while the request waited.
    if (g_bClockDlgOpen || !Kaz(dwID))
        return 0;
    // The dialog is opened in automatic mode for this one controller.
    CClockSyncDlg dlg(this);
    dlg.m_dwID = dwID;
    dlg.m_bAutomatic = 1;
    dlg.DoModal();
    return 0;
}

plat::LRESULT CMonitorBarController::OnCmd_WSC(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeRequest(wParam);
    SControllerKazData* pKaz = pRequest ? Kaz(pRequest->dwID) : nullptr;
    if (!pKaz)
        return 0;
    // A clock that could not be set keeps the offset it was read with.
    if (pRequest->nResult != CMD_RESULT_DONE) {
        TraceLog(3, u"%S()  clock for dwID = %#x could not be set; nResult = %d", "CMonitorBarController::OnCmd_WSC",
                 pRequest->dwID, pRequest->nResult);
        return 0;
    }
    // After a successful write the controller counts as matching the host, so the offset becomes
    // zero.
    pKaz->status.nClockOffset = 0;
    pKaz->status.nValidMask |= kClockOffset;
    RedrawRow(pRequest->dwID);
    return 0;
}

plat::LRESULT CMonitorBarController::OnCmd_RCS(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeRequest(wParam);
    if (!pRequest)
        return 0;
    SControllerKazData* pKaz = Kaz(pRequest->dwID);
    if (!pKaz) {
        TraceLog(4, u"%S()  unable to get element at dwID = %#x", "CMonitorBarController::OnCmd_RCS", pRequest->dwID);
        return 0;
    }
    const auto* pFlag = dynamic_cast<const SKazFlag*>(pRequest->pData.get());
    // A failed or malformed reply leaves the previous scheduler state and its valid bit untouched.
    if (pRequest->nResult != CMD_RESULT_DONE || !pFlag) {
        TraceLog(3, u"CMonitorBarController::OnCmd_RCS()  clock scheduler status unknown for dwID = %#x", pRequest->dwID);
        return 0;
    }
    TraceLog(1, u"CMonitorBarController::OnCmd_RCS()  clock scheduler is %s for dwID = %#x",
             pFlag->bFlag ? u"enabled" : u"disabled", pRequest->dwID);
    pKaz->status.bSchedulerRunning = pFlag->bFlag ? 1 : 0;
    pKaz->status.nValidMask |= kScheduler;
    RedrawRow(pRequest->dwID);
    return 0;
}

plat::LRESULT CMonitorBarController::OnCmd_WCS(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeRequest(wParam);
    if (!pRequest)
        return 0;
    SControllerKazData* pKaz = Kaz(pRequest->dwID);
    if (!pKaz) {
        TraceLog(4, u"%S()  unable to get element at dwID = %#x", "CMonitorBarController::OnCmd_WCS", pRequest->dwID);
        return 0;
    }
    const auto* pFlag = dynamic_cast<const SKazFlag*>(pRequest->pData.get());
    // bOn is read before the result check, so the failure log can still name the action that was
    // attempted.
    const bool bOn = pFlag && pFlag->bFlag;
    if (pRequest->nResult != CMD_RESULT_DONE || !pFlag) {
        TraceLog(3, u"CMonitorBarController::OnCmd_WCS()  could not %s clock scheduler for dwID = %#x",
                 bOn ? u"enable" : u"disable", pRequest->dwID);
        return 0;
    }
    TraceLog(1, u"CMonitorBarController::OnCmd_WCS()  %s clock scheduler for dwID = %#x", bOn ? u"enabled" : u"disabled",
             pRequest->dwID);
    pKaz->status.bSchedulerRunning = bOn ? 1 : 0;
    pKaz->status.nValidMask |= kScheduler;
    RedrawRow(pRequest->dwID);
    UpdateViews(pRequest->dwID);
    return 0;
}

plat::LRESULT CMonitorBarController::OnCmd_ROS(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeRequest(wParam);
    if (!pRequest)
        return 0;
    SControllerKazData* pKaz = Kaz(pRequest->dwID);
    if (!pKaz) {
        TraceLog(4, u"%S()  unable to get element at dwID = %#x", "CMonitorBarController::OnCmd_ROS", pRequest->dwID);
        return 0;
    }
    const auto* pOutdoor = dynamic_cast<const SKazOutdoor*>(pRequest->pData.get());
    if (pRequest->nResult != CMD_RESULT_DONE || !pOutdoor) {
        TraceLog(3, u"%S()  ODT broadcast unknown for dwID = %#x", "CMonitorBarController::OnCmd_ROS", pRequest->dwID);
        return 0;
    }
    // The raw broadcast value is stored; zero shows as Off and anything else as On with its
    // number.
    pKaz->status.nOutdoorBroadcast = pOutdoor->nStat;
    pKaz->status.nValidMask |= kBroadcast;
    RedrawRow(pRequest->dwID);
    return 0;
}

plat::LRESULT CMonitorBarController::OnCmd_WTS(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeRequest(wParam);
    if (!pRequest)
        return 0;
    const auto* pScale = dynamic_cast<const SKazScale*>(pRequest->pData.get());
    if (pRequest->nResult == CMD_RESULT_DONE && pScale)
        TraceLog(1, u"CMonitorBarController::OnCmd_WTS()  temperature written as %d for dwID = %#x", pScale->nScale,
                 pRequest->dwID);
    else
        TraceLog(3, u"CMonitorBarController::OnCmd_WTS()  could not write temperature scale for dwID = %#x",
                 pRequest->dwID);
    return 0;
}

plat::LRESULT CMonitorBarController::OnCmd_Free(plat::WPARAM wParam)
{
    // The returned unique_ptr is discarded at once, which destroys the request and its payload;
    // nothing else is done with these replies.
    TakeRequest(wParam);
    return 0;
}

// ---------------------------------------------------------------- daily clock setting

void CMonitorBarController::SyncControllerClocks()
{
    // In internet-time mode nothing is sent while the host has no internet connection.
    if (g_nClockSyncSource == ID_SETUP_CLOCK_SOURCE_NTP) {
        QString strConnection;
        if (!plat::InternetGetConnectedState(strConnection))
            return;
        // The query waits for the time server: it runs off this thread, and
        // the clocks are set when its answer is posted back.
        RequestInternetTimeCorrection(GetSafeHwnd(), WMU_CLOCK_SYNC_CORRECTION);
        return;
    }
    SetControllerClocks(0);
}

plat::LRESULT CMonitorBarController::OnClockSyncCorrection(plat::WPARAM wParam, plat::LPARAM lParam)
{
    // A nonzero wParam means the query produced a correction, taken from lParam in seconds;
    // otherwise the clocks are written without one.
    SetControllerClocks(wParam ? static_cast<int32_t>(lParam) : 0);
    return 0;
}

void CMonitorBarController::SetControllerClocks(int32_t nCorrection)
{
    CJovDoc* pDoc = Doc();
    std::vector<uint32_t> controllers;
    if (pDoc)
        pDoc->GetElementsByType(ET_CONTROLLER_KAZ, controllers);
    for (uint32_t dwID : controllers) {
        const SControllerKazData* pKaz = pDoc->GetControllerKazData(dwID);
        // Only controllers whose root connection is established and whose own local time is in
        // hour 3 are set, so with the roughly hourly timer each is written during its 3 o'clock
        // hour.
        if (!pKaz || !pDoc->IsRootEstablished(dwID))
            continue;
        const int64_t tLocal = GetControllerLocalTime(pKaz);
        plat::SYSTEMTIME st;
        if (!plat::LocalTimeFromSeconds(tLocal, st) || st.wHour != 3)
            continue;
        TraceLog(2, u"%S()  Syncing clock for dwID = %x", "CMonitorBarController::SyncControllerClocks", dwID);
        auto pClock = std::make_unique<SControllerClock>();
        // The written time is the host's computed local time for the controller plus the
        // correction; a successful reply makes OnCmd_WSC zero the offset.
        pClock->tTime = tLocal + nCorrection;
        CProxy::Get().SendCommand(CMD_WSC, dwID, GetSafeHwnd(), std::move(pClock));
    }
    // Re-arms the timer for the next hour, whether or not any controller was written.
    ArmClockSyncTimer();
}

// ---------------------------------------------------------------- context menu

void CMonitorBarController::OnContextMenu(const QPoint& ptViewport)
{
    // No menu is shown while more than one row is selected.
    if (m_list.selectionModel() && m_list.selectionModel()->selectedRows().size() > 1)
        return;
    const int nRow = m_list.indexAt(ptViewport).row();
    if (nRow < 0)
        return;
    const auto dwID = static_cast<uint32_t>(m_list.GetItemData(nRow));
    // Only network address 1 gets the console and inject commands; an id with no KAZ data gets no
    // menu.
    if (const SControllerKazData* pKaz = Kaz(dwID))
        ShowElementMenu(ptViewport, dwID, pKaz->strName, pKaz->wNetworkAddress == 1,
                        "CMonitorBarController::OnContextMenu");
}
