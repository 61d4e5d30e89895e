#include "shell/CMonitorBarController.h"

#include "comm/CProxy.h"
#include "comm/KazRecords.h"
#include "model/CJovDoc.h"
#include "res/StringIds.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"

void CMonitorBarControllerListCtrl::InsertColumns()
{
    for (unsigned nKey = IDS_COL_CTRL_NAME; nKey <= IDS_COL_CTRL_LAST_QUERY; ++nKey)
        InsertColumn(nKey);
}

QString CMonitorBarControllerListCtrl::GetItemText(std::uintptr_t nData, int nKey) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || nKey != static_cast<int>(IDS_COL_CTRL_NAME))
        return {};
    return pDoc->GetElementName(static_cast<uint32_t>(nData));
}

int CMonitorBarControllerListCtrl::GetItemImage(std::uintptr_t) const
{
    return IMAGE_GREY;
}

CMonitorBarController::CMonitorBarController(QWidget* pParent)
    : CMonitorBar(&m_list, QStringLiteral("Controllers"), BAR_ID, pParent)
{
    OnCreate(IDC_LIST, QStringLiteral("ControllerBarStatPos"), IDS_COL_CTRL_NAME);
}

plat::UINT CMonitorBarController::ClockSyncDelayMs(std::int64_t tNow)
{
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

bool CMonitorBarController::AddController(uint32_t dwID)
{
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
}

void CMonitorBarController::OnConnectionEstablished(uint32_t dwID)
{
    RedrawRow(dwID);
}

void CMonitorBarController::OnConnectionStatusChange(uint32_t dwID, int)
{
    RedrawRow(dwID);
}

void CMonitorBarController::RequestClock(uint32_t dwID, bool bAsk)
{
    // The one flag byte of the clock read both lets its reply offer to set the
    // clock and has the controller's clock scheduler restarted after reading.
    auto pClock = std::make_unique<SControllerClock>();
    pClock->bRestartScheduler = bAsk ? 1 : 0;
    CProxy::Get().SendCommand(CMD_RSC, dwID, GetSafeHwnd(), std::move(pClock));
}
