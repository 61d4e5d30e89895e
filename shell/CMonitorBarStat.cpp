/*
 * Fills the "Thermostats" table with one row per thermostat element and keeps each row's status
 * current by polling. Each poll tick asks one row's thermostat, in round-robin order, for its
 * status, LEDs and override. While the table shows one controller's thermostats, every other ready
 * controller also gets one thermostat polled per tick from its own cursor. The reply handlers copy
 * readings into the status, set valid bits, redraw the row and, for status replies, check alarm
 * bands. A raised alarm opens a dialog, and a snooze or acknowledgement from it goes through
 * m_snoozes and a snooze timer, which re-polls the thermostat when its snooze runs out.
 */
#include "shell/CMonitorBarStat.h"

#include "comm/CProxy.h"
#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "dialogs/CAlarmDlg.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SControllerData.h"
#include "model/SThermostatData.h"
#include "model/TimeTexts.h"
#include "platform/CJovSettings.h"
#include "platform/Format.h"
#include "platform/MessageMap.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"
#include "res/StringIds.h"
#include "shell/CMainFrame.h"
#include "uicore/WindowMessages.h"

#include <algorithm>

using Elements::SThermostatData;
using S = Elements::SThermostatStatus;

namespace {

CJovDoc* Doc()
{
    return CJovDoc::GetDoc();
}

SThermostatData* Stat(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    return pDoc ? pDoc->GetThermostatData(dwID) : nullptr;
}

template <class T>
int Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The valid bit that makes a column's cell show a value; 0 for the columns
// shown always.
int32_t ValidBit(int nKey)
{
    switch (nKey) {
    // Each column's cell stays empty until the matching valid bit is set by a reply.
    case IDS_COL_STAT_ONLINE: return S::VALID_ONLINE;
    case IDS_COL_STAT_INDOOR: return S::VALID_INDOOR;
    case IDS_COL_STAT_OUTDOOR: return S::VALID_OUTDOOR;
    case IDS_COL_STAT_MODE: return S::VALID_MODE;
    case IDS_COL_STAT_FAN: return S::VALID_FAN;
    case IDS_COL_STAT_DAY_NIGHT: return S::VALID_DAY_NIGHT;
    case IDS_COL_STAT_COOL_DAY: return S::VALID_COOL_DAY;
    case IDS_COL_STAT_COOL_NIGHT: return S::VALID_COOL_NIGHT;
    case IDS_COL_STAT_HEAT_DAY: return S::VALID_HEAT_DAY;
    case IDS_COL_STAT_HEAT_NIGHT: return S::VALID_HEAT_NIGHT;
    case IDS_COL_STAT_OVERRIDE: return S::VALID_OVERRIDE;
    case IDS_COL_STAT_OVERRIDE_LEFT: return S::VALID_OVERRIDE_MINUTES;
    case IDS_COL_STAT_LED1: return S::VALID_LED1;
    case IDS_COL_STAT_LED2: return S::VALID_LED2;
    case IDS_COL_STAT_ACTIVE_STAGE: return S::VALID_CALL;
    case IDS_COL_STAT_STAGES_ON: return S::VALID_STAGES;
    case IDS_COL_STAT_LAST_QUERY: return S::VALID_LAST_QUERY;
    // Name and address return 0 because GetItemText handles them before it checks any bits.
    default: return 0;
    }
}

std::unique_ptr<SCommandRequest> TakeRequest(plat::WPARAM wParam)
{
    return plat::TakePayload<SCommandRequest>(wParam);
}

} // namespace

// ---------------------------------------------------------------- the list

void CMonitorBarStatListCtrl::InsertColumns()
{
    // This loop needs the column ids to run in one unbroken sequence from NAME to LAST_QUERY; the
    // on-screen column order is id order.
    for (unsigned nKey = IDS_COL_STAT_NAME; nKey <= IDS_COL_STAT_LAST_QUERY; ++nKey)
        InsertColumn(nKey);
}

