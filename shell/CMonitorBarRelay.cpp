#include "shell/CMonitorBarRelay.h"

#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "res/StringIds.h"
#include "platform/TraceLog.h"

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

void CMonitorBarRelay::OnConnectionEstablished(uint32_t dwID)
{
    RedrawRow(dwID);
}

void CMonitorBarRelay::OnConnectionStatusChange(uint32_t dwID, int)
{
    RedrawRow(dwID);
}
