#include "shell/CMonitorBarRelay.h"

#include "comm/CProxy.h"
#include "comm/SCommandRequest.h"
#include "comm/WebRelayValues.h"
#include "dialogs/DeviceClock.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SWebRelayData.h"
#include "platform/CJovSettings.h"
#include "platform/MessageMap.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"
#include "res/StringIds.h"
#include "shell/CMainFrame.h"
#include "shell/ShellMessages.h"

namespace {

// Valid-mask bits of a web relay's live status.
constexpr int32_t kDiagnosticsRead = 0x01;
constexpr int32_t kStatusKnown = 0x02;
constexpr int32_t kStateBits = 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x1000; // clock, inputs, relays, last query

// The relay's supply is good from 4.5 to 5.5 volts.
bool VoltageValid(float fVolts)
{
    return fVolts >= 4.5f && fVolts <= 5.5f;
}

} // namespace

void CMonitorBarRelayListCtrl::InsertColumns()
{
    for (unsigned nKey : {IDS_COL_RELAY_NAME, IDS_COL_RELAY_LOCATION, IDS_COL_RELAY_INPUT1, IDS_COL_RELAY_INPUT2,
                          IDS_COL_RELAY_RELAY1, IDS_COL_RELAY_RELAY2, IDS_COL_RELAY_SYSTEM_CLOCK,
                          IDS_COL_RELAY_LAST_QUERY})
        InsertColumn(nKey);
}

QString CMonitorBarRelayListCtrl::GetItemText(std::uintptr_t nData, int nKey) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const auto dwID = static_cast<uint32_t>(nData);
    if (!pDoc)
        return {};
    if (nKey == static_cast<int>(IDS_COL_RELAY_NAME))
        return pDoc->GetElementName(dwID);
    if (nKey == static_cast<int>(IDS_COL_RELAY_LOCATION) && pDoc->GetElementType(dwID) == ET_WEB_RELAY)
        return pDoc->GetParentName(dwID);
    return {};
}

int CMonitorBarRelayListCtrl::GetItemImage(std::uintptr_t) const
{
    return IMAGE_GREY;
}

CMonitorBarRelay::CMonitorBarRelay(QWidget* pParent)
    : CMonitorBar(&m_list, QStringLiteral("Relays"), BAR_ID, pParent)
{
    OnCreate(IDC_LIST, QStringLiteral("RelayBarStatPos"), IDS_COL_RELAY_NAME);
}

bool CMonitorBarRelay::AddRelay(uint32_t dwID)
{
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
}

PLAT_MESSAGE_MAP(CMonitorBarRelay, CMonitorBar,
    plat::On(WMU_REFRESH_RELAY, &CMonitorBarRelay::OnRefresh),
    plat::On(CMD_WEBRELAY_DIAG, &CMonitorBarRelay::OnCmd_WebRelayDiag),
    plat::On(CMD_WEBRELAY_STATE, &CMonitorBarRelay::OnCmd_WebRelayState))

void CMonitorBarRelay::OnConnectionEstablished(uint32_t dwID)
{
    TraceLog(1, u"%S()  connection established at dwID = %d", "CMonitorBarRelay::OnConnectionEstablished", dwID);
    RedrawRow(dwID);
}

void CMonitorBarRelay::OnConnectionStatusChange(uint32_t dwID, int nStatus)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SWebRelayData* pRelay = pDoc ? pDoc->GetWebRelayData(dwID) : nullptr;
    if (!pRelay)
        return;
    TraceLog(1, u"%S()  connection status changed at dwID = %d to %d", "CMonitorBarRelay::OnConnectionStatusChange",
             dwID, nStatus);
    pRelay->status.nValidMask |= kStatusKnown;
    if (pRelay->status.nConnectionStatus != nStatus) {
        pRelay->status.nConnectionStatus = nStatus;
        RedrawRow(dwID);
    }
    if (nStatus == int(IDS_CONN_PENDING)) {
        std::unique_ptr<SPovYilValue> pData = std::make_unique<SWebRelayDiagnostics>();
        CProxy::Get().SendCommand(CMD_WEBRELAY_DIAG, dwID, GetSafeHwnd(), pData);
        return;
    }
    if (nStatus == int(IDS_CONN_DISCONNECTED)) {
        pRelay->status.nRelay1State = pRelay->status.nRelay2State = -1;
        pRelay->status.nInput1State = pRelay->status.nInput2State = -1;
        pRelay->status.bVoltageValid = 0;
        UpdateViews(dwID);
    }
}

