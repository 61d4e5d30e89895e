#include "shell/CMultiViewSplitterWnd.h"

#include "platform/Format.h"
#include "platform/CJovSettings.h"
#include "views/CRightView.h"

#include <QStackedWidget>

CMultiViewSplitterWnd::CMultiViewSplitterWnd(int nLevel, QWidget* pParent)
    : QSplitter(pParent)
    , m_nLevel(nLevel)
{
    setChildrenCollapsible(false);
}

CMultiViewSplitterWnd::~CMultiViewSplitterWnd()
{
    SavePanes();
}

bool CMultiViewSplitterWnd::Create(QWidget* pFirstView, ViewFactory pfnSecond, bool bColumns, int nPaneID)
{
    if (!pFirstView)
        return false;
    m_bColumns = bColumns;
    m_nPaneID = nPaneID;
    setOrientation(bColumns ? Qt::Horizontal : Qt::Vertical);
    m_pFirstView = pFirstView;
    addWidget(pFirstView);
    m_pStack = new QStackedWidget(this);
    addWidget(m_pStack);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    if (pfnSecond)
        AddView(pfnSecond);
    return true;
}

int CMultiViewSplitterWnd::AddView(ViewFactory pfnCreate)
{
    if (!m_pStack || !pfnCreate)
        return -1;
    CRightView* pView = pfnCreate(m_pStack);
    if (!pView)
        return -1;
    m_views.push_back(pView);
    m_pStack->addWidget(pView);
    ShowOnly(GetViewCount() - 1);
    return GetViewCount() - 1;
}

void CMultiViewSplitterWnd::ShowView(int nIndex)
{
    if (m_views.empty())
        return;
    if (nIndex == -1)
        nIndex = (m_nCurrentView + 1) % GetViewCount();
    if (nIndex < 0 || nIndex >= GetViewCount())
        return;
    ShowOnly(nIndex);
}

void CMultiViewSplitterWnd::ShowOnly(int nIndex)
{
    if (CRightView* pOld = GetView(m_nCurrentView))
        pOld->SetDlgCtrlID(0);
    CRightView* pNew = m_views[static_cast<size_t>(nIndex)];
    pNew->SetDlgCtrlID(m_nPaneID);
    m_pStack->setCurrentWidget(pNew);
    m_nCurrentView = nIndex;
    update();
}

CRightView* CMultiViewSplitterWnd::GetView(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetViewCount())
        return nullptr;
    return m_views[static_cast<size_t>(nIndex)];
}

QWidget* CMultiViewSplitterWnd::GetPane(int nRow, int nCol) const
{
    const int nPane = m_bColumns ? nCol : nRow;
    if (nPane == 0)
        return m_pFirstView;
    if (nPane == 1)
        return GetView(m_nCurrentView);
    return nullptr;
}

void CMultiViewSplitterWnd::SetColumnInfo(int nCol, int nIdeal, int nMin)
{
    if (nCol < 0 || nCol > 1)
        return;
    m_nSize[nCol] = nIdeal;
    m_nMinSize[nCol] = nMin;
    if (QWidget* pPane = widget(nCol)) {
        if (m_bColumns)
            pPane->setMinimumWidth(nMin);
        else
            pPane->setMinimumHeight(nMin);
    }
    QList<int> sizes = this->sizes();
    if (sizes.size() == 2) {
        const int nTotal = sizes[0] + sizes[1];
        if (nCol == 0)
            sizes = {nIdeal, qMax(nTotal - nIdeal, m_nMinSize[1])};
        else
            sizes = {qMax(nTotal - nIdeal, m_nMinSize[0]), nIdeal};
        setSizes(sizes);
    }
}

void CMultiViewSplitterWnd::SavePanes()
{
    if (m_nHiddenCol != -1 || m_nHiddenRow != -1)
        return;
    const QList<int> sizes = this->sizes();
    int nSize0 = sizes.size() > 0 ? sizes[0] : -1;
    int nSize1 = sizes.size() > 1 ? sizes[1] : -1;
    if (nSize0 == -1)
        nSize0 = 100;
    if (nSize1 == -1)
        nSize1 = 100;
    settings::SplitterPanes.Write(m_nLevel, plat::Format(u"%d %d %d %d", m_nHiddenCol, nSize0, m_nHiddenRow, nSize1));
}
