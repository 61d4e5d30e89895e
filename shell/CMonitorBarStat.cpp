#include "shell/CMonitorBarStat.h"

#include "model/CJovDoc.h"
#include "res/StringIds.h"
#include "platform/TraceLog.h"

void CMonitorBarStatListCtrl::InsertColumns()
{
    for (unsigned nKey = IDS_COL_STAT_NAME; nKey <= IDS_COL_STAT_LAST_QUERY; ++nKey)
        InsertColumn(nKey);
}

QString CMonitorBarStatListCtrl::GetItemText(std::uintptr_t nData, int nKey) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || nKey != static_cast<int>(IDS_COL_STAT_NAME))
        return {};
    return pDoc->GetElementName(static_cast<uint32_t>(nData));
}

int CMonitorBarStatListCtrl::GetItemImage(std::uintptr_t) const
{
    return IMAGE_GREY;
}

CMonitorBarStat::CMonitorBarStat(QWidget* pParent)
    : CMonitorBar(&m_list, QStringLiteral("Thermostats"), BAR_ID, pParent)
{
    OnCreate(IDC_LIST, QStringLiteral("MonitorBarStatPos"), IDS_COL_STAT_NAME);
}

bool CMonitorBarStat::AddStat(uint32_t dwID)
{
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
}

void CMonitorBarStat::ShowControllerThermostats(uint32_t dwControllerID, const std::vector<uint32_t>& ids)
{
    if (dwControllerID == m_dwShownController)
        return;
    m_dwShownController = dwControllerID;
    DeleteAllRows();
    m_nRoundRobin = 0;
    for (uint32_t dwID : ids)
        AddStat(dwID);
}
