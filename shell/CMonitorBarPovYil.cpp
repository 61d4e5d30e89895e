/*
 * Thermostat table and the traffic that keeps it current. The list control turns each thermostat's
 * data into cells, a status image, a sort order and a status balloon. The bar drives each
 * connection: a new connection gets a login, paced to a few per period through a queue. A
 * successful login reads the version, which brings the thermostat's optional pages into line and
 * reads its data status; valid data then triggers the initial settings reads and status reads.
 * Timed poll rounds repeat the status reads and reconnect lost thermostats. m_pollRounds records
 * outstanding request numbers per thermostat so polls do not pile up, and every command result
 * adjusts its owner's failure score before being dispatched.
 */
#include "shell/CMonitorBarPovYil.h"

#include <algorithm>


#include "comm/CProxy.h"
#include "comm/SCommandRequest.h"
#include "dialogs/CCredentialsDlg.h"
#include "dialogs/CTasksPovyilCopyResultsDlg.h"
#include "ipstat/SCommandResult.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/PovYilCodes.h"
#include "model/SLocationData.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilData.h"
#include "model/SPovYilEventData.h"
#include "model/SPovYilRelayData.h"
#include "model/SPovYilRemoteData.h"
#include "model/SPovYilVacationData.h"
#include "model/TimeTexts.h"
#include "platform/CJovSettings.h"
#include "platform/Format.h"
#include "platform/Message.h"
#include "platform/MessageMap.h"
#include "platform/ModalDialog.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"
#include "platform/Wtoi.h"
#include "res/StringIds.h"
#include "shell/CJovStatusBar.h"
#include "shell/CLeftView.h"
#include "shell/CMainFrame.h"
#include "uicore/WindowMessages.h"

using Elements::SPovYilData;