void CMonitorBarRelay::RefreshRelay(uint32_t dwID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || !pDoc->ElementExists(dwID)) {
        TraceLog(1, u"%S()  Element does not exist at dwID = %#x", "CMonitorBarRelay::RefreshRelay", dwID);
        return;
    }
    const Elements::SWebRelayData* pRelay = pDoc->GetWebRelayData(dwID);
    if (!pRelay)
        return;
    if (pRelay->status.nConnectionStatus == int(IDS_CONN_DISCONNECTED)) {
        CProxy::Get().ReconnectController(dwID);
    } else if (pRelay->IsEstablished()) {
        std::unique_ptr<SPovYilValue> pData = std::make_unique<SWebRelayState>();
        CProxy::Get().SendCommand(CMD_WEBRELAY_STATE, dwID, GetSafeHwnd(), pData);
    }
}

plat::LRESULT CMonitorBarRelay::OnRefresh(plat::WPARAM wParam, plat::LPARAM)
{
    const auto dwID = static_cast<uint32_t>(wParam);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || !pDoc->ElementExists(dwID)) {
        TraceLog(1, u"%S()  Element does not exist at dwID = %#x", "CMonitorBarRelay::OnRefresh", dwID);
        return 0;
    }
    if (!g_bWorkOffline)
        RefreshRelay(dwID);
    return 0;
}

void CMonitorBarRelay::OnTimer(plat::UINT_PTR nIDEvent)
{
    CMonitorBar::OnTimer(nIDEvent);
    if (nIDEvent != TIMER_POLL || g_bBusy || g_bClosing || g_bWorkOffline)
        return;
    for (int nRow = 0; nRow < m_list.GetItemCount(); ++nRow)
        RefreshRelay(static_cast<uint32_t>(m_list.GetItemData(nRow)));
}

plat::LRESULT CMonitorBarRelay::OnCmd_WebRelayDiag(plat::WPARAM wParam)
{
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SWebRelayData* pRelay = pRequest && pDoc ? pDoc->GetWebRelayData(pRequest->dwID) : nullptr;
    const auto* pDiag = pRequest ? dynamic_cast<const SWebRelayDiagnostics*>(pRequest->pData.get()) : nullptr;
    if (!pRelay || !pDiag || pRequest->nResult != CMD_RESULT_DONE)
        return 0;
    pRelay->status.nValidMask |= kDiagnosticsRead;
    pRelay->status.bVoltageValid = VoltageValid(pDiag->fInputVoltage) ? 1 : 0;
    if (pRelay->status.bVoltageValid)
        TraceLog(2, u"CMonitorBarRelay::OnCmd_WebRelayDiag()  verified voltage as %f volts", pDiag->fInputVoltage);
    else
        TraceLog(4, u"CMonitorBarRelay::OnCmd_WebRelayDiag()  voltage invalid as %f volts", pDiag->fInputVoltage);
    RedrawRow(pRequest->dwID);
    RefreshRelay(pRequest->dwID);
    return 0;
}

plat::LRESULT CMonitorBarRelay::OnCmd_WebRelayState(plat::WPARAM wParam)
{
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SWebRelayData* pRelay = pRequest && pDoc ? pDoc->GetWebRelayData(pRequest->dwID) : nullptr;
    if (!pRelay)
        return 0;
    const auto* pState = dynamic_cast<const SWebRelayState*>(pRequest->pData.get());
    if (pState && pRequest->nResult == CMD_RESULT_DONE) {
        Elements::SWebRelayStatus& status = pRelay->status;
        status.nValidMask |= kStateBits;
        // The relay reports its own wall clock; what it should show comes from
        // its zone and its own daylight-saving state.
        const plat::SYSTEMTIME expected = GetWebRelayLocalSystemTime(pRelay);
        status.nClockOffset = static_cast<int32_t>(pState->nTime - plat::SecondsFromUtcTime(expected));
        status.nInput1State = pState->bInput1 ? 0 : 1;
        status.nInput2State = pState->bInput2 ? 0 : 1;
        status.nRelay1State = pState->bRelay1 ? 0 : 1;
        status.nRelay2State = pState->bRelay2 ? 0 : 1;
        status.tLastQuery = plat::Now();
    }
    RedrawRow(pRequest->dwID);
    UpdateViews(pRequest->dwID);
    return 0;
}

void CMonitorBarRelay::UpdateViews(uint32_t dwID)
{
    if (CMainFrame* pFrame = CMainFrame::GetMainFrame())
        pFrame->UpdateAllViews(dwID);
}