QString CMonitorBarStatListCtrl::GetItemText(std::uintptr_t nData, int nKey) const
{
    const SThermostatData* pStat = Stat(static_cast<uint32_t>(nData));
    if (!pStat)
        return {};
    const S& s = pStat->status;
    if (nKey == int(IDS_COL_STAT_NAME))
        return pStat->strName;
    // The address is shown unsigned, whatever its stored type.
    if (nKey == int(IDS_COL_STAT_ADDRESS))
        return QString::number(static_cast<uint32_t>(pStat->nAddress));
    const int32_t nBit = ValidBit(nKey);
    // Columns with no valid bit, or whose bit is still clear, stay empty.
    if (nBit == 0 || !(s.nValidMask & nBit))
        return {};
    switch (nKey) {
    case IDS_COL_STAT_ONLINE: return s.bOnline ? QStringLiteral("Yes") : QStringLiteral("No");
    case IDS_COL_STAT_INDOOR: return QString::number(s.nIndoorTemp);
    case IDS_COL_STAT_OUTDOOR:
        // The NO_OUTDOOR_SENSOR value shows as "N/A" instead of a number.
        return s.nOutdoorTemp == S::NO_OUTDOOR_SENSOR ? QStringLiteral("N/A") : QString::number(s.nOutdoorTemp);
    case IDS_COL_STAT_MODE: return s.strMode;
    case IDS_COL_STAT_FAN: return s.strFan;
    case IDS_COL_STAT_DAY_NIGHT: return s.strDayNight;
    case IDS_COL_STAT_COOL_DAY: return QString::number(s.nCoolDay);
    case IDS_COL_STAT_COOL_NIGHT: return QString::number(s.nCoolNight);
    case IDS_COL_STAT_HEAT_DAY: return QString::number(s.nHeatDay);
    case IDS_COL_STAT_HEAT_NIGHT: return QString::number(s.nHeatNight);
    case IDS_COL_STAT_OVERRIDE:
        // Any nonzero minutes count as active, with the current mode appended, so mode "Heat"
        // shows "Active - Heat".
        return s.nOverrideMinutes != 0 ? QStringLiteral("Active - ") + s.strMode : QStringLiteral("Inactive");
    case IDS_COL_STAT_OVERRIDE_LEFT: return QString::number(s.nOverrideMinutes);
    case IDS_COL_STAT_LED1: return s.bLed1State ? QStringLiteral("On") : QStringLiteral("Off");
    case IDS_COL_STAT_LED2: return s.bLed2State ? QStringLiteral("On") : QStringLiteral("Off");
    case IDS_COL_STAT_ACTIVE_STAGE: return s.strCall;
    case IDS_COL_STAT_STAGES_ON: return QString::number(s.nStagesOn);
    case IDS_COL_STAT_LAST_QUERY: return FormatLocaleDateTime(s.tLastQuery);
    default: return {};
    }
}

int CMonitorBarStatListCtrl::GetItemImage(std::uintptr_t nData) const
{
    const SThermostatData* pStat = Stat(static_cast<uint32_t>(nData));
    // Grey until the first RAS reply or failure sets VALID_ONLINE.
    if (!pStat || !(pStat->status.nValidMask & S::VALID_ONLINE))
        return IMAGE_GREY;
    return pStat->status.bOnline ? IMAGE_GREEN : IMAGE_RED;
}

QColor CMonitorBarStatListCtrl::OnGetCellBkColor(std::uintptr_t nData, int) const
{
    // Only the row last polled by Poll is tinted; an id of 0 means no row is marked, and an empty
    // colour leaves the default background.
    if (m_dwPolledID != 0 && static_cast<uint32_t>(nData) == m_dwPolledID)
        return QColor(POLLED_ROW_COLOUR);
    return {};
}

