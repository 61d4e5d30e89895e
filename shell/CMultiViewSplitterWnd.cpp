/*
 * Holds a two-pane splitter whose first pane is a fixed widget and whose second pane is a stack of
 * CRightView pages, of which one is shown. The shown page alone carries the pane ID as its dialog
 * control ID. Create must run before AddView, which needs the stack it builds. Pane sizes go to
 * the settings under the splitter's level when it is destroyed. A keyboard split filters every
 * application event until Enter, Escape or a click ends it. During that time the bar follows the
 * arrow keys and the mouse.
 */
#include "shell/CMultiViewSplitterWnd.h"

#include "platform/Format.h"
#include "platform/CJovSettings.h"
#include "views/CRightView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>

namespace {
// How far one arrow key moves the bar of a keyboard split.
constexpr int kSplitStep = 8;
} // namespace

CMultiViewSplitterWnd::CMultiViewSplitterWnd(int nLevel, QWidget* pParent)
    : QSplitter(pParent)
    , m_nLevel(nLevel)
{
    // Neither pane can be dragged down to zero size, so both panes stay reachable.
    setChildrenCollapsible(false);
}

CMultiViewSplitterWnd::~CMultiViewSplitterWnd()
{
    // Sizes are saved first, while both panes still exist.
    SavePanes();
    // The view shown goes last: taking the shown page out of the stack shows
    // the next one, so the views would otherwise each be laid out and shown
    // on their way out.
    CRightView* pShown = GetView(m_nCurrentView);
    for (CRightView* pView : m_views)
        if (pView != pShown)
            delete pView;
    delete pShown;
    m_views.clear();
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
    // When the splitter is resized, the extra space goes to the stack and the first pane keeps its
    // size.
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
    // A new view is shown at once, and its index is returned so the caller can switch back to it
    // later.
    ShowOnly(GetViewCount() - 1);
    return GetViewCount() - 1;
}

void CMultiViewSplitterWnd::ShowView(int nIndex)
{
    if (m_views.empty())
        return;
    // -1 steps to the next view and wraps around: with 3 views and view 2 shown, (2 + 1) % 3 gives
    // 0.
    if (nIndex == -1)
        nIndex = (m_nCurrentView + 1) % GetViewCount();
    if (nIndex < 0 || nIndex >= GetViewCount())
        return;
    ShowOnly(nIndex);
}

void CMultiViewSplitterWnd::ShowOnly(int nIndex)
{
    // The old view's control ID is cleared so that the pane ID never sits on two views at once.
    // nIndex must already be in range, as it is from ShowView and AddView.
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
    // The second index counts only along the split direction, so the other index is ignored. Index
    // 0 is the fixed view, 1 the shown stack page, and anything else gets null.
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
    // Both panes are resized from the current total. With a total of 500, nCol 0, nIdeal 150 and a
    // second minimum of 100, the result is {150, 350}.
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
    // Nothing is saved while a column or row is hidden, so the entry already stored stays as it
    // is.
    if (m_nHiddenCol != -1 || m_nHiddenRow != -1)
        return;
    const QList<int> sizes = this->sizes();
    int nSize0 = sizes.size() > 0 ? sizes[0] : -1;
    int nSize1 = sizes.size() > 1 ? sizes[1] : -1;
    // A missing size falls back to 100.
    if (nSize0 == -1)
        nSize0 = 100;
    if (nSize1 == -1)
        nSize1 = 100;
    // The text is "hiddenCol size0 hiddenRow size1". Because of the early return, both hidden
    // fields are written as -1.
    settings::SplitterPanes.Write(m_nLevel, plat::Format(u"%d %d %d %d", m_nHiddenCol, nSize0, m_nHiddenRow, nSize1));
}

void CMultiViewSplitterWnd::DoKeyboardSplit()
{
    if (m_bTracking || count() < 2)
        return;
    m_bTracking = true;
    // The sizes are kept so that Escape can put the bar back where it started.
    m_trackStart = sizes();
    // The filter is installed on the application, so keys and mouse moves reach it wherever the
    // focus is.
    qApp->installEventFilter(this);
}

void CMultiViewSplitterWnd::EndTracking(bool bKeep)
{
    if (!m_bTracking)
        return;
    m_bTracking = false;
    qApp->removeEventFilter(this);
    if (!bKeep)
        setSizes(m_trackStart);
}

void CMultiViewSplitterWnd::MoveBar(int nFirstSize)
{
    const QList<int> now = sizes();
    const int nTotal = now.value(0) + now.value(1);
    const int nMax = nTotal - m_nMinSize[1];
    // The first size is clamped so each pane keeps its minimum. With a total of 600, minimums of
    // 100 and 150 and a request of 500, the clamp gives 450 and the sizes become {450, 150}.
    nFirstSize = qMax(m_nMinSize[0], qMin(nFirstSize, nMax));
    setSizes({nFirstSize, nTotal - nFirstSize});
}

bool CMultiViewSplitterWnd::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (!m_bTracking)
        return QSplitter::eventFilter(pWatched, pEvent);
    switch (pEvent->type()) {
    case QEvent::ShortcutOverride:
        pEvent->accept(); // no shortcut while the bar moves: the key comes as a key press
        return true;
    case QEvent::KeyPress: {
        // Arrow steps start from the current first size, so each key press moves the bar by
        // kSplitStep from where it is now.
        const int nFirst = sizes().value(0);
        switch (static_cast<QKeyEvent*>(pEvent)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: MoveBar(nFirst - kSplitStep); break;
        case Qt::Key_Right:
        case Qt::Key_Down: MoveBar(nFirst + kSplitStep); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: EndTracking(true); break;
        case Qt::Key_Escape: EndTracking(false); break;
        default: break;
        }
        // Every key press is swallowed while tracking, including keys that do nothing here.
        return true;
    }
    case QEvent::KeyRelease:
        return true;
    case QEvent::MouseMove: {
        // The cursor is mapped into splitter coordinates, and its x or y becomes the first pane's
        // size.
        const QPoint pt = mapFromGlobal(static_cast<QMouseEvent*>(pEvent)->globalPosition().toPoint());
        MoveBar(m_bColumns ? pt.x() : pt.y());
        return true;
    }
    case QEvent::MouseButtonPress:
        // A click keeps the new position, and the click itself goes to no widget.
        EndTracking(true);
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return QSplitter::eventFilter(pWatched, pEvent);
    }
}

void CMultiViewSplitterWnd::ActivateNext(bool bPrevious)
{
    QWidget* panes[] = {GetPane(0, 0), GetPane(0, 1)};
    QWidget* pFocus = QApplication::focusWidget();
    int nHas = -1;
    for (int i = 0; i < 2; ++i)
        if (panes[i] && pFocus && (pFocus == panes[i] || panes[i]->isAncestorOf(pFocus)))
            nHas = i;
    // Two panes: the next and the previous one are the same.
    const int nNext = nHas < 0 ? (bPrevious ? 1 : 0) : 1 - nHas;
    if (panes[nNext])
        panes[nNext]->setFocus(Qt::OtherFocusReason);
}