namespace {

CJovDoc* Doc()
{
    return CJovDoc::GetDoc();
}

SPovYilData* Stat(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    return pDoc ? pDoc->GetPovYilData(dwID) : nullptr;
}

CLeftView* Tree()
{
    CMainFrame* pFrame = CMainFrame::GetMainFrame();
    return pFrame ? pFrame->GetLeftView() : nullptr;
}

// A reading of "0" shows as OCC and "1" as UNOCC; any other text shows blank.
QString OccupancyText(const QString& strReading)
{
    if (strReading == u"0")
        return QStringLiteral("OCC");
    if (strReading == u"1")
        return QStringLiteral("UNOCC");
    return {};
}

// LED names live on the thermostat's basic-configuration page, found through the bar's page cache.
// The result is null when that page or its names are absent.
const SPovYilLedNames* LedNames(const CMonitorBarPovYil& bar, const SPovYilData& stat)
{
    const auto* pBasic = Doc()->GetPovYilConfigBasicData(bar.FindPage(stat.dwID, ET_POVYIL_CONFIG_BASIC));
    return pBasic ? pBasic->pLedNames.get() : nullptr;
}

// The remote and humidity readings live on the thermostat's remote page. The result is null when
// there is no such page or it has no readings yet.
const SPovYilRemoteReadings* RemoteReadings(const CMonitorBarPovYil& bar, const SPovYilData& stat)
{
    const auto* pRemote = Doc()->GetPovYilRemoteData(bar.FindPage(stat.dwID, ET_POVYIL_REMOTE));
    return pRemote ? pRemote->pReadings.get() : nullptr;
}

// "On" or "Off" for an LED whose second name is "OFF"; blank otherwise.
QString LedText(const CMonitorBarPovYil& bar, const SPovYilData& stat, bool bGreen)
{
    const SPovYilLedNames* pNames = LedNames(bar, stat);
    if (!stat.pLedStates || !pNames)
        return {};
    const QString& strSecond = bGreen ? pNames->strGreen2 : pNames->strYellow2;
    // The compare ignores case, so a second name of "off" counts too. An LED with any other second
    // name has no on/off state worth showing.
    if (strSecond.compare(u"OFF", Qt::CaseInsensitive) != 0)
        return {};
    // An LED whose line has not been read yet stays blank rather than showing the default state as
    // Off.
    if (!stat.pLedStates->IsLineRead(bGreen ? SPovYilLedStates::LINE_GREEN : SPovYilLedStates::LINE_YELLOW))
        return {};
    const uint8_t bOn = bGreen ? stat.pLedStates->bGreen : stat.pLedStates->bYellow;
    return bOn ? QStringLiteral("On") : QStringLiteral("Off");
}

// What the Online cell says, in the order the column sorts.
enum class Online
{
    UnsupportedModel,
    No,
    LoginPending,
    BadCredentials,
    NoResponse,
    Yes,
};

// Model code 1 takes precedence over any login state. Login state 1 is pending, 2 is refused
// credentials, 3 is no response, and 4 is logged in.
Online ShownOnline(const SPovYilData& stat)
{
    if (stat.nModelCode == 1)
        return Online::UnsupportedModel;
    switch (stat.nLoginState) {
    case 1: return Online::LoginPending;
    case 2: return Online::BadCredentials;
    case 3: return Online::NoResponse;
    // Logged in once, it may have gone away since.
    case 4: return stat.IsAnswering() ? Online::Yes : Online::NoResponse;
    default: return Online::No;
    }
}

QString OnlineText(Online online)
{
    switch (online) {
    case Online::UnsupportedModel: return QStringLiteral("Unsupported model");
    case Online::LoginPending: return QStringLiteral("Login Pending");
    case Online::BadCredentials: return QStringLiteral("Bad Credentials");
    case Online::NoResponse: return QStringLiteral("No Response");
    case Online::Yes: return QStringLiteral("Yes");
    case Online::No: break;
    }
    // Reached for No, and for any value outside the enum.
    return QStringLiteral("No");
}

// The remote columns are assumed to form one contiguous id range from REMOTE_INDOOR to CLK. Each
// column's offset in that range is its index into the readings.
bool IsRemoteKey(int nKey)
{
    return nKey >= int(IDS_COL_STAT_REMOTE_INDOOR) && nKey <= int(IDS_COL_STAT_CLK);
}

// Columns that show "--" while a logged-in thermostat's data are not valid.
bool IsDashedKey(int nKey)
{
    switch (nKey) {
    case IDS_COL_STAT_INDOOR:
    case IDS_COL_STAT_OUTDOOR:
    case IDS_COL_STAT_MODE:
    case IDS_COL_STAT_FAN:
    case IDS_COL_STAT_OVERRIDE:
    case IDS_COL_STAT_LED1:
    case IDS_COL_STAT_LED2:
    case IDS_COL_STAT_ACTIVE_STAGE:
    case IDS_COL_STAT_STAGES_ON:
    case IDS_COL_STAT_COOL:
    case IDS_COL_STAT_HEAT:
    case IDS_COL_STAT_RECOVERY:
        return true;
    default:
        return false;
    }
}

// Columns blank while the thermostat has no status yet.
bool IsStatusKey(int nKey)
{
    switch (nKey) {
    case IDS_COL_STAT_INDOOR:
    case IDS_COL_STAT_OUTDOOR:
    case IDS_COL_STAT_MODE:
    case IDS_COL_STAT_FAN:
    case IDS_COL_STAT_OVERRIDE:
    case IDS_COL_STAT_ACTIVE_STAGE:
    case IDS_COL_STAT_STAGES_ON:
    case IDS_COL_STAT_COOL:
    case IDS_COL_STAT_HEAT:
    case IDS_COL_STAT_RECOVERY:
    case IDS_COL_STAT_LAST_QUERY:
        return true;
    default:
        return false;
    }
}

// Only operator< is used, so enums and bools compare too. For example, Compare(false, true) is -1
// and Compare(true, true) is 0.
template <class T>
int Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// ---------------------------------------------------------------- the list

CMonitorBarPovYilListCtrl::CMonitorBarPovYilListCtrl(CMonitorBarPovYil* pBar)
    : CMonitorBarListCtrl(pBar)
    , m_pBar(pBar)
{
}

// This is the default column order; a layout loaded by Initialize may rearrange or hide columns
// afterwards.
void CMonitorBarPovYilListCtrl::InsertColumns()
{
    for (unsigned nKey : {IDS_COL_STAT_NAME, IDS_COL_STAT_LOCATION, IDS_COL_STAT_ONLINE, IDS_COL_STAT_INDOOR,
                          IDS_COL_STAT_OUTDOOR, IDS_COL_STAT_COOL, IDS_COL_STAT_HEAT, IDS_COL_STAT_MODE,
                          IDS_COL_STAT_FAN, IDS_COL_STAT_OVERRIDE, IDS_COL_STAT_RECOVERY, IDS_COL_STAT_ACTIVE_STAGE,
                          IDS_COL_STAT_STAGES_ON, IDS_COL_STAT_LED1, IDS_COL_STAT_LED2, IDS_COL_STAT_REMOTE_INDOOR,
                          IDS_COL_STAT_REMOTE_OUTDOOR, IDS_COL_STAT_HUMIDITY, IDS_COL_STAT_AUX1, IDS_COL_STAT_AUX2,
                          IDS_COL_STAT_AUX3, IDS_COL_STAT_CLK, IDS_COL_STAT_LAST_QUERY})
        InsertColumn(nKey);
}

QString CMonitorBarPovYilListCtrl::GetItemText(std::uintptr_t nData, int nKey) const
{
    const SPovYilData* pStat = Stat(static_cast<uint32_t>(nData));
    if (!pStat)
        return {};
    const SPovYilData& stat = *pStat;
    switch (nKey) {
    case IDS_COL_STAT_NAME:
        return stat.strName;
    case IDS_COL_STAT_LOCATION:
        // The location is the name of the thermostat's parent element.
        return Doc()->GetElementName(stat.dwParentID);
    case IDS_COL_STAT_ONLINE:
        return OnlineText(ShownOnline(stat));
    default:
        break;
    }

    // The thermostat is logged in (state 4) but its data are flagged invalid. Its readings are
    // then stale, so the dashed columns show "--" instead.
    const bool bInvalid = stat.nLoginState == 4 && !stat.bDataValid;
    if (bInvalid && IsDashedKey(nKey))
        return QStringLiteral("--");
    if (IsRemoteKey(nKey)) {
        // Remote columns fill only for model 2 or a humidity thermostat, the same cases in which
        // SyncOptionalPages keeps a remote page.
        if (bInvalid || (stat.nModelCode != 2 && !stat.bHumidity))
            return {};
        const SPovYilRemoteReadings* pReadings = RemoteReadings(*m_pBar, stat);
        if (!pReadings)
            return {};
        // For example, the column two past REMOTE_INDOOR shows strReadings[2]. The CLK column
        // instead turns reading 6 into occupancy text.
        const size_t nIndex = size_t(nKey - int(IDS_COL_STAT_REMOTE_INDOOR));
        return nKey == int(IDS_COL_STAT_CLK) ? OccupancyText(pReadings->strReadings[6])
                                             : pReadings->strReadings[nIndex];
    }
    if (nKey == int(IDS_COL_STAT_LED1))
        return LedText(*m_pBar, stat, true);
    if (nKey == int(IDS_COL_STAT_LED2))
        return LedText(*m_pBar, stat, false);

    // The LED and remote columns are handled above because they do not depend on a status record.
    // Everything left needs the current status.
    const SPovYilStatus* pStatus = stat.GetCurrentStatus();
    if (!pStatus || !IsStatusKey(nKey))
        return {};
    const SPovYilStatus& st = *pStatus;
    switch (nKey) {
    case IDS_COL_STAT_INDOOR:
        return st.nIndoorTemp == SPovYilStatus::NO_READING ? QStringLiteral("--") : QString::number(st.nIndoorTemp);
    case IDS_COL_STAT_OUTDOOR:
        return st.nOutdoorTemp == SPovYilStatus::NO_READING || st.nOutdoorTemp == -54
                   ? QStringLiteral("--")
                   : QString::number(st.nOutdoorTemp);
    case IDS_COL_STAT_COOL: return QString::number(st.nCoolSetpoint);
    case IDS_COL_STAT_HEAT: return QString::number(st.nHeatSetpoint);
    case IDS_COL_STAT_MODE: return ModeToText(st.nMode);
    case IDS_COL_STAT_FAN: return FanModeToText(st.nFan);
    case IDS_COL_STAT_OVERRIDE: return st.bOverride ? QStringLiteral("Active") : QStringLiteral("Inactive");
    case IDS_COL_STAT_RECOVERY: return st.bRecovery ? QStringLiteral("Active") : QStringLiteral("Inactive");
    case IDS_COL_STAT_ACTIVE_STAGE: return ChangeoverToText(st.nChangeover);
    case IDS_COL_STAT_STAGES_ON: return QString::number(st.nStage);
    case IDS_COL_STAT_LAST_QUERY: return FormatLocaleDateTime(st.tTime);
    default: return {};
    }
}

// Model code 1 is always red. On an established connection the image follows the login state: 1 is
// blue, 2 is violet, and 4 is green, or the warning image while failures are counted. Anything
// else is grey.
int CMonitorBarPovYilListCtrl::GetItemImage(std::uintptr_t nData) const
{
    const SPovYilData* pStat = Stat(static_cast<uint32_t>(nData));
    if (!pStat)
        return IMAGE_GREY;
    if (pStat->nModelCode == 1)
        return IMAGE_RED;
    switch (pStat->nConnectionStatus) {
    case IDS_CONN_DISCONNECTED: return IMAGE_RED;
    case IDS_CONN_PENDING: return IMAGE_YELLOW;
    case IDS_CONN_ESTABLISHED:
        switch (pStat->nLoginState) {
        case 1: return IMAGE_BLUE;
        case 2: return IMAGE_VIOLET;
        case 4: return pStat->nFailureScore != 0 ? IMAGE_WARNING : IMAGE_GREEN;
        default: return IMAGE_GREY;
        }
    default:
        return IMAGE_GREY;
    }
}

// The name, location and online columns sort without a status record. Every other column first
// splits rows by whether they have one. For example, a row with a status against one without gives
// Compare(false, true) = -1, so in ascending order rows with a status come first.
int CMonitorBarPovYilListCtrl::OnCompareItems(std::uintptr_t nData1, std::uintptr_t nData2, int nColumn) const
{
    const SPovYilData* p1 = Stat(static_cast<uint32_t>(nData1));
    const SPovYilData* p2 = Stat(static_cast<uint32_t>(nData2));
    if (!p1 || !p2)
        return 0;
    const int nKey = GetColumnKey(nColumn);
    if (nKey == int(IDS_COL_STAT_NAME))
        return p1->strName.compare(p2->strName, Qt::CaseInsensitive);
    if (nKey == int(IDS_COL_STAT_LOCATION))
        return Doc()->GetElementName(p1->dwParentID).compare(Doc()->GetElementName(p2->dwParentID),
                                                             Qt::CaseInsensitive);
    // Shown whether or not a status was read, so sorted by what it shows alone.
    if (nKey == int(IDS_COL_STAT_ONLINE))
        return Compare(ShownOnline(*p1), ShownOnline(*p2));

    const SPovYilStatus* s1 = p1->GetCurrentStatus();
    const SPovYilStatus* s2 = p2->GetCurrentStatus();
    if (!s1 || !s2)
        return Compare(s1 == nullptr, s2 == nullptr);

    if (nKey == int(IDS_COL_STAT_LED1) || nKey == int(IDS_COL_STAT_LED2)) {
        if (p1->pLedStates && p2->pLedStates) {
            const bool bGreen = nKey == int(IDS_COL_STAT_LED1);
            // The raw LED bytes are subtracted; only the sign of the result orders the rows.
            return bGreen ? int(p1->pLedStates->bGreen) - int(p2->pLedStates->bGreen)
                          : int(p1->pLedStates->bYellow) - int(p2->pLedStates->bYellow);
        }
        return Compare(p1->pLedStates == nullptr, p2->pLedStates == nullptr);
    }
    if (IsRemoteKey(nKey)) {
        const SPovYilRemoteReadings* r1 = RemoteReadings(*m_pBar, *p1);
        const SPovYilRemoteReadings* r2 = RemoteReadings(*m_pBar, *p2);
        if (r1 && r2) {
            const size_t nIndex = size_t(nKey - int(IDS_COL_STAT_REMOTE_INDOOR));
            // The readings are compared as integers, so "9" sorts before "10" as a number would.
            return Compare(plat::_wtoi(r1->strReadings[nIndex]), plat::_wtoi(r2->strReadings[nIndex]));
        }
        return Compare(r1 == nullptr, r2 == nullptr);
    }
    switch (nKey) {
    case IDS_COL_STAT_INDOOR: return Compare(s1->nIndoorTemp, s2->nIndoorTemp);
    case IDS_COL_STAT_OUTDOOR: return Compare(s1->nOutdoorTemp, s2->nOutdoorTemp);
    case IDS_COL_STAT_COOL: return Compare(s1->nCoolSetpoint, s2->nCoolSetpoint);
    case IDS_COL_STAT_HEAT: return Compare(s1->nHeatSetpoint, s2->nHeatSetpoint);
    case IDS_COL_STAT_MODE: return Compare(s1->nMode, s2->nMode);
    case IDS_COL_STAT_FAN: return Compare(s1->nFan, s2->nFan);
    case IDS_COL_STAT_OVERRIDE: return Compare(s1->bOverride != 0, s2->bOverride != 0);
    case IDS_COL_STAT_RECOVERY: return Compare(s1->bRecovery != 0, s2->bRecovery != 0);
    case IDS_COL_STAT_ACTIVE_STAGE: return Compare(s1->nChangeover, s2->nChangeover);
    case IDS_COL_STAT_STAGES_ON: return Compare(s1->nStage, s2->nStage);
    case IDS_COL_STAT_LAST_QUERY: return Compare(s1->tTime, s2->tTime);
    default: return 0;
    }
}

// The validity line follows only a known connection status. The model and firmware lines appear
// only once those texts are known, and the comm-errors line appears while the failure score is
// above zero.
QString CMonitorBarPovYilListCtrl::GetStatusText(const SPovYilData& stat)
{
    QString strText;
    switch (stat.nConnectionStatus) {
    case IDS_CONN_DISCONNECTED: strText = QStringLiteral("Disconnected\n"); break;
    case IDS_CONN_PENDING: strText = QStringLiteral("Connection Pending\n"); break;
    case IDS_CONN_ESTABLISHED: strText = QStringLiteral("Connected\n"); break;
    default: break;
    }
    if (!strText.isEmpty())
        strText += stat.bDataValid ? QStringLiteral("Data is valid\n\n") : QStringLiteral("Data is NOT valid\n\n");
    if (!stat.strModel.isEmpty())
        strText += QStringLiteral("Model ") + stat.strModel + u'\n';
    if (!stat.strFirmware.isEmpty())
        strText += QStringLiteral("Firmware ") + stat.strFirmware + u'\n';
    if (stat.nFailureScore > 0)
        strText += QStringLiteral("\nComm errors\n");
    return strText;
}

void CMonitorBarPovYilListCtrl::OnStatusImageClick(int nRow)
{
    // A click on no row (row -1) is looked up as id 0.
    const uint32_t dwID = nRow >= 0 ? static_cast<uint32_t>(GetItemData(nRow)) : 0;
    const SPovYilData* pStat = Stat(dwID);
    if (!pStat) {
        TraceLog(4, u"%S()  unable to get element at dwID = %#x at nIndex = %d",
                 "CMonitorBarPovYilListCtrl::OnLButtonDown", dwID, nRow);
        return;
    }
    ShowStatusBalloon(nRow, QStringLiteral("Status"), GetStatusText(*pStat));
}

// ---------------------------------------------------------------- the bar

CMonitorBarPovYil::CMonitorBarPovYil(QWidget* pParent)
    : CMonitorBar(&m_list, QStringLiteral("Thermostats"), BAR_ID, pParent)
    , m_list(this)
    , m_copyEngine(m_agent)
{
    m_copyEngine.SetHost(this);
    OnCreate(IDC_LIST, QStringLiteral("MonitorBarPovYilPos"), IDS_COL_STAT_NAME);
    // The agent posts its replies to this window. WindowProc hands them back to the agent before
    // any other handling.
    m_agent.m_hWnd = GetSafeHwnd();
    // The reconnect timer runs for the bar's whole life. OnTimer decides on each tick whether it
    // acts.
    SetTimer(TIMER_RECONNECT, RECONNECT_PERIOD_MS);
    m_list.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pt) { OnContextMenu(pt); });
}