int CMonitorBarStatListCtrl::OnCompareItems(std::uintptr_t nData1, std::uintptr_t nData2, int nColumn) const
{
    const SThermostatData* p1 = Stat(static_cast<uint32_t>(nData1));
    const SThermostatData* p2 = Stat(static_cast<uint32_t>(nData2));
    // Rows whose elements are gone compare equal.
    if (!p1 || !p2)
        return 0;
    const S& a = p1->status;
    const S& b = p2->status;
    switch (GetColumnKey(nColumn)) {
    case IDS_COL_STAT_NAME: return p1->strName.compare(p2->strName, Qt::CaseInsensitive);
    case IDS_COL_STAT_MODE: return a.strMode.compare(b.strMode, Qt::CaseInsensitive);
    case IDS_COL_STAT_FAN: return a.strFan.compare(b.strFan, Qt::CaseInsensitive);
    case IDS_COL_STAT_DAY_NIGHT: return a.strDayNight.compare(b.strDayNight, Qt::CaseInsensitive);
    case IDS_COL_STAT_ACTIVE_STAGE: return a.strCall.compare(b.strCall, Qt::CaseInsensitive);
    case IDS_COL_STAT_ADDRESS: return Compare(p1->nAddress, p2->nAddress);
    case IDS_COL_STAT_INDOOR: return Compare(a.nIndoorTemp, b.nIndoorTemp);
    case IDS_COL_STAT_OUTDOOR: return Compare(a.nOutdoorTemp, b.nOutdoorTemp);
    case IDS_COL_STAT_COOL_DAY: return Compare(a.nCoolDay, b.nCoolDay);
    case IDS_COL_STAT_COOL_NIGHT: return Compare(a.nCoolNight, b.nCoolNight);
    case IDS_COL_STAT_HEAT_DAY: return Compare(a.nHeatDay, b.nHeatDay);
    case IDS_COL_STAT_HEAT_NIGHT: return Compare(a.nHeatNight, b.nHeatNight);
    case IDS_COL_STAT_STAGES_ON: return Compare(a.nStagesOn, b.nStagesOn);
    // Flags are compared as bools, so any nonzero value sorts as one value above 0.
    case IDS_COL_STAT_ONLINE: return Compare(a.bOnline != 0, b.bOnline != 0);
    case IDS_COL_STAT_LED1: return Compare(a.bLed1State != 0, b.bLed1State != 0);
    case IDS_COL_STAT_LED2: return Compare(a.bLed2State != 0, b.bLed2State != 0);
    case IDS_COL_STAT_LAST_QUERY: return Compare(a.tLastQuery, b.tLastQuery);
    case IDS_COL_STAT_OVERRIDE:
    // Both override columns sort by the minutes left.
    case IDS_COL_STAT_OVERRIDE_LEFT: return Compare(a.nOverrideMinutes, b.nOverrideMinutes);
    default: return 0;
    }
}

// The title and text depend on the same online state as the status image.
std::pair<QString, QString> CMonitorBarStatListCtrl::GetStatusBalloon(const SThermostatData& stat)
{
    if (!(stat.status.nValidMask & S::VALID_ONLINE))
        return {QStringLiteral("Unavailable"), QStringLiteral("No attempt has been made to communicate with this "
                                                              "thermostat yet.")};
    if (stat.status.bOnline)
        return {QStringLiteral("Established"), QStringLiteral("The thermostat is online and operational.")};
    return {QStringLiteral("Unresponsive"), QStringLiteral("The thermostat is not responding.")};
}

void CMonitorBarStatListCtrl::OnStatusImageClick(int nRow)
{
    // A negative row maps to id 0, which no lookup finds.
    const uint32_t dwID = nRow >= 0 ? static_cast<uint32_t>(GetItemData(nRow)) : 0;
    const SThermostatData* pStat = Stat(dwID);
    if (!pStat) {
        TraceLog(4, u"%S()  unable to get element at dwID = %#x at nIndex = %d", "CMonitorBarStatListCtrl::OnLButtonDown",
                 dwID, nRow);
        return;
    }
    const auto [strTitle, strText] = GetStatusBalloon(*pStat);
    ShowStatusBalloon(nRow, strTitle, strText);
}

// ---------------------------------------------------------------- the bar

CMonitorBarStat::CMonitorBarStat(QWidget* pParent)
    : CMonitorBar(&m_list, QStringLiteral("Thermostats"), BAR_ID, pParent)
{
    // No timers are started here; OnTimer reacts to TIMER_POLL and to TIMER_SNOOZE, the latter
    // started by OnAlarmSnooze.
    OnCreate(IDC_LIST, QStringLiteral("MonitorBarStatPos"), IDS_COL_STAT_NAME);
}

PLAT_MESSAGE_MAP(CMonitorBarStat, CMonitorBar,
    plat::On(WMU_REFRESH_STAT, &CMonitorBarStat::OnRefresh),
    plat::On(WMU_SNOOZE_INDOOR_ALARM, &CMonitorBarStat::OnAlarmInSnooze),
    plat::On(WMU_SNOOZE_OUTDOOR_ALARM, &CMonitorBarStat::OnAlarmOutSnooze),
    plat::On(CMD_RAS, &CMonitorBarStat::OnCmd_RAS),
    plat::On(CMD_ISOS, &CMonitorBarStat::OnCmd_RISOS),
    plat::On(CMD_LFLW, &CMonitorBarStat::OnCmd_RLFLW),
    plat::On(CMD_RLT, &CMonitorBarStat::OnCmd_RLT))

