#pragma once
// A tab control that owns its pages: each page is a form of its own (a
// control host with its own control map), shown below the tabs when its tab
// is selected; the control remembers the focused control of each page
// across tab changes. Pages are the owner's objects: emptying the control
// hides them and gives them back to the widget they came from.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/ControlHost.h"
#include "platform/MessageTarget.h"

class QPainter;
class QStackedWidget;
class QTabBar;

namespace plat {

class CTabPageSSL : public QWidget, public MessageTarget, public ui::CControlHost
{
public:
    explicit CTabPageSSL(QWidget* pParent = nullptr);
    ~CTabPageSSL() override;

    // The owner's hooks: the page is shown or hidden with its view.
    virtual void StartRefresh() {}
    virtual void StopRefresh() {}
    // The kit's hooks: the page was shown as the first one added, and the
    // page is about to leave the control.
    virtual void OnShownAlone() {}
    virtual void OnRemoving() {}

    // Messages go through the page's map; then its controls' state is renewed.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The control that had the focus when the page was last hidden.
    QWidget* GetLastFocus() const { return m_pLastFocus; }
    void SetLastFocus(QWidget* pWidget) { m_pLastFocus = pWidget; }

private:
    QPointer<QWidget> m_pLastFocus;
};

class CTabCtrlSSL : public QWidget
{
public:
    explicit CTabCtrlSSL(QWidget* pParent = nullptr);
    ~CTabCtrlSSL() override;

    // Adds a tab with its title and page id; returns its index. The first
    // page added to an empty control is shown and activated.
    int AddSSLPage(const QString& strTitle, int nPageID, CTabPageSSL* pPage);
    // Removes every page; nothing is activated.
    void RemoveAllSSLPages();

    int GetSSLPageCount() const;
    // Index of the selected tab; -1 without tabs.
    int GetSSLActivePage() const { return m_nActive; }
    CTabPageSSL* GetSSLPage(int nIndex) const;
    int GetSSLPageID(int nIndex) const;
    QString GetSSLPageTitle(int nIndex) const;
    // Selects a tab as the user does (a click on it): the old page is hidden,
    // the new one shown with its remembered focus, then activated. Selecting
    // the selected tab does nothing. False for an index out of range.
    bool ActivateSSLPage(int nIndex);

    // The tab row and the area the pages fill.
    QTabBar* GetTabBar() const { return m_pTabBar; }
    QRect GetDisplayRect() const;

protected:
    // A page became the shown one: the first added, or chosen by the user.
    virtual void OnTabActivated(int nIndex, int nPageID) {}
    // Tabs drawn by the control itself: return true after drawing the tab
    // into its rectangle. The default leaves it to the style.
    virtual bool DrawTab(QPainter& painter, const QRect& rcTab, const QString& strTitle, bool bSelected);
    // The size of a tab with that title; the default is the style's.
    virtual QSize TabSize(const QString& strTitle, const QSize& styleSize) const { return styleSize; }
    // The control's background; the default is the window colour.
    virtual void DrawBackground(QPainter& painter);

    void paintEvent(QPaintEvent* pEvent) override;

private:
    friend class CTabBarSSL;
    struct SPage
    {
        QPointer<CTabPageSSL> pPage;
        int nPageID = 0;
        QPointer<QWidget> pHome;   // the page's parent before it was added
    };

    void ShowPage(int nIndex);
    void OnCurrentChanged(int nIndex);
    // Hides every page and gives it back to the widget it came from.
    void GiveBackPages();

    QTabBar* m_pTabBar;
    QStackedWidget* m_pStack;
    QList<SPage> m_pages;
    int m_nActive = -1;
    bool m_bChanging = false;
};

} // namespace plat