CMonitorBarPovYil::~CMonitorBarPovYil() = default;

plat::LRESULT CMonitorBarPovYil::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    if (CPovYilAgent::IsReplyMessage(msg) && m_agent.OnMessage(msg, wParam))
        return 1;
    if (msg == WMU_ASK_CREDENTIALS)
        return OnAskCredentials(wParam);
    if (msg == WMU_LOGIN_TURN) {
        // The flag is cleared first so that the next TIMER_LOGIN tick can post another turn.
        m_bLoginTurnPosted = false;
        SendQueuedLogins();
        return 0;
    }
    return CMonitorBar::WindowProc(msg, wParam, lParam);
}

bool CMonitorBarPovYil::AddStat(uint32_t dwID)
{
    // The item data is the element id; adding always succeeds.
    m_list.InsertItem(m_list.GetItemCount(), dwID);
    return true;
}

void CMonitorBarPovYil::RemoveStat(uint32_t dwID)
{
    const int nRow = FindRow(dwID);
    if (nRow < 0) {
        TraceLog(3, u"CMonitorBarPovYil::RemoveStat()  No entry found for dwID = %#x", dwID);
        return;
    }
    m_list.DeleteItem(nRow);
    // The thermostat's data log, log path and outstanding poll numbers are dropped along with its
    // row.
    m_dataLogs.Close(dwID);
    m_dataLogPaths.erase(dwID);
    m_pollRounds.Clear(dwID);
    Invalidate();
}