bool CMonitorBarStat::AddStat(uint32_t dwID)
{
    // One row per thermostat: a new one may already have come in with its
    // controller's rows when it was selected.
    if (FindRow(dwID) >= 0)
        return true;
    // The row is appended, and Resort moves it to its sorted place.
    m_list.InsertItem(m_list.GetItemCount(), dwID);
    m_list.Resort();
    return true;
}

void CMonitorBarStat::RemoveStat(uint32_t dwID)
{
    const int nRow = FindRow(dwID);
    if (nRow < 0) {
        TraceLog(3, u"CMonitorBarStat::RemoveStat()  No entry found for dwID = %#x", dwID);
        return;
    }
    m_list.DeleteItem(nRow);
    // The removed id's poll entries are dropped so they no longer count as waiting.
    m_pollRounds.Clear(dwID);
}

void CMonitorBarStat::ShowControllerThermostats(uint32_t dwControllerID, const std::vector<uint32_t>& ids)
{
    // Asking again for the controller already shown changes nothing, so the rows and the
    // round-robin position stay.
    if (dwControllerID == m_dwShownController)
        return;
    m_dwShownController = dwControllerID;
    DeleteAllRows();
    // The polled mark and round robin start over, because the old row indexes no longer match the
    // new rows.
    m_list.SetPolledID(0);
    m_nRoundRobin = 0;
    for (uint32_t dwID : ids)
        AddStat(dwID);
}

// ---------------------------------------------------------------- polling

void CMonitorBarStat::OnTimer(plat::UINT_PTR nIDEvent)
{
    CMonitorBar::OnTimer(nIDEvent);
    // TIMER_POLL drives the regular round, and TIMER_SNOOZE checks whether any snoozed alarm is
    // due.
    if (nIDEvent == TIMER_POLL)
        Poll();
    else if (nIDEvent == TIMER_SNOOZE)
        PollDueSnoozes();
}

void CMonitorBarStat::Poll()
{
    CJovDoc* pDoc = Doc();
    const int nRows = m_list.GetItemCount();
    // Nothing is polled while busy, closing or offline, or with no rows or no document.
    if (g_bBusy || g_bClosing || g_bWorkOffline || nRows == 0 || !pDoc)
        return;
    // A thermostat whose controller is not ready is skipped with one warning;
    // the next tick goes on to the next row, and the other controllers' round
    // below runs all the same, so one controller down does not stop the
    // polling of the others' thermostats. One whose last poll is still on
    // its way is skipped the same way: the line answers one request at a
    // time, and a slow or silent one would otherwise queue a poll a tick.
    const auto dwPolled = static_cast<uint32_t>(m_list.GetItemData(m_nRoundRobin % nRows));
    // The counter advances even when the row is skipped below, so a skipped row never blocks the
    // others. With 3 rows and a counter of 7, row 1 is polled, and the next tick takes row 2.
    ++m_nRoundRobin;
    if (!pDoc->IsRootEstablished(dwPolled)) {
        TraceLog(3, u"%S()  not polling %#x because target controller is not ready", "CMonitorBarStat::OnTimer",
                 dwPolled);
    } else if (IsPollWaiting(dwPolled)) {
        TraceLog(1, u"%S()  not polling %#x because its last poll is still on its way", "CMonitorBarStat::OnTimer",
                 dwPolled);
    } else {
        RefreshStat(dwPolled);
        // The polled row is tinted as a mark of where the round stands.
        MarkPolledRow(dwPolled);
        // The shown controller's cursor follows the table's round, so its rotation continues from
        // that point.
        if (m_dwShownController != 0)
            if (auto* pShown = pDoc->GetControllerKazData(m_dwShownController))
                pShown->dwPollCursor = dwPolled;
    }

    // While the table shows one controller's thermostats, the others keep a
    // round robin of their own; otherwise every thermostat has its row.
    if (m_dwShownController == 0)
        return;
    std::vector<uint32_t> controllers;
    // Every thermostat controller other than the shown one gets one poll per tick.
    pDoc->GetElementsByType(ET_CONTROLLER_KAZ, controllers);
    for (uint32_t dwController : controllers) {
        if (dwController == m_dwShownController || !pDoc->IsRootEstablished(dwController))
            continue;
        auto* pController = pDoc->GetControllerKazData(dwController);
        // GetNextThermostat continues from the controller's cursor; a 0 result means the
        // controller has no thermostat to poll.
        const uint32_t dwNext = pDoc->GetNextThermostat(dwController, pController->dwPollCursor);
        if (dwNext == 0)
            continue;
        // The cursor advances even when this thermostat still has a request out, so that one is
        // passed over for a round rather than delaying the others.
        if (!IsPollWaiting(dwNext))
            RefreshStat(dwNext);
        pController->dwPollCursor = dwNext;
    }
}

