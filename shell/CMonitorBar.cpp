#include "shell/CMonitorBar.h"

#include "platform/DlgItem.h"
#include "shell/CMonitorBarListCtrl.h"

CMonitorBar::CMonitorBar(CMonitorBarListCtrl* pList, const QString& strTitle, int nBarID, QWidget* pParent)
    : QDockWidget(strTitle, pParent)
    , m_pList(pList)
{
    plat::SetDlgCtrlID(this, nBarID);
    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}

CMonitorBar::~CMonitorBar() = default;

void CMonitorBar::OnCreate(int nListID, const QString& strSection, int nNameKey)
{
    plat::SetDlgCtrlID(m_pList, nListID);
    setWidget(m_pList);
    m_pList->Initialize(strSection);
    m_pList->SortByColumn(nNameKey);
}

void CMonitorBar::SetPolling(bool bEnable, int nSeconds)
{
    m_nPollingInterval = nSeconds;
    if (bEnable)
        SetTimer(TIMER_POLL, static_cast<plat::UINT>(nSeconds) * 1000u);
    else
        KillTimer(TIMER_POLL);
}

int CMonitorBar::FindRow(uint32_t dwID) const
{
    return m_pList->FindItemByData(dwID);
}

int CMonitorBar::RedrawRow(uint32_t dwID)
{
    const int nRow = FindRow(dwID);
    if (nRow < 0)
        return -1;
    m_pList->RedrawItems(nRow, nRow);
    return nRow;
}

void CMonitorBar::UpdateCell(int nRow, int nKey)
{
    if (nRow == -1)
        return;
    m_pList->InvalidateCell(nRow, nKey);
}

void CMonitorBar::DeleteAllRows()
{
    m_pList->DeleteAllItems();
}

void CMonitorBar::Invalidate()
{
    m_pList->viewport()->update();
    update();
}