// Logins are paced to LOGINS_PER_PERIOD per LOGIN_PERIOD_MS, and the first connection in a quiet
// spell starts the period. A login goes out at once only while the queue is empty, so queued
// thermostats keep their order. For example, with a limit of 3, a fourth connection in one period
// is queued. The next tick resets the count and sends it. An id already queued is not added twice.
void CMonitorBarPovYil::OnConnectionEstablished(uint32_t dwID)
{
    // A new connection starts with a clean failure score.
    if (SPovYilData* pStat = Stat(dwID))
        pStat->nFailureScore = 0;
    // Request numbers from the old connection would otherwise keep PollStat and OnReadDataStatus
    // waiting for replies that will never come.
    m_pollRounds.Clear(dwID);
    if (!IsTimerSet(TIMER_LOGIN)) {
        m_nLoginsThisPeriod = 0;
        SetTimer(TIMER_LOGIN, LOGIN_PERIOD_MS);
    }
    if (m_loginQueue.empty() && m_nLoginsThisPeriod < LOGINS_PER_PERIOD) {
        ++m_nLoginsThisPeriod;
        SendLogin(dwID);
    } else if (std::find(m_loginQueue.begin(), m_loginQueue.end(), dwID) == m_loginQueue.end()) {
        m_loginQueue.push_back(dwID);
    }
}