void CMonitorBarStat::MarkPolledRow(uint32_t dwID)
{
    const uint32_t dwPrevious = m_list.GetPolledID();
    m_list.SetPolledID(dwID);
    // The previous row is redrawn so its tint goes away; the new row is redrawn to gain it.
    if (dwPrevious != 0 && dwPrevious != dwID)
        RedrawRow(dwPrevious);
    RedrawRow(dwID);
}

void CMonitorBarStat::RefreshStat(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    const SThermostatData* pStat = Stat(dwID);
    if (!pStat) {
        TraceLog(4, u"CMonitorBarStat::RefreshStat()  no element exists for dwID = %#x", dwID);
        return;
    }
    // Thermostats under a DAX controller are not polled by this bar.
    if (pDoc->GetElementType(pStat->dwParentID) == ET_CONTROLLER_DAX)
        return;
    const plat::HWND hWnd = GetSafeHwnd();
    const auto send = [&](int nCommand, auto pRecord) {
        // Each command carries the thermostat's address on its controller's line, and each
        // sequence number is entered in m_pollRounds under the element id.
        pRecord->nStat = pStat->nAddress;
        m_pollRounds.Add(dwID, CProxy::Get().SendCommand(nCommand, dwID, hWnd, std::move(pRecord)));
    };
    send(CMD_RAS, std::make_unique<SKazStatStatus>());
    // The LED read is sent only when the thermostat has at least one LED configured.
    if (pStat->bLed1 || pStat->bLed2)
        send(CMD_LFLW, std::make_unique<SKazLeds>());
    send(CMD_RLT, std::make_unique<SKazOverride>());
}

void CMonitorBarStat::RefreshRemoteSensors(uint32_t dwID)
{
    const SThermostatData* pStat = Stat(dwID);
    if (!pStat)
        return;
    auto pSensor = std::make_unique<SKazOutdoorSensor>();
    pSensor->nStat = pStat->nAddress;
    // The sensor query is not entered in m_pollRounds, and its reply never marks anything
    // answered.
    CProxy::Get().SendCommand(CMD_ISOS, dwID, GetSafeHwnd(), std::move(pSensor));
}

plat::LRESULT CMonitorBarStat::OnRefresh(plat::WPARAM wParam, plat::LPARAM lParam)
{
    if (g_bWorkOffline)
        return 0;
    const auto dwID = static_cast<uint32_t>(wParam);
    // A nonzero lParam adds the remote-sensor query before the regular status, LED and override
    // reads.
    if (lParam != 0)
        RefreshRemoteSensors(dwID);
    RefreshStat(dwID);
    return 0;
}

void CMonitorBarStat::UpdateViews(uint32_t dwID)
{
    if (CMainFrame* pFrame = CMainFrame::GetMainFrame())
        pFrame->UpdateAllViews(dwID);
}

// ---------------------------------------------------------------- replies

