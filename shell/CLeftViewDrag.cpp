// The tree's keys and dragging: F2 and Delete on locations and IP
// thermostats; a schedule dragged onto another owner (Ctrl copies), an IP
// thermostat or one of its pages onto another IP thermostat to copy it.
#include "shell/CLeftView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItem>

#include "ipstat/CPovYilCopyEngine.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SPovYilData.h"
#include "model/SScheduleData.h"
#include "platform/CJovSettings.h"
#include "shell/CMainFrame.h"
#include "shell/CMonitorBarPovYil.h"

namespace {

// What may be dragged: schedules, IP thermostats and their pages except the
// weather, network, DIP switch and graph pages.
constexpr uint32_t kDraggable = ET_SCHEDULE | ET_SCHEDULE_WEB_RELAY | ET_POVYIL | ET_POVYIL_SCHEDULE
                                | ET_POVYIL_VACATION | ET_POVYIL_EVENT | ET_POVYIL_ALERTS | ET_POVYIL_ALERT_DELAYS
                                | ET_POVYIL_CONFIG_BASIC | ET_POVYIL_DATE_TIME | ET_POVYIL_EMAIL
                                | ET_POVYIL_REMOTE | ET_POVYIL_RELAY;
// The dragged element's type is tested against this mask to choose a path: matching types follow
// the schedule rules and drop, and every other draggable type follows the page-copy rules.
constexpr uint32_t kSchedules = ET_SCHEDULE | ET_SCHEDULE_WEB_RELAY;
// What a thermostat without write access still takes.
constexpr uint32_t kWithoutWriteAccess = ET_POVYIL_SCHEDULE | ET_POVYIL_VACATION | ET_POVYIL_EVENT;
// A schedule may land only on an element of these types, and only if it has the same type as the
// owner it was dragged from.
constexpr uint32_t kScheduleOwners = ET_CONTROLLER_KAZ | ET_CONTROLLER_RELAY | ET_THERMOSTAT | ET_CONTROLLER_DAX;
// Run-once and vacation schedules may join an owner that has a weekly
// schedule already; a second weekly one may not.
constexpr int32_t kScheduleRunOnce = 4;
// These values are compared with SScheduleData::nKind. A schedule of any other kind is refused by
// a target for which ElementHasMultiEventSchedule is true.
constexpr int32_t kScheduleVacation = 5;

// Interval of the auto-scroll timer while dragging: OnDragScrollTick runs every 75 ms.
constexpr int kDragScrollMs = 75;
// Height in pixels of the scrolling band at the top and bottom of the viewport. It is also the
// divisor that turns the distance past the edge into speed steps.
constexpr int kDragScrollMargin = 10;

} // namespace

// ---------------------------------------------------------------- keys

void CLeftView::keyReleaseEvent(QKeyEvent* pEvent)
{
    const uint32_t dwID = GetSelectedID();
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // With no selection or no document the type is 0, so neither key does anything.
    const uint32_t dwType = dwID && pDoc ? pDoc->GetElementType(dwID) : 0;
    if (dwType == ET_LOCATION || dwType == ET_POVYIL) {
        if (pEvent->key() == Qt::Key_F2)
            MenuRename(dwID);
        else if (pEvent->key() == Qt::Key_Delete)
            MenuRemove(dwID, GetParentItemID(GetItemByID(dwID)));
    }
    // The base class still receives every key release, including F2 and Delete.
    QTreeView::keyReleaseEvent(pEvent);
}

// ---------------------------------------------------------------- rules

bool CLeftView::CanDrag(uint32_t dwID) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // While working offline nothing can be dragged. The test is bitwise, so any single type in
    // kDraggable qualifies.
    return !g_bWorkOffline && pDoc && (pDoc->GetElementType(dwID) & kDraggable) != 0;
}

bool CLeftView::CanDropOn(uint32_t dwTargetID) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const uint32_t dwDragged = GetItemID(ItemOf(m_dragItem));
    if (!pDoc || dwDragged == 0)
        return false;
    // Schedules are checked against owners; IP thermostats and their pages are checked against
    // other IP thermostats.
    return (pDoc->GetElementType(dwDragged) & kSchedules) ? CanDropSchedule(dwTargetID) : CanDropPage(dwTargetID);
}

bool CLeftView::CanDropSchedule(uint32_t dwTargetID) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    HTREEITEM hDragged = ItemOf(m_dragItem);
    const Elements::SScheduleData* pSchedule = pDoc ? pDoc->GetScheduleData(GetItemID(hDragged)) : nullptr;
    if (!pSchedule)
        return false;
    const uint32_t dwTargetType = pDoc->GetElementType(dwTargetID);
    // The target must have the same type as the dragged item's parent, so a schedule under a
    // thermostat moves only to another thermostat.
    if (dwTargetType != pDoc->GetElementType(GetParentItemID(hDragged)) || !(dwTargetType & kScheduleOwners))
        return false;
    return pSchedule->nKind == kScheduleRunOnce || pSchedule->nKind == kScheduleVacation
           || !pDoc->ElementHasMultiEventSchedule(dwTargetID);
}