// Runs on each login turn. Queued ids whose element has gone are skipped without using up a slot
// of the period.
void CMonitorBarPovYil::SendQueuedLogins()
{
    m_nLoginsThisPeriod = 0;
    if (g_bClosing || g_bWorkOffline)
        m_loginQueue.clear(); // their connections are going
    while (!m_loginQueue.empty() && m_nLoginsThisPeriod < LOGINS_PER_PERIOD) {
        const uint32_t dwID = m_loginQueue.front();
        m_loginQueue.pop_front();
        if (!Stat(dwID))
            continue;
        ++m_nLoginsThisPeriod;
        SendLogin(dwID);
    }
    // A quiet period ends the pacing; the next connection starts it again.
    if (m_loginQueue.empty() && m_nLoginsThisPeriod == 0)
        KillTimer(TIMER_LOGIN);
}

void CMonitorBarPovYil::OnConnectionStatusChange(uint32_t dwID, int nStatus)
{
    if (SPovYilData* pStat = Stat(dwID))
        pStat->nConnectionStatus = nStatus;
    RedrawRow(dwID);
    // What it reported is old until it answers on a new connection.
    if (nStatus == int(IDS_CONN_DISCONNECTED))
        SetUnanswered(dwID, true);
}

void CMonitorBarPovYil::SetUnanswered(uint32_t dwID, bool bUnanswered)
{
    // Nothing happens when the flag does not change, so the row and views are redrawn only when
    // the state actually flips.
    SPovYilData* pStat = Stat(dwID);
    if (!pStat || (pStat->bUnanswered != 0) == bUnanswered)
        return;
    pStat->bUnanswered = bUnanswered ? 1 : 0;
    RedrawRow(dwID);
    if (CMainFrame* pFrame = CMainFrame::GetMainFrame())
        pFrame->UpdateAllViews(dwID);
}

// The cache key puts the thermostat id in the high 32 bits and the page type in the low bits;
// thermostat 0x12 with type 5 gives 0x0000001200000005. A cached page is reused only while it
// still has that type and parent; otherwise GetChild looks it up again. The result is 0 without a
// document or for thermostat 0.
uint32_t CMonitorBarPovYil::FindPage(uint32_t dwStat, uint32_t dwType) const
{
    CJovDoc* pDoc = Doc();
    if (!pDoc || dwStat == 0)
        return 0;
    uint32_t& dwPage = m_pages[(uint64_t(dwStat) << 32) | dwType];
    if (dwPage == 0 || pDoc->GetElementType(dwPage) != dwType || pDoc->GetParentID(dwPage) != dwStat)
        dwPage = pDoc->GetChild(dwStat, dwType);
    return dwPage;
}

int CMonitorBarPovYil::SendLogin(uint32_t dwID)
{
    SPovYilData* pStat = Stat(dwID);
    if (!pStat) {
        TraceLog(4, u"CMonitorBarPovYil::SendLogin()  no element exists for dwID = %#x", dwID);
        return 0;
    }
    // State 1 shows the row as login pending (blue) until the reply arrives. The return value is
    // the request's sequence number.
    pStat->nLoginState = 1;
    RedrawRow(dwID);
    auto pLogin = std::make_unique<SPovYilLogin>();
    pLogin->strUser = pStat->strUser;
    pLogin->strPassword = pStat->strPassword;
    return m_agent.Write<CMD_WML>(dwID, pLogin); // a refused record is freed here
}

void CMonitorBarPovYil::Subscribe(plat::HWND hWnd)
{
    m_subscribers.insert(hWnd);
}

void CMonitorBarPovYil::Unsubscribe(plat::HWND hWnd)
{
    m_subscribers.erase(hWnd);
}

// Copies run in m_copyEngine. It learns of replies through OnCommandResult and reports progress
// and results through the bar, which is its host.
void CMonitorBarPovYil::CopyPages(uint32_t dwSource, const std::vector<uint32_t>& targets)
{
    m_copyEngine.CopyPages(dwSource, targets);
}

void CMonitorBarPovYil::CancelCopies()
{
    m_copyEngine.Cancel();
}

void CMonitorBarPovYil::ForgetCopies()
{
    m_copyEngine.Forget();
}

namespace {

CJovStatusBar* StatusBar()
{
    CMainFrame* pFrame = CMainFrame::GetMainFrame();
    return pFrame ? pFrame->GetStatusBar() : nullptr;
}

} // namespace

void CMonitorBarPovYil::ResetProgress()
{
    if (CJovStatusBar* pBar = StatusBar())
        pBar->ResetProgress();
}

void CMonitorBarPovYil::AddProgressRange(int n)
{
    if (CJovStatusBar* pBar = StatusBar())
        pBar->AddProgressRange(n);
}

void CMonitorBarPovYil::StepProgress(int n)
{
    if (CJovStatusBar* pBar = StatusBar())
        pBar->StepProgress(n);
}

void CMonitorBarPovYil::SetStatusText(const QString& strText)
{
    if (CJovStatusBar* pBar = StatusBar())
        pBar->showMessage(strText);
}

// Runs the copy results dialog modally and returns how it was closed.
int CMonitorBarPovYil::ShowResults(const CopyOperations& finished)
{
    CTasksPovyilCopyResultsDlg dlg(nullptr, &finished);
    return dlg.DoModal();
}

// ---------------------------------------------------------------- replies

