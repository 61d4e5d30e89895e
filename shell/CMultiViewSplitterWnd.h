#pragma once
// The frame's client area: the element tree in the first pane and, in the
// second, one right-hand view at a time out of a list that lives for the
// whole run. A view is addressed by the position in which it was added.
#include <QSplitter>
#include <QString>
#include <vector>

class CRightView;
class QStackedWidget;

class CMultiViewSplitterWnd : public QSplitter
{
public:
    using ViewFactory = CRightView* (*)(QWidget* pParent);

    explicit CMultiViewSplitterWnd(int nLevel = 0, QWidget* pParent = nullptr);
    // Writes the pane sizes to the profile.
    ~CMultiViewSplitterWnd() override;

    // Puts the first view into pane 0 (the splitter takes it) and, when given,
    // a view of the second class into pane 1; bColumns puts the panes side by
    // side. nPaneID is the control id of the view shown in pane 1.
    bool Create(QWidget* pFirstView, ViewFactory pfnSecond, bool bColumns, int nPaneID);

    // Creates a view in pane 1 and shows it; its index, -1 when it could not
    // be created.
    int AddView(ViewFactory pfnCreate);
    // -1 shows the view after the current one, wrapping to the first.
    void ShowView(int nIndex);
    int GetCurrentView() const { return m_nCurrentView; }
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    CRightView* GetView(int nIndex) const;

    // Pane (0, 0) is the first view, pane (0, 1) the right view shown now.
    QWidget* GetPane(int nRow, int nCol) const;
    // The ideal and minimum size of a column.
    void SetColumnInfo(int nCol, int nIdeal, int nMin);

    void SavePanes();

    // The keyboard split: until Return, Enter or a click keeps it, the bar
    // between the panes follows the arrow keys and the mouse; Escape puts it
    // back. Meanwhile no other window gets a key or a click.
    void DoKeyboardSplit();
    bool IsTracking() const { return m_bTracking; }
    // Gives the keyboard to the pane after (or before) the one that has it,
    // wrapping; with two panes both go to the other one.
    void ActivateNext(bool bPrevious = false);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void ShowOnly(int nIndex);
    void EndTracking(bool bKeep);
    void MoveBar(int nFirstSize);

    int m_nHiddenCol = -1;
    int m_nHiddenRow = -1;
    int m_nSize[2] = {100, 100};
    int m_nMinSize[2] = {10, 10};
    bool m_bColumns = true;
    int m_nLevel;
    QWidget* m_pFirstView = nullptr;
    QStackedWidget* m_pStack = nullptr;
    std::vector<CRightView*> m_views;
    int m_nCurrentView = -1;
    int m_nPaneID = 0;
    bool m_bTracking = false;
    QList<int> m_trackStart; // the sizes before a keyboard split
};