plat::LRESULT CMonitorBarStat::OnCmd_RAS(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeRequest(wParam);
    // The request is marked answered before the element lookup, so a reply for a removed
    // thermostat still closes its entry.
    if (pRequest)
        m_pollRounds.Answered(pRequest->nSequence);
    if (!pRequest)
        return 0;
    SThermostatData* pStat = Stat(pRequest->dwID);
    if (!pStat) {
        TraceLog(4, u"CMonitorBarStat::OnCmd_RAS()  no element exists for dwID = %#x", pRequest->dwID);
        return 0;
    }
    S& s = pStat->status;
    const auto* pReply = dynamic_cast<const SKazStatStatus*>(pRequest->pData.get());
    // A failed or unreadable reply marks the thermostat offline and known, which turns its image
    // red; all other readings keep their old values.
    if (pRequest->nResult != CMD_RESULT_DONE || !pReply) {
        s.bOnline = 0;
        s.nValidMask |= S::VALID_ONLINE;
        RedrawRow(pRequest->dwID);
        return 0;
    }
    s.nValidMask |= S::VALID_INDOOR | S::VALID_OUTDOOR | S::VALID_MODE | S::VALID_FAN | S::VALID_DAY_NIGHT |
                    S::VALID_COOL_DAY | S::VALID_COOL_NIGHT | S::VALID_HEAT_DAY | S::VALID_HEAT_NIGHT |
                    S::VALID_CALL | S::VALID_STAGES;
    s.nCoolDay = pReply->nCoolDay;
    s.nCoolNight = pReply->nCoolNight;
    s.nHeatDay = pReply->nHeatDay;
    s.nHeatNight = pReply->nHeatNight;
    s.nIndoorTemp = pReply->nIndoor;
    s.nOutdoorTemp = pReply->nOutdoor;
    s.strDayNight = pReply->strDayNight;
    s.strFan = pReply->strFan;
    s.strMode = pReply->strMode;
    s.strCall = pReply->strStage;
    s.nStagesOn = pReply->nStagesOn;
    s.nValidMask |= S::VALID_ONLINE | S::VALID_LAST_QUERY;
    s.tLastQuery = plat::Now();
    s.bOnline = 1;
    RedrawRow(pRequest->dwID);
    // Alarms are checked only after the new temperatures are stored, then the trend is written and
    // views updated.
    CheckAlarms(pRequest->dwID);
    StoreTrendToDisk(pRequest->dwID);
    UpdateViews(pRequest->dwID);
    return 0;
}

plat::LRESULT CMonitorBarStat::OnCmd_RISOS(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeRequest(wParam);
    if (!pRequest || pRequest->nResult != CMD_RESULT_DONE)
        return 0;
    SThermostatData* pStat = Stat(pRequest->dwID);
    if (!pStat) {
        TraceLog(4, u"%S()  no element exists for dwID = %#x", "CMonitorBarStat::OnCmd_RISOS", pRequest->dwID);
        return 0;
    }
    if (const auto* pReply = dynamic_cast<const SKazOutdoorSensor*>(pRequest->pData.get())) {
        // Only the sensor source and presence are stored; no cell shows them, so no redraw
        // follows.
        pStat->status.bOutdoorSource = pReply->bRemote;
        pStat->status.bOutdoorPresent = pReply->bPresent;
    }
    return 0;
}

plat::LRESULT CMonitorBarStat::OnCmd_RLFLW(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeRequest(wParam);
    if (pRequest)
        m_pollRounds.Answered(pRequest->nSequence);
    if (!pRequest || pRequest->nResult != CMD_RESULT_DONE)
        return 0;
    SThermostatData* pStat = Stat(pRequest->dwID);
    if (!pStat) {
        TraceLog(4, u"%S()  no element exists for dwID = %#x", "CMonitorBarStat::OnCmd_RLFLW", pRequest->dwID);
        return 0;
    }
    if (const auto* pReply = dynamic_cast<const SKazLeds*>(pRequest->pData.get())) {
        // Both LED bits are set together, since one reply carries both states.
        pStat->status.nValidMask |= S::VALID_LED1 | S::VALID_LED2;
        pStat->status.bLed1State = pReply->bLed1;
        pStat->status.bLed2State = pReply->bLed2;
        RedrawRow(pRequest->dwID);
    }
    // Views are updated even when the record is not an LED reply.
    UpdateViews(pRequest->dwID);
    return 0;
}