void CMonitorBarPovYil::OnCommandResult(uint32_t dwID, const SCommandResult* pResult)
{
    if (!pResult)
        return;
    // By its number alone: the page it was sent for may be gone by now.
    m_pollRounds.Answered(pResult->nSeq);
    CLeftView* pTree = Tree();
    // Replies for a page count against the thermostat that owns that page. Without a tree there is
    // no owner, and the scoring below is skipped.
    const uint32_t dwOwner = pTree ? pTree->GetOwningPovYil(dwID) : 0;
    // Requests dropped with a connection the program closed itself (an edited
    // address, the program closing) say nothing of the thermostat: counted,
    // they would drop the new connection that replaced the old one.
    const bool bDropped = pResult->nResult == CMD_RESULT_ABORTED || pResult->nResult == CMD_RESULT_CLOSING;
    // The score counts failures of the connection: a read that got some of its
    // lines was answered, and a line the thermostat lacks would otherwise drop
    // it on every poll.
    const bool bAnswered = pResult->IsAnswered();
    if (SPovYilData* pOwner = Stat(dwOwner); pOwner && !bDropped) {
        if (bAnswered) {
            if (pOwner->nFailureScore > 0) {
                --pOwner->nFailureScore;
                RedrawRow(dwOwner);
            }
        } else {
            // Each failure adds FAILURE_STEP, while each answered reply takes off only one. With a
            // step of s, one failure is therefore undone only by s answered replies.
            pOwner->nFailureScore += FAILURE_STEP;
            RedrawRow(dwOwner);
            if (pOwner->nFailureScore >= FAILURE_LIMIT) {
                // The score is cleared before the disconnect so that the reconnection starts from
                // zero.
                pOwner->nFailureScore = 0;
                // The thermostat's connection, also when the failing replies were its pages'.
                CProxy::Get().DisconnectController(dwOwner);
            }
        }
    }

    // A reply that came back, if only in part, shows it answers; a failed
    // poll that it does not.
    if (Stat(dwOwner) && !bDropped) {
        if (bAnswered)
            SetUnanswered(dwOwner, false);
        else if (pResult->nCmd == CMD_RDS || pResult->nCmd == CMD_RAS)
            SetUnanswered(dwOwner, true);
    }

    m_copyEngine.OnCommandComplete(dwID, pResult);

    // A copy, so a subscriber that leaves while it is told cannot upset the walk.
    const std::set<plat::HWND> subscribers = m_subscribers;
    for (plat::HWND hWnd : subscribers)
        if (m_subscribers.count(hWnd))
            plat::SendMessage(hWnd, WMU_POVYIL_RESULT, plat::WPARAM(dwID),
                              plat::LPARAM(reinterpret_cast<std::intptr_t>(pResult)));

    // The per-command handlers run after the score, the unanswered flag, the copy engine and the
    // subscribers have all seen the result.
    switch (pResult->nCmd) {
    case CMD_RAS:
        RedrawRow(dwID);
        // The data log is written only when the result code is 1.
        if (pResult->nResult == 1)
            WriteDataLog(dwID);
        break;
    case CMD_REV:
        OnReadVersion(dwID, pResult);
        break;
    case CMD_WML:
        OnWriteModuleLogin(dwID, pResult);
        break;
    case CMD_RDS:
        OnReadDataStatus(dwID, pResult);
        break;
    default:
        break;
    }
}

// Acts on the login state the reply left on the thermostat. State 4 goes on to read the version;
// state 2 asks the user for credentials.
void CMonitorBarPovYil::OnWriteModuleLogin(uint32_t dwID, const SCommandResult* pResult)
{
    RedrawRow(dwID);
    SPovYilData* pStat = Stat(dwID);
    if (!pStat)
        return;
    if (pResult->nResult != 1) {
        TraceLog(3, u"CMonitorBarPovYil::OnWriteModuleLogin()  No response from thermostat during login");
        // The dropped connection is reconnected later by PollStat.
        CProxy::Get().DisconnectController(dwID);
    }
    if (pStat->nLoginState == 4) {
        m_agent.Read<CMD_REV>(dwID);
    } else if (pStat->nLoginState == 2) {
        // Not inside the fan-out: the dialog runs from the bar's own queue,
        // once per thermostat at a time.
        if (m_credentialsAsked.insert(dwID).second)
            plat::PostMessage(GetSafeHwnd(), WMU_ASK_CREDENTIALS, plat::WPARAM(dwID));
    }
}

// Runs later, from the bar's message queue, so the login state is checked again first. Every path
// clears the thermostat from m_credentialsAsked, so a later refusal can ask once more. Accepted
// credentials are stored, the document is marked modified, and the login is sent again.
plat::LRESULT CMonitorBarPovYil::OnAskCredentials(plat::WPARAM wParam)
{
    const auto dwID = static_cast<uint32_t>(wParam);
    const SPovYilData* pStat = Stat(dwID);
    if (!pStat || pStat->nLoginState != 2 || g_bClosing) {
        m_credentialsAsked.erase(dwID);
        return 0;
    }
    CCredentialsDlg dlg(this);
    dlg.m_strStatName = pStat->strName;
    dlg.m_strUser = pStat->strUser;
    dlg.m_strPassword = pStat->strPassword;
    const int nResult = plat::RunModal(dlg);
    m_credentialsAsked.erase(dwID);
    // The dialog ran its own event loop: the thermostat may be gone by now.
    SPovYilData* pAfter = Stat(dwID);
    if (nResult != plat::IDOK || !pAfter)
        return 0;
    pAfter->strUser = dlg.m_strUser;
    pAfter->strPassword = dlg.m_strPassword;
    Doc()->SetModifiedFlag();
    SendLogin(dwID);
    return 0;
}

