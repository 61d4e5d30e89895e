/*
 * Shared list behaviour for the device tables, which derived lists extend with their own columns,
 * cell texts and status balloons. Initialize sets the styles, has the derived class insert its
 * columns, then applies the column layout saved in a profile section and remembers that section,
 * so the destructor can save the layout back. Each row's item data is an element id, and each row
 * carries one of seven status images. A left press on a row's image calls the derived
 * OnStatusImageClick, which shows its balloon through ShowStatusBalloon. A double click elsewhere
 * on a row selects that element in the tree.
 */
#include "shell/CMonitorBarListCtrl.h"

#include "platform/BalloonTip.h"
#include "res/Bitmaps.h"
#include "shell/CLeftView.h"
#include "shell/CMainFrame.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <cstdlib>

#include "platform/BalloonTip.h"
#include "shell/CLeftView.h"
#include "shell/CMainFrame.h"

CMonitorBarListCtrl::CMonitorBarListCtrl(QWidget* pParent)
    : CHidingListCtrl(pParent)
{
}

CMonitorBarListCtrl::~CMonitorBarListCtrl()
{
    // Only a section that Initialize received is saved. A list initialised with an empty section
    // leaves the profile untouched.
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
    // The columns must exist before LoadColumns applies the saved widths and order to them.
    InsertColumns();
    if (!strSection.isEmpty()) {
        LoadColumns(strSection);
        m_strSection = strSection;
    }
    // The strip is cut into seven 15-pixel images, so image i has the index of the matching IMAGE_
    // constant (0 grey to 6 warning).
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

QPoint CMonitorBarListCtrl::GetStatusImageCentre(int nRow) const
{
    const QRect rc = visualRect(model()->index(nRow, 0));
    // The icon starts after the focus-frame margin plus one pixel. For example, a metric of 2 and
    // a 15-pixel icon put the centre at the cell's left + 3 + 7.
    const int nMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return QPoint(rc.left() + nMargin + iconSize().width() / 2, rc.center().y());
}

bool CMonitorBarListCtrl::IsOnStatusImage(int nRow, const QPoint& pt) const
{
    if (nRow < 0 || nRow >= GetItemCount())
        return false;
    const QPoint ptCentre = GetStatusImageCentre(nRow);
    // The hit box is a square reaching iconSize/2 + 1 pixels from the centre, which is 8 pixels
    // each way for the 15-pixel images.
    const int nHalf = iconSize().width() / 2 + 1;
    return std::abs(pt.x() - ptCentre.x()) <= nHalf && std::abs(pt.y() - ptCentre.y()) <= nHalf;
}

void CMonitorBarListCtrl::OnLButtonDown(const QPoint& pt)
{
    // indexAt may give -1 here; OnStatusImageClick is expected to cope with that.
    OnStatusImageClick(indexAt(pt).row());
}

void CMonitorBarListCtrl::ShowStatusBalloon(int nRow, const QString& strTitle, const QString& strText)
{
    plat::BalloonTipParams params;
    params.pAnchor = viewport();
    params.ptAnchor = GetStatusImageCentre(nRow);
    params.strTitle = strTitle;
    params.strText = strText;
    params.icon = plat::BalloonIcon::Information;
    plat::ShowBalloonTip(params);
}

void CMonitorBarListCtrl::OnDoubleClick(const QPoint& pt)
{
    const int nRow = indexAt(pt).row();
    // A double click on the image is left to the balloon click, so it does not also jump to the
    // tree.
    if (nRow < 0 || IsOnStatusImage(nRow, pt))
        return;
    CMainFrame* pFrame = CMainFrame::GetMainFrame();
    if (CLeftView* pTree = pFrame ? pFrame->GetLeftView() : nullptr)
        pTree->ShowInTree(static_cast<uint32_t>(GetItemData(nRow)));
}

void CMonitorBarListCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    const QPoint pt = pEvent->position().toPoint();
    // Only a left press on an image is taken here. Because the base class never sees it, that
    // press does not change the selection. Other presses select rows as usual.
    if (pEvent->button() == Qt::LeftButton && IsOnStatusImage(indexAt(pt).row(), pt)) {
        OnLButtonDown(pt);
        pEvent->accept();
        return;
    }
    CHidingListCtrl::mousePressEvent(pEvent);
}

void CMonitorBarListCtrl::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // Every left double click is consumed, on a row or not, so the base class never starts editing
    // or other default handling.
    if (pEvent->button() == Qt::LeftButton) {
        OnDoubleClick(pEvent->position().toPoint());
        pEvent->accept();
        return;
    }
    CHidingListCtrl::mouseDoubleClickEvent(pEvent);
}
