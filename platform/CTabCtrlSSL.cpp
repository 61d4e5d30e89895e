/*
 * Keeps the pages in a QStackedWidget under a tab bar. Each entry of m_pages holds a page, its id
 * and its former parent, at the same index as its tab. Tab changes from the bar reach
 * OnCurrentChanged, which shows the page through ShowPage and then calls OnTabActivated. The
 * control's own calls to the bar set m_bChanging so that their echoed signals are ignored. Focus
 * is saved from the page being left and restored in the page being shown.
 */
#include "platform/CTabCtrlSSL.h"

#include <QApplication>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QVBoxLayout>

namespace plat {

CTabPageSSL::CTabPageSSL(QWidget* pParent) : QWidget(pParent)
{
    SetFormRoot(this);
}

CTabPageSSL::~CTabPageSSL() = default;

LRESULT CTabPageSSL::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Every message, whether handled or not, is followed by a renewal of the page's control state.
    const LRESULT result = MessageTarget::WindowProc(msg, wParam, lParam);
    UpdateDialogControls();
    return result;
}

// The tab row; a control that draws its tabs itself paints them here.
class CTabBarSSL : public QTabBar
{
public:
    explicit CTabBarSSL(CTabCtrlSSL* pOwner) : QTabBar(pOwner), m_pOwner(pOwner)
    {
        setDrawBase(false);
        setExpanding(false);
    }

protected:
    QSize tabSizeHint(int nIndex) const override { return m_pOwner->TabSize(tabText(nIndex), QTabBar::tabSizeHint(nIndex)); }

    void paintEvent(QPaintEvent* pEvent) override
    {
        QPainter painter(this);
        bool bDrawn = count() > 0;
        // Stops at the first tab the owner does not draw; with no tabs, or with any such tab, the
        // whole row falls back to the standard painting.
        for (int i = 0; i < count() && bDrawn; ++i)
            bDrawn = m_pOwner->DrawTab(painter, tabRect(i), tabText(i), i == currentIndex());
        if (!bDrawn) {
            // Ended first because the base paint event opens its own painter on the same widget.
            painter.end();
            QTabBar::paintEvent(pEvent);
        }
    }

private:
    CTabCtrlSSL* m_pOwner;
};

CTabCtrlSSL::CTabCtrlSSL(QWidget* pParent)
    : QWidget(pParent)
    , m_pTabBar(new CTabBarSSL(this))
    , m_pStack(new QStackedWidget(this))
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(m_pTabBar);
    // A stretch of 1 gives the page area all the height the tab row does not take.
    pLayout->addWidget(m_pStack, 1);
    connect(m_pTabBar, &QTabBar::currentChanged, this, [this](int nIndex) { OnCurrentChanged(nIndex); });
}

CTabCtrlSSL::~CTabCtrlSSL()
{
    // Pages belong to their owners, not to the control.
    m_bChanging = true;
    GiveBackPages();
}

void CTabCtrlSSL::GiveBackPages()
{
    // The shown page goes last: taking it out of the stack shows the next
    // one, so the others would each be shown on their way out.
    const QWidget* pShown = m_pStack->currentWidget();
    auto giveBack = [this](SPage& page) {
        m_pStack->removeWidget(page.pPage);
        page.pPage->hide();
        // A page whose former parent no longer exists gets no parent, because the QPointer is then
        // null.
        page.pPage->setParent(page.pHome);
    };
    for (SPage& page : m_pages)
        if (page.pPage && page.pPage != pShown)
            giveBack(page);
    for (SPage& page : m_pages)
        if (page.pPage && page.pPage == pShown)
            giveBack(page);
}

int CTabCtrlSSL::AddSSLPage(const QString& strTitle, int nPageID, CTabPageSSL* pPage)
{
    if (!pPage)
        return -1;
    // The former parent is recorded before addWidget reparents the page into the stack.
    m_pages.append({pPage, nPageID, pPage->parentWidget()});
    m_pStack->addWidget(pPage);
    // Adding the first tab makes the bar report a change. That report is ignored, so the page is
    // shown and activated below in a set order.
    m_bChanging = true;
    const int nIndex = m_pTabBar->addTab(strTitle);
    m_bChanging = false;
    if (m_pages.size() == 1) {
        ShowPage(0);
        pPage->OnShownAlone();
        OnTabActivated(0, nPageID);
    } else {
        pPage->hide();
    }
    return nIndex;
}

void CTabCtrlSSL::RemoveAllSSLPages()
{
    m_bChanging = true;
    // Each page hears OnRemoving while it is still in the control.
    for (SPage& page : m_pages)
        if (page.pPage)
            page.pPage->OnRemoving();
    GiveBackPages();
    m_pages.clear();
    // m_bChanging is still set, so the changes the bar reports as its tabs go are ignored.
    while (m_pTabBar->count() > 0)
        m_pTabBar->removeTab(0);
    m_nActive = -1;
    m_bChanging = false;
    update();
}

int CTabCtrlSSL::GetSSLPageCount() const
{
    return int(m_pages.size());
}

CTabPageSSL* CTabCtrlSSL::GetSSLPage(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_pages.size() ? m_pages[nIndex].pPage.data() : nullptr;
}

int CTabCtrlSSL::GetSSLPageID(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_pages.size() ? m_pages[nIndex].nPageID : 0;
}

QString CTabCtrlSSL::GetSSLPageTitle(int nIndex) const
{
    return m_pTabBar->tabText(nIndex);
}

bool CTabCtrlSSL::ActivateSSLPage(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_pages.size())
        return false;
    // Through the tab row, as a click: it reports only a change.
    m_pTabBar->setCurrentIndex(nIndex);
    return true;
}

void CTabCtrlSSL::OnCurrentChanged(int nIndex)
{
    // Ignores echoes of the control's own calls and a reselection of the tab already shown.
    if (m_bChanging || nIndex == m_nActive || nIndex < 0 || nIndex >= m_pages.size())
        return;
    ShowPage(nIndex);
    OnTabActivated(nIndex, m_pages[nIndex].nPageID);
}

void CTabCtrlSSL::ShowPage(int nIndex)
{
    if (CTabPageSSL* pOld = GetSSLPage(m_nActive)) {
        QWidget* pFocus = QApplication::focusWidget();
        // Focus is remembered only when it lies inside the page being left.
        if (pFocus && pOld->isAncestorOf(pFocus))
            pOld->SetLastFocus(pFocus);
    }
    // m_nActive is set before the bar moves, and m_bChanging guards the bar's echo, so
    // OnCurrentChanged does not run a second time.
    m_nActive = nIndex;
    m_bChanging = true;
    m_pTabBar->setCurrentIndex(nIndex);
    m_bChanging = false;
    CTabPageSSL* pNew = GetSSLPage(nIndex);
    // A page that was destroyed leaves only its tab selected.
    if (!pNew)
        return;
    m_pStack->setCurrentWidget(pNew);
    pNew->show();
    // Remembered focus is restored only if that control still exists and is still inside the page.
    if (QWidget* pFocus = pNew->GetLastFocus(); pFocus && pNew->isAncestorOf(pFocus))
        pFocus->setFocus(Qt::OtherFocusReason);
    update();
}

QRect CTabCtrlSSL::GetDisplayRect() const
{
    return m_pStack->geometry();
}

bool CTabCtrlSSL::DrawTab(QPainter&, const QRect&, const QString&, bool)
{
    return false;
}

void CTabCtrlSSL::DrawBackground(QPainter& painter)
{
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

void CTabCtrlSSL::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawBackground(painter);
}

} // namespace plat