void CMonitorBarPovYil::OnReadVersion(uint32_t dwID, const SCommandResult* pResult)
{
    const int nRow = FindRow(dwID);
    UpdateCell(nRow, IDS_COL_STAT_NAME);
    const SPovYilData* pStat = Stat(dwID);
    // The chain goes on only after a successful reply from a model other than code 1.
    if (!pStat || pResult->nResult != 1 || pStat->nModelCode == 1)
        return;
    // The pages are brought into line before the data status read, so that later reads find the
    // pages they need.
    SyncOptionalPages(dwID);
    m_pollRounds.Add(dwID, m_agent.Read<CMD_RDS>(dwID));
}

// Makes the thermostat's child pages match its model and flags. Model 2 gets a remote page with a
// tree item. Model 3 with humidity gets a remote page without one. Any other model loses its
// remote page. A relay page follows the humidity flag. The E flag chooses an events page over a
// vacation page, and the other of the two is removed. If any page got a tree item, the
// thermostat's children are sorted again.
void CMonitorBarPovYil::SyncOptionalPages(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    const SPovYilData* pStat = Stat(dwID);
    bool bTreeAdded = false;
    auto newPage = [&](auto pPage) {
        pPage->dwParentID = dwID;
        return pPage;
    };

    const uint32_t dwRemote = FindPage(dwID, ET_POVYIL_REMOTE);
    if (pStat->nModelCode == 2) {
        if (!dwRemote)
            bTreeAdded |= CElementFactory::AddPovYilRemote(
                newPage(std::make_unique<Elements::SPovYilRemoteData>(pDoc->NewElementID())), false);
    } else if (pStat->nModelCode == 3 && pStat->bHumidity) {
        if (!dwRemote) {
            // Kept for the humidity readings only: no tree item, no change to save.
            const bool bModified = pDoc->IsModified();
            CElementFactory::AddPovYilRemote(
                newPage(std::make_unique<Elements::SPovYilRemoteData>(pDoc->NewElementID())), true);
            pDoc->SetModifiedFlag(bModified);
        }
    } else if (dwRemote) {
        CElementFactory::RemoveElement(dwRemote);
    }

    const uint32_t dwRelay = FindPage(dwID, ET_POVYIL_RELAY);
    if (pStat->bHumidity && !dwRelay)
        bTreeAdded |= CElementFactory::AddPovYilRelay(
            newPage(std::make_unique<Elements::SPovYilRelayData>(pDoc->NewElementID())));
    else if (!pStat->bHumidity && dwRelay)
        CElementFactory::RemoveElement(dwRelay);

    const uint32_t dwVacation = FindPage(dwID, ET_POVYIL_VACATION);
    const uint32_t dwEvents = FindPage(dwID, ET_POVYIL_EVENT);
    if (pStat->bEFlag) {
        if (dwVacation)
            CElementFactory::RemoveElement(dwVacation);
        if (!dwEvents)
            bTreeAdded |= CElementFactory::AddPovYilEvent(
                newPage(std::make_unique<Elements::SPovYilEventData>(pDoc->NewElementID())));
    } else {
        if (!dwVacation)
            bTreeAdded |= CElementFactory::AddPovYilVacation(
                newPage(std::make_unique<Elements::SPovYilVacationData>(pDoc->NewElementID())));
        if (dwEvents)
            CElementFactory::RemoveElement(dwEvents);
    }

    if (bTreeAdded)
        if (CLeftView* pTree = Tree())
            pTree->SortChildren(dwID);
}

// With valid data, the first status read (an empty status list) triggers the initial settings
// reads and a reload of the open view; the status reads follow. With invalid data, the thermostat
// is sent a reboot write and disconnected, and its status list is cleared.
void CMonitorBarPovYil::OnReadDataStatus(uint32_t dwID, const SCommandResult* pResult)
{
    SPovYilData* pStat = Stat(dwID);
    if (pResult->nResult != 1 || !pStat)
        return;
    if (pStat->bDataValid) {
        // What an earlier answer asked for is still on its way: asking again
        // would only lengthen the queue of a slow thermostat.
        if (m_pollRounds.IsWaiting(dwID))
            return;
        if (pStat->lstStatus.empty()) {
            ReadInitialSettings(dwID);
            ReloadActiveView(dwID);
        }
        RequestStatus(dwID);
        return;
    }
    auto pReboot = std::make_unique<SPovYilValue>();
    m_agent.Write<CMD_WMRN>(dwID, pReboot);
    CProxy::Get().DisconnectController(dwID);
    pStat->lstStatus.clear();
    RedrawRow(dwID);
}

// Every read joins the thermostat's round, so polling waits until all of them are answered. The
// remote read is sent only for model 2, the model that has a remote page with readings.
void CMonitorBarPovYil::ReadInitialSettings(uint32_t dwID)
{
    const SPovYilData* pStat = Stat(dwID);
    const auto round = [&](int nSeq) { m_pollRounds.Add(dwID, nSeq); };
    const uint32_t dwBasic = FindPage(dwID, ET_POVYIL_CONFIG_BASIC);
    round(m_agent.Read<CMD_RMTN>(dwBasic));
    round(m_agent.Read<CMD_RTS>(dwBasic));
    round(m_agent.Read<CMD_RMTD>(FindPage(dwID, ET_POVYIL_DATE_TIME)));
    round(m_agent.Read<CMD_RCL>(dwBasic));
    round(m_agent.Read<CMD_RMNS_PORTS>(dwID));
    round(m_agent.Read<CMD_RDC>(FindPage(dwID, ET_POVYIL_DIP_SWITCHES)));
    round(m_agent.Read<CMD_RMTG>(dwBasic));
    if (pStat && pStat->nModelCode == 2)
        round(m_agent.Read<CMD_RRIN>(FindPage(dwID, ET_POVYIL_REMOTE)));
}

