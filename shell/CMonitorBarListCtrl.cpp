#include "shell/CMonitorBarListCtrl.h"

#include "res/Bitmaps.h"

#include <QHeaderView>

CMonitorBarListCtrl::CMonitorBarListCtrl(QWidget* pParent)
    : CHidingListCtrl(pParent)
{
}

CMonitorBarListCtrl::~CMonitorBarListCtrl()
{
    if (!m_strSection.isEmpty())
        SaveColumns(m_strSection);
}

void CMonitorBarListCtrl::Initialize(const QString& strSection)
{
    // Grid lines, header drag and drop, full-row select; cells show their
    // whole text as a tip.
    setShowGrid(true);
    horizontalHeader()->setSectionsMovable(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    InsertColumns();
    if (!strSection.isEmpty()) {
        LoadColumns(strSection);
        m_strSection = strSection;
    }
    const QPixmap strip = res::LoadBitmap(IDB_STATUS);
    std::vector<QPixmap> images;
    for (int i = 0; i < 7; ++i)
        images.push_back(res::StripImage(strip, 15, i));
    SetImageList(images);
    setIconSize(QSize(15, 15));
}

void CMonitorBarListCtrl::SortByColumn(int nKey)
{
    Sort(FindColumn(nKey), true);
}

void CMonitorBarListCtrl::Resort()
{
    Sort(GetSortColumn(), true);
}

int CMonitorBarListCtrl::FindItemByData(std::uintptr_t nData) const
{
    for (int nRow = 0; nRow < GetItemCount(); ++nRow)
        if (GetItemData(nRow) == nData)
            return nRow;
    return -1;
}
