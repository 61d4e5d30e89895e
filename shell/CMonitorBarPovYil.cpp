#include "shell/CMonitorBarPovYil.h"

#include "model/CJovDoc.h"
#include "model/SPovYilData.h"
#include "res/StringIds.h"
#include "shell/TraceLog.h"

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
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const auto dwID = static_cast<uint32_t>(nData);
    const Elements::SPovYilData* pStat = pDoc ? pDoc->GetPovYilData(dwID) : nullptr;
    if (!pStat)
        return {};
    switch (nKey) {
    case IDS_COL_STAT_NAME: return pStat->strName;
    case IDS_COL_STAT_LOCATION: return pDoc->GetElementName(pStat->dwParentID);
    case IDS_COL_STAT_ONLINE:
        if (pStat->nModelCode == 1)
            return QStringLiteral("Unsupported model");
        switch (pStat->nLoginState) {
        case 1: return QStringLiteral("Login Pending");
        case 2: return QStringLiteral("Bad Credentials");
        case 3: return QStringLiteral("No Response");
        case 4: return QStringLiteral("Yes");
        default: return QStringLiteral("No");
        }
    default: return {};
    }
}

int CMonitorBarPovYilListCtrl::GetItemImage(std::uintptr_t) const
{
    return IMAGE_GREY;
}

CMonitorBarPovYil::CMonitorBarPovYil(QWidget* pParent)
    : CMonitorBar(&m_list, QStringLiteral("Thermostats"), BAR_ID, pParent)
{
    OnCreate(IDC_LIST, QStringLiteral("MonitorBarPovYilPos"), IDS_COL_STAT_NAME);
}

bool CMonitorBarPovYil::AddStat(uint32_t dwID)
{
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
}

void CMonitorBarPovYil::OnCommandResult(uint32_t dwID, const SCommandResult*)
{
    RedrawRow(dwID);
}

void CMonitorBarPovYil::OnConnectionEstablished(uint32_t dwID)
{
    RedrawRow(dwID);
}

void CMonitorBarPovYil::OnConnectionStatusChange(uint32_t dwID, int)
{
    RedrawRow(dwID);
}