// The right view is reloaded only when the tree's selection is this thermostat itself or one of
// its direct pages.
void CMonitorBarPovYil::ReloadActiveView(uint32_t dwID)
{
    CLeftView* pTree = Tree();
    CMainFrame* pFrame = CMainFrame::GetMainFrame();
    if (!pTree || !pFrame)
        return;
    const uint32_t dwSelected = pTree->GetSelectedID();
    if (dwSelected == 0)
        return;
    const uint32_t dwParent = pTree->GetParentID(dwSelected);
    if (dwSelected != dwID && dwParent != dwID)
        return;
    const int nIndex = CLeftView::GetRightViewIndex(dwSelected, dwParent);
    if (nIndex >= 0)
        pFrame->ReloadRightView(nIndex, dwSelected);
}

// The remote readings are read only for model 2. Each sequence number joins the round that
// PollStat waits on.
void CMonitorBarPovYil::RequestStatus(uint32_t dwID)
{
    const SPovYilData* pStat = Stat(dwID);
    const auto round = [&](int nSeq) { m_pollRounds.Add(dwID, nSeq); };
    if (pStat && pStat->nModelCode == 2)
        round(m_agent.Read<CMD_RRA>(FindPage(dwID, ET_POVYIL_REMOTE)));
    round(m_agent.Read<CMD_RLR>(dwID));
    round(m_agent.Read<CMD_RAS>(dwID));
}

// ---------------------------------------------------------------- timers

void CMonitorBarPovYil::OnTimer(plat::UINT_PTR nIDEvent)
{
    // The base class sees every tick first. Login ticks are handled even while the bar is busy or
    // offline.
    CMonitorBar::OnTimer(nIDEvent);
    if (nIDEvent == TIMER_LOGIN) {
        // At most one login turn is queued at a time. If the post fails, the flag stays false, and
        // the next tick tries again.
        if (!m_bLoginTurnPosted)
            m_bLoginTurnPosted = plat::PostMessage(GetSafeHwnd(), WMU_LOGIN_TURN);
        return;
    }
    if (g_bBusy || g_bClosing || g_bWorkOffline) {
        StopPollRound(); // the next tick starts afresh
        return;
    }
    // The reconnect timer acts only while thermostat polling is off. When polling is on, each poll
    // round reconnects lost thermostats through PollStat.
    if (nIDEvent == TIMER_POLL)
        StartPollRound();
    else if (nIDEvent == TIMER_POLL_SLOT)
        PollDue();
    else if (nIDEvent == TIMER_RECONNECT && !g_bThermostatPollingEnable)
        ReconnectDisconnected();
}

void CMonitorBarPovYil::StartPollRound()
{
    std::vector<uint32_t> ids;
    ids.reserve(size_t(m_list.GetItemCount()));
    for (int nRow = 0; nRow < m_list.GetItemCount(); ++nRow)
        ids.push_back(static_cast<uint32_t>(m_list.GetItemData(nRow)));
    // The round is given every row's id, the polling interval in milliseconds with a negative
    // interval taken as 0 (60 s becomes 60000), and the current tick count.
    m_pollRound.Start(ids, static_cast<uint32_t>(std::max(GetPollingInterval(), 0)) * 1000u,
                      plat::GetTickCount64());
    PollDue();
}

void CMonitorBarPovYil::PollDue()
{
    if (!IsPolling()) {
        StopPollRound();
        return;
    }
    // Gone elements stay in the round and are skipped at their moment.
    for (uint32_t dwID : m_pollRound.TakeDue(plat::GetTickCount64()))
        PollStat(dwID, true);
    // A negative time means nothing is left in the round, so the slot timer stops. Otherwise the
    // next slot is at least POLL_SLICE_MS away.
    const int64_t nNext = m_pollRound.TimeToNext(plat::GetTickCount64());
    if (nNext < 0)
        KillTimer(TIMER_POLL_SLOT);
    else
        SetTimer(TIMER_POLL_SLOT, std::max(static_cast<plat::UINT>(nNext), POLL_SLICE_MS));
}

void CMonitorBarPovYil::StopPollRound()
{
    m_pollRound.Clear();
    KillTimer(TIMER_POLL_SLOT);
}

// Goes through every row with polling of logged-in thermostats off, so the only thing it does is
// reconnect thermostats that have lost their connection.
void CMonitorBarPovYil::ReconnectDisconnected()
{
    std::vector<uint32_t> ids;
    for (int nRow = 0; nRow < m_list.GetItemCount(); ++nRow)
        ids.push_back(static_cast<uint32_t>(m_list.GetItemData(nRow)));
    for (uint32_t dwID : ids)
        PollStat(dwID, false);
}

void CMonitorBarPovYil::PollStat(uint32_t dwID, bool bPollLoggedIn)
{
    const SPovYilData* pStat = Stat(dwID);
    if (!pStat)
        return;
    // A lost connection is reconnected whatever the caller asked for. Status polling applies only
    // to thermostats that are logged in (state 4).
    if (pStat->nConnectionStatus == IDS_CONN_DISCONNECTED) {
        TraceLog(2, u"Trying to reconnect to 0x%x", dwID);
        CProxy::Get().ReconnectController(dwID);
    } else if (bPollLoggedIn && pStat->nLoginState == 4) {
        // The last poll is still being answered: this tick leaves it be, the
        // next one asks again.
        if (!m_pollRounds.IsWaiting(dwID))
            m_pollRounds.Add(dwID, m_agent.Read<CMD_RDS>(dwID));
    }
}

// ---------------------------------------------------------------- context menu

void CMonitorBarPovYil::OnContextMenu(const QPoint& ptViewport)
{
    const int nRow = m_list.indexAt(ptViewport).row();
    // A right click below the last row opens no menu.
    if (nRow < 0)
        return;
    const uint32_t dwID = static_cast<uint32_t>(m_list.GetItemData(nRow));
    if (const SPovYilData* pStat = Stat(dwID))
        ShowElementMenu(ptViewport, dwID, pStat->strName, true, "CMonitorBarPovYil::OnContextMenu");
}