bool CLeftView::CanDropPage(uint32_t dwTargetID) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const uint32_t dwDragged = GetItemID(ItemOf(m_dragItem));
    if (!pDoc || !pDoc->ElementExists(dwDragged) || !pDoc->ElementExists(dwTargetID))
        return false;
    const uint32_t dwTargetType = pDoc->GetElementType(dwTargetID);
    // The target must be an IP thermostat or one of its pages.
    if (!(dwTargetType & (ET_POVYIL | ET_POVYIL_PAGES)))
        return false;
    const Elements::SPovYilData* pSource = pDoc->GetPovYilData(GetOwningPovYil(dwDragged));
    const Elements::SPovYilData* pTarget = pDoc->GetPovYilData(GetOwningPovYil(dwTargetID));
    // Both ends must belong to an IP thermostat, and to different ones: a drop inside the same
    // thermostat is refused.
    if (!pSource || !pTarget || pSource == pTarget)
        return false;
    const uint32_t dwDraggedType = pDoc->GetElementType(dwDragged);
    // A page drops only where the target thermostat has a page of the same type; a whole
    // thermostat skips this check.
    if (dwDraggedType != ET_POVYIL && pDoc->GetChild(pTarget->dwID, dwDraggedType) == 0)
        return false;
    // A target without write access still takes schedule, vacation and event pages.
    return pTarget->bWriteAccess != 0 || (dwDraggedType & kWithoutWriteAccess) != 0;
}

// ---------------------------------------------------------------- drops

void CLeftView::DropSchedule(uint32_t dwTargetID, bool bCopy)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    HTREEITEM hDragged = ItemOf(m_dragItem);
    const uint32_t dwSchedule = GetItemID(hDragged);
    const uint32_t dwOldOwner = GetParentItemID(hDragged);
    // Dropping back onto the old owner, onto a different type, or a failed attach leaves both the
    // document and the tree unchanged.
    if (!pDoc || dwTargetID == dwOldOwner || pDoc->GetElementType(dwTargetID) != pDoc->GetElementType(dwOldOwner)
        || !pDoc->AttachSchedule(dwTargetID, dwSchedule))
        return;
    // For a move, the schedule is detached afterwards and only the old owner's item is deleted. A
    // schedule can have one item per owner, so DeleteSchedule needs the owner.
    InsertItem(dwSchedule, dwTargetID);
    if (!bCopy) {
        pDoc->DetachSchedule(dwOldOwner, dwSchedule);
        DeleteSchedule(dwSchedule, dwOldOwner);
    }
    // Expands the target so that the new item can be seen.
    ExpandItemByID(dwTargetID);
}

void CLeftView::DropPage(uint32_t dwTargetID)
{
    // The copy engine of the IP thermostat bar does the copy. The target may be a thermostat or
    // one of its pages.
    m_pFrame->GetPovYilBar()->GetCopyEngine().StartCopy(GetItemID(ItemOf(m_dragItem)), dwTargetID);
}

// ---------------------------------------------------------------- the drag

bool CLeftView::BeginDrag(uint32_t dwID, const QPoint& ptViewport)
{
    HTREEITEM hItem = GetItemByID(dwID);
    if (!hItem || !CanDrag(dwID))
        return false;
    const QModelIndex index = IndexOf(hItem);
    setCurrentIndex(index);
    const QRect rcItem = visualRect(index);
    // The hot spot keeps the image at the same offset under the cursor. For example, a press at
    // (40,25) on an item whose top left is (20,18) gives (20,7). An item without a visible rect
    // uses (8,8).
    m_ptHotSpot = rcItem.isValid() ? ptViewport - rcItem.topLeft() : QPoint(8, 8);
    // The drag image: the item as drawn, following the cursor.
    auto* pImage = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
    // The image must not take mouse events from the view. Closing it in EndDrag deletes it, and
    // the QPointer then reads null.
    pImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    pImage->setAttribute(Qt::WA_DeleteOnClose);
    if (rcItem.isValid())
        pImage->setPixmap(viewport()->grab(rcItem));
    else
        pImage->setText(model()->data(index).toString());
    // The label is a top-level tool window, so it is placed in global coordinates.
    pImage->move(viewport()->mapToGlobal(ptViewport - m_ptHotSpot));
    pImage->show();
    m_pDragImage = pImage;
    m_dragItem = index;
    m_nDragTicks = 0;
    // Grabbing the mouse lets moves and the release outside the viewport still reach this view.
    grabMouse();
    m_dragScroll.setInterval(kDragScrollMs);
    // BeginDrag runs once per drag, so without UniqueConnection each drag would add another call
    // per tick.
    connect(&m_dragScroll, &QTimer::timeout, this, &CLeftView::OnDragScrollTick, Qt::UniqueConnection);
    m_dragScroll.start();
    return true;
}

