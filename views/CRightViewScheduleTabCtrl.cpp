/*
 * Paints the owner-drawn schedule tabs, and in both tab controls sends WMU_REFRESH_DAY to the page
 * of each tab the user activates. The two free helpers fill any of these controls with a whole
 * week of pages or with one page.
 */
#include "views/CRightViewScheduleTabCtrl.h"

#include <QPainter>
#include <QTabBar>

#include "platform/Message.h"
#include "uicore/ScheduleDays.h"

namespace {

// Room between a tab's edge and its title.
constexpr int kTabMarginX = 8;
constexpr int kTabMarginY = 3;

// Copies the red, green and blue channels of a COLORREF; the alpha stays opaque.
QColor ToQColor(plat::COLORREF cr)
{
    return QColor(plat::GetRValue(cr), plat::GetGValue(cr), plat::GetBValue(cr));
}

// A tab index with no page gives a null page, and then nothing is sent.
void SendRefreshDay(plat::CTabPageSSL* pPage)
{
    if (pPage)
        plat::SendMessage(pPage->GetSafeHwnd(), WMU_REFRESH_DAY, 0, 0);
}

} // namespace

void CRightViewScheduleTabCtrl::OnTabActivated(int nIndex, int)
{
    SendRefreshDay(GetSSLPage(nIndex));
}

bool CRightViewScheduleTabCtrl::DrawTab(QPainter& painter, const QRect& rcTab, const QString& strTitle, bool bSelected)
{
    // The fill reaches two pixels below the tab's rectangle. The selected title is centred
    // vertically, and the others sit at the bottom of their tab.
    painter.fillRect(rcTab.adjusted(0, 0, 0, 2), ToQColor(bSelected ? CLR_SELECTED_TAB : CLR_TAB));
    painter.setPen(Qt::black);
    // The title stays inside the tab: the row below it is the page's.
    painter.drawText(rcTab.adjusted(kTabMarginX, kTabMarginY, -kTabMarginX, -kTabMarginY),
                     Qt::TextSingleLine | Qt::AlignHCenter | (bSelected ? Qt::AlignVCenter : Qt::AlignBottom), strTitle);
    return true;
}

QSize CRightViewScheduleTabCtrl::TabSize(const QString& strTitle, const QSize& styleSize) const
{
    const QSize text = GetTabBar()->fontMetrics().size(Qt::TextSingleLine, strTitle);
    // The style's size is the floor. For example, a title 40 by 14 pixels asks for at least 56 by
    // 20.
    return styleSize.expandedTo(QSize(text.width() + 2 * kTabMarginX, text.height() + 2 * kTabMarginY));
}

void CRightViewScheduleTabCtrl::DrawBackground(QPainter& painter)
{
    painter.fillRect(rect(), ToQColor(CLR_BACKGROUND));
    if (GetSSLPageCount() > 0) {
        // The page area starts under the tab row, measured from the first tab's height. Above it
        // the ground stays green, and below it is white.
        const int nTop = GetTabBar()->geometry().top() + GetTabBar()->tabRect(0).height();
        painter.fillRect(QRect(0, nTop, width(), height() - nTop), ToQColor(CLR_PAGE));
    } else {
        // Without pages there is no tab row, so the whole control is white.
        painter.fillRect(rect(), ToQColor(CLR_PAGE));
    }
}

void CRightViewScheduleRelayTabCtrl::OnTabActivated(int nIndex, int)
{
    SendRefreshDay(GetSSLPage(nIndex));
}

void AddWeekPages(plat::CTabCtrlSSL& tabs, const std::function<plat::CTabPageSSL*(int)>& pageOf)
{
    // Pages are added in kWeekTabOrder, and each page's id is its day id.
    for (int nDayID : kWeekTabOrder)
        tabs.AddSSLPage(GetDayName(nDayID), nDayID, pageOf(nDayID));
}

void AddSinglePage(plat::CTabCtrlSSL& tabs, plat::CTabPageSSL* pPage, const QString& strTitle)
{
    // A single page has no day, so its id is DAYID_NONE.
    tabs.AddSSLPage(strTitle, DAYID_NONE, pPage);
}