plat::LRESULT CMonitorBarStat::OnCmd_RLT(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeRequest(wParam);
    if (pRequest)
        m_pollRounds.Answered(pRequest->nSequence);
    if (!pRequest || pRequest->nResult != CMD_RESULT_DONE)
        return 0;
    SThermostatData* pStat = Stat(pRequest->dwID);
    if (!pStat) {
        TraceLog(4, u"%S()  no element exists for dwID = %#x", "CMonitorBarStat::OnCmd_RLT", pRequest->dwID);
        return 0;
    }
    if (const auto* pReply = dynamic_cast<const SKazOverride*>(pRequest->pData.get())) {
        S& s = pStat->status;
        s.nValidMask |= S::VALID_OVERRIDE | S::VALID_OVERRIDE_MINUTES;
        // All three are kept, so the log line below never pairs new minutes
        // with the setpoints of an earlier override.
        s.nOverrideMinutes = pReply->nMinutesLeft;
        s.nOverrideCool = pReply->nCool;
        s.nOverrideHeat = pReply->nHeat;
        RedrawRow(pRequest->dwID);
        // Views are updated after the override is written to disk.
        StoreOverrideToDisk(pRequest->dwID);
    }
    UpdateViews(pRequest->dwID);
    return 0;
}

// ---------------------------------------------------------------- alarms

void CMonitorBarStat::CheckAlarms(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    SThermostatData* pStat = Stat(dwID);
    if (!pStat)
        return;
    S& s = pStat->status;
    // The alarm limits come from the thermostat's settings, while the readings, flags and snooze
    // times are in its live status; the sides below hold references so they can update that
    // status.
    const Elements::SThermostatAlarmBand& band = pStat->alarm;
    const int64_t tNow = plat::Now();
    struct SSide
    {
        bool bIndoor;
        bool bEnabled;
        int nReading;
        float fLow, fHigh;
        uint8_t& bRaised;
        uint8_t& bAck;
        int64_t& tSnoozeUntil;
    };
    SSide sides[] = {
        {true, band.bIndoorEnabled != 0, s.nIndoorTemp, band.fIndoorLow, band.fIndoorHigh, s.bIndoorAlarm,
         s.bIndoorAlarmAck, s.tIndoorSnoozeUntil},
        {false, band.bOutdoorEnabled != 0, s.nOutdoorTemp, band.fOutdoorLow, band.fOutdoorHigh, s.bOutdoorAlarm,
         s.bOutdoorAlarmAck, s.tOutdoorSnoozeUntil},
    };
    for (SSide& side : sides) {
        // A side whose alarm is disabled is skipped, and its flags stay as they are.
        if (!side.bEnabled)
            continue;
        // The limits go through GetScaledTemperature before the comparison; a reading equal to a
        // scaled limit is still inside the band.
        const bool bOutside = side.nReading > pDoc->GetScaledTemperature(side.fHigh) ||
                              side.nReading < pDoc->GetScaledTemperature(side.fLow);
        if (!bOutside) {
            // A reading back inside the band clears the acknowledgement, so the next excursion can
            // raise the alarm again.
            side.bAck = 0;
            // Back inside the band: a snooze has nothing left to remind of.
            if (side.tSnoozeUntil != 0 && tNow >= side.tSnoozeUntil)
                side.tSnoozeUntil = 0;
            continue;
        }
        // The dialog opens once per excursion: only after any snooze has passed, and only when the
        // alarm is neither acknowledged nor already raised. A zero snooze time never holds it
        // back. bRaised stays set until OnAlarmSnooze clears it.
        if (tNow >= side.tSnoozeUntil && !side.bAck && !side.bRaised) {
            ShowAlarmDialog(dwID, side.bIndoor);
            StoreAlarmToDisk(dwID, side.bIndoor);
            side.bRaised = 1;
        }
    }
}

void CMonitorBarStat::ShowAlarmDialog(uint32_t dwID, bool bIndoor)
{
    CJovDoc* pDoc = Doc();
    const SThermostatData* pStat = Stat(dwID);
    if (!pStat)
        return;
    auto* pDlg = new CAlarmDlg(this);
    pDlg->m_dwID = dwID;
    pDlg->m_strControllerName = pDoc->GetElementName(pStat->dwParentID);
    // The dialog's alarm time is the time of the reply that raised the alarm.
    pDlg->m_tAlarm = pStat->status.tLastQuery;
    pDlg->m_strStatName = pStat->strName;
    pDlg->m_bIndoor = bIndoor ? 1 : 0;
    pDlg->m_nTemperature = bIndoor ? pStat->status.nIndoorTemp : pStat->status.nOutdoorTemp;
    // A dialog with a parent opens centred over the parent's window.
    pDlg->show();
}