void CLeftView::OnDragMove(const QPoint& ptViewport)
{
    if (m_pDragImage)
        m_pDragImage->move(viewport()->mapToGlobal(ptViewport - m_ptHotSpot));
    QPersistentModelIndex drop;
    // Outside the viewport the cursor shows a ban and there is no drop target.
    if (viewport()->rect().contains(ptViewport)) {
        viewport()->setCursor(Qt::ArrowCursor);
        const QModelIndex index = indexAt(ptViewport);
        if (index.isValid() && CanDropOn(GetItemID(ItemOf(index))))
            drop = index;
    } else {
        viewport()->setCursor(Qt::ForbiddenCursor);
    }
    // The viewport repaints only when the target changes; drawRow paints the highlight.
    if (drop != m_dropItem) {
        m_dropItem = drop;
        viewport()->update();
    }
}

uint32_t CLeftView::GetDropHighlightID() const
{
    return GetItemID(ItemOf(m_dropItem));
}

void CLeftView::EndDrag()
{
    // The order of these steps clears the target, closes the image, frees the mouse, restores the
    // cursor, stops the timer and repaints away the highlight.
    m_dropItem = QPersistentModelIndex();
    if (m_pDragImage)
        m_pDragImage->close();
    releaseMouse();
    viewport()->unsetCursor();
    m_dragItem = QPersistentModelIndex();
    m_dragScroll.stop();
    viewport()->update();
}

// Scrolls a line when the cursor is near the top or bottom edge, faster the
// further it is past the edge.
void CLeftView::OnDragScrollTick()
{
    // Worked case with a margin of 10: at y=3, d=7 and nStep=0, so it scrolls every 6th tick (450
    // ms). At y=-25, d=35 and nStep=3, so every 3rd tick. At d≥50 it scrolls every tick.
    ++m_nDragTicks;
    const int y = viewport()->mapFromGlobal(QCursor::pos()).y();
    auto due = [this](int d) {
        if (d <= 0)
            return false;
        const int nStep = d / kDragScrollMargin;
        return nStep >= 5 || m_nDragTicks % (6 - nStep) == 0;
    };
    // The top edge is checked first; the bottom edge only when the top is not due.
    if (due(kDragScrollMargin - y))
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (due(y - (viewport()->height() - kDragScrollMargin)))
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

// Another window taking over (a box, a dialog) ends a drag without a drop.
void CLeftView::focusOutEvent(QFocusEvent* pEvent)
{
    if (IsDragging())
        EndDrag();
    QTreeView::focusOutEvent(pEvent);
}

void CLeftView::mousePressEvent(QMouseEvent* pEvent)
{
    // A right click only opens the menu of the item under it: the selection, and with it the
    // right-hand view, stays where it was.
    if (pEvent->button() == Qt::RightButton) {
        pEvent->accept();
        return;
    }
    if (pEvent->button() == Qt::LeftButton)
        m_ptPress = pEvent->position().toPoint();
    QTreeView::mousePressEvent(pEvent);
}

void CLeftView::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint pt = pEvent->position().toPoint();
    if (IsDragging()) {
        // The button went up where we did not see it: the drag is lost.
        if (!(pEvent->buttons() & Qt::LeftButton)) {
            EndDrag();
            return;
        }
        OnDragMove(pt);
        return;
    }
    // The item under the press point, not under the current point, is dragged, once the cursor has
    // moved the platform's drag distance.
    if ((pEvent->buttons() & Qt::LeftButton)
        && (pt - m_ptPress).manhattanLength() >= QApplication::startDragDistance()) {
        const uint32_t dwID = GetItemID(ItemOf(indexAt(m_ptPress)));
        // If the item cannot be dragged, the base class handles the move as usual.
        if (dwID && BeginDrag(dwID, m_ptPress)) {
            OnDragMove(pt);
            return;
        }
    }
    QTreeView::mouseMoveEvent(pEvent);
}

void CLeftView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (!IsDragging() || pEvent->button() != Qt::LeftButton) {
        QTreeView::mouseReleaseEvent(pEvent);
        return;
    }
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const uint32_t dwTarget = GetDropHighlightID();
    const uint32_t dwDragged = GetItemID(ItemOf(m_dragItem));
    // Nothing is dropped without a highlighted target. Ctrl held at release turns a schedule move
    // into a copy.
    if (pDoc && dwTarget && dwDragged) {
        if (pDoc->GetElementType(dwDragged) & kSchedules)
            DropSchedule(dwTarget, pEvent->modifiers().testFlag(Qt::ControlModifier));
        else
            DropPage(dwTarget);
    }
    // The drag ends whether or not anything was dropped.
    EndDrag();
}

void CLeftView::drawRow(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The drop target is painted as selected, because the real selection stays on the dragged
    // item.
    if (m_dropItem.isValid() && index == m_dropItem) {
        QStyleOptionViewItem highlighted(option);
        highlighted.state |= QStyle::State_Selected;
        pPainter->fillRect(option.rect, palette().highlight());
        QTreeView::drawRow(pPainter, highlighted, index);
        return;
    }
    QTreeView::drawRow(pPainter, option, index);
}