plat::LRESULT CMonitorBarStat::OnAlarmInSnooze(plat::WPARAM wParam, plat::LPARAM lParam)
{
    // wParam is the thermostat id and lParam the snooze length in seconds.
    OnAlarmSnooze(static_cast<uint32_t>(wParam), true, static_cast<int>(lParam), "CMonitorBarStat::OnAlarmInSnooze");
    return 0;
}

plat::LRESULT CMonitorBarStat::OnAlarmOutSnooze(plat::WPARAM wParam, plat::LPARAM lParam)
{
    // The same as the indoor case, but for the outdoor side.
    OnAlarmSnooze(static_cast<uint32_t>(wParam), false, static_cast<int>(lParam), "CMonitorBarStat::OnAlarmOutSnooze");
    return 0;
}

void CMonitorBarStat::OnAlarmSnooze(uint32_t dwID, bool bIndoor, int nSeconds, const char* pszCaller)
{
    SThermostatData* pStat = Stat(dwID);
    if (!pStat) {
        TraceLog(4, u"%S()  no element exists for dwID = %#x", pszCaller, dwID);
        return;
    }
    S& s = pStat->status;
    (bIndoor ? s.bIndoorAlarm : s.bOutdoorAlarm) = 0;
    int64_t& tUntil = bIndoor ? s.tIndoorSnoozeUntil : s.tOutdoorSnoozeUntil;
    // Zero or negative seconds means acknowledged: no further dialog appears until the reading has
    // gone back inside the band and out again.
    if (nSeconds <= 0) {
        tUntil = 0;
        (bIndoor ? s.bIndoorAlarmAck : s.bOutdoorAlarmAck) = 1;
        m_snoozes.erase({dwID, bIndoor});
    } else {
        // A snooze of 300 seconds sets the end to now + 300; tLastPoll starts at 0, so the first
        // check after that end polls at once.
        tUntil = plat::Now() + nSeconds;
        m_snoozes[{dwID, bIndoor}] = SSnooze{nSeconds, 0};
    }
    // The snooze timer runs only while at least one snooze is pending.
    if (m_snoozes.empty())
        KillTimer(TIMER_SNOOZE);
    else if (!IsTimerSet(TIMER_SNOOZE))
        SetTimer(TIMER_SNOOZE, SNOOZE_TICK_MS);
}

void CMonitorBarStat::PollDueSnoozes()
{
    const int64_t tNow = plat::Now();
    std::vector<uint32_t> due;
    for (auto it = m_snoozes.begin(); it != m_snoozes.end();) {
        const auto [dwID, bIndoor] = it->first;
        SThermostatData* pStat = Stat(dwID);
        const S* pStatus = pStat ? &pStat->status : nullptr;
        // A missing thermostat reads as end time 0, so its entry is dropped below.
        const int64_t tUntil = !pStatus ? 0 : bIndoor ? pStatus->tIndoorSnoozeUntil : pStatus->tOutdoorSnoozeUntil;
        const bool bEnabled = pStat && (bIndoor ? pStat->alarm.bIndoorEnabled : pStat->alarm.bOutdoorEnabled);
        // Gone, answered by a reading back in the band, or no longer watched.
        if (tUntil == 0 || !bEnabled) {
            if (pStat)
                (bIndoor ? pStat->status.tIndoorSnoozeUntil : pStat->status.tOutdoorSnoozeUntil) = 0;
            it = m_snoozes.erase(it);
            continue;
        }
        const bool bRaised = bIndoor ? pStatus->bIndoorAlarm : pStatus->bOutdoorAlarm;
        SSnooze& snooze = it->second;
        // A thermostat whose last poll is still on its way is asked once it is back.
        if (tNow >= tUntil && !bRaised && tNow >= snooze.tLastPoll + snooze.nSeconds && !IsPollWaiting(dwID)) {
            snooze.tLastPoll = tNow;
            // Indoor and outdoor entries of one thermostat add its id only once, so it is polled
            // once.
            if (std::find(due.begin(), due.end(), dwID) == due.end())
                due.push_back(dwID);
        }
        ++it;
    }
    if (m_snoozes.empty())
        KillTimer(TIMER_SNOOZE);
    // Refreshes run after the loop, so RefreshStat cannot change m_snoozes while it is being
    // walked.
    for (uint32_t dwID : due)
        RefreshStat(dwID);
}
