// The schedule tab controls: day pages in week order, the day refresh sent
// to the page that becomes the shown one, and the pages' return to their
// owner when the control is emptied.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>
#include <map>
#include <memory>

#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "platform/CTabCtrlSSL.h"
#include "platform/UiLayout.h"
#include "views/CRightViewScheduleTabCtrl.h"
#include "uicore/ScheduleDays.h"

namespace {

// A page that counts the day refreshes it gets.
class DayPage : public plat::CTabPageSSL
{
public:
    // The two edit ids give every page two controls, so the focus test can put focus on the second
    // one and check that it is the one restored, not simply the first.
    enum : int { IDC_FIRST = 1201, IDC_SECOND = 1202 };
    DayPage(int nDayID, QWidget* pParent) : plat::CTabPageSSL(pParent), m_nDayID(nDayID)
    {
        BuildForm(plat::ui::Column{plat::ui::Edit(IDC_FIRST), plat::ui::Edit(IDC_SECOND)});
    }
    // Only WMU_REFRESH_DAY is counted, and every message, that one included, still goes on to the
    // base page, so the counter does not change how the page handles it.
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        if (msg == WMU_REFRESH_DAY)
            ++m_nRefreshes;
        return plat::CTabPageSSL::WindowProc(msg, wParam, lParam);
    }
    int m_nDayID;
    int m_nRefreshes = 0;
};

// A view that owns a tab control and one page per day.
template <class TabCtrl>
struct Owner
{
    // The control and all pages are created as children of view, so the QWidget member deletes
    // them when the Owner is destroyed; the maps and the tabs pointer own nothing.
    Owner()
    {
        view.resize(500, 300);
        tabs = new TabCtrl(&view);
        tabs->resize(500, 300);
        // The range starts at DAYID_NONE, so besides the day pages there is a page for DAYID_NONE,
        // which AddWeek never adds and the single-page test uses.
        for (int nDayID = DAYID_NONE; nDayID <= DAYID_SATURDAY; ++nDayID)
            pages[nDayID] = new DayPage(nDayID, &view);
    }
    // Pages with no refresh are left out, so an expected map names exactly the pages that were
    // refreshed; right after AddWeek it is {DAYID_MONDAY: 1}.
    std::map<int, int> Refreshes() const
    {
        std::map<int, int> counts;
        for (const auto& [nDayID, pPage] : pages)
            if (pPage->m_nRefreshes)
                counts[nDayID] = pPage->m_nRefreshes;
        return counts;
    }
    void AddWeek()
    {
        // The factory hands AddWeekPages the page already made for each id it asks for, so the
        // tests inspect the very objects placed in the control.
        AddWeekPages(*tabs, [this](int nDayID) { return pages[nDayID]; });
    }
    QWidget view;
    TabCtrl* tabs;
    std::map<int, DayPage*> pages;
};

// Empty on purpose: it only carries the control type, so each typed test runs once for the plain
// and once for the relay tab control under the same expectations.
template <class T>
class ScheduleTabsTest : public ::testing::Test
{
};
using TabControls = ::testing::Types<CRightViewScheduleTabCtrl, CRightViewScheduleRelayTabCtrl>;
TYPED_TEST_SUITE(ScheduleTabsTest, TabControls);

} // namespace

TEST(ScheduleDays, IdsBitsAndNames)
{
    struct Case { int nDayID; int nBit; const char* pszName; };
    // DAYID_NONE, the ids one below and one above the day range, and 0 all give bit 127, the sum
    // 1+2+4+8+16+32+64 of the seven day bits, and an empty name.
    const Case cases[] = {
        {DAYID_NONE, 127, ""},           {DAYID_SUNDAY, 1, "Sunday"},     {DAYID_MONDAY, 2, "Monday"},
        {DAYID_TUESDAY, 4, "Tuesday"},   {DAYID_WEDNESDAY, 8, "Wednesday"}, {DAYID_THURSDAY, 16, "Thursday"},
        {DAYID_FRIDAY, 32, "Friday"},    {DAYID_SATURDAY, 64, "Saturday"}, {DAYID_NONE - 1, 127, ""},
        {DAYID_SATURDAY + 1, 127, ""},   {0, 127, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDayBit(c.nDayID), c.nBit) << c.nDayID;
        EXPECT_EQ(GetDayName(c.nDayID), QString::fromLatin1(c.pszName)) << c.nDayID;
    }
}

TYPED_TEST(ScheduleTabsTest, AWeekRefreshesTheFirstPageThenEachChosenOne)
{
    Owner<TypeParam> owner;
    owner.AddWeek();
    // Seven tabs, Monday first, Sunday last, each with its day id.
    QStringList titles;
    QList<int> ids;
    for (int i = 0; i < owner.tabs->GetSSLPageCount(); ++i) {
        titles << owner.tabs->GetSSLPageTitle(i);
        ids << owner.tabs->GetSSLPageID(i);
    }
    EXPECT_EQ(titles, (QStringList{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}));
    EXPECT_EQ(ids, (QList<int>{DAYID_MONDAY, DAYID_TUESDAY, DAYID_WEDNESDAY, DAYID_THURSDAY, DAYID_FRIDAY,
                             DAYID_SATURDAY, DAYID_SUNDAY}));
    // Adding sent one refresh, to Monday, which shows.
    EXPECT_EQ(owner.Refreshes(), (std::map<int, int>{{DAYID_MONDAY, 1}}));
    EXPECT_EQ(owner.tabs->GetSSLActivePage(), 0);

    // The tab already chosen: nothing. Each other choice: one refresh to its page.
    owner.tabs->ActivateSSLPage(0);
    EXPECT_EQ(owner.Refreshes(), (std::map<int, int>{{DAYID_MONDAY, 1}}));
    // Setting the bar's index directly stands for a user click and must refresh Sunday just as
    // ActivateSSLPage would.
    owner.tabs->GetTabBar()->setCurrentIndex(6); // as a click on "Sunday"
    // Trace: Sunday gets 1, the first choice of index 2 gives Wednesday 1, the repeat adds
    // nothing, and the return to 0 gives Monday its second refresh.
    owner.tabs->ActivateSSLPage(2);
    owner.tabs->ActivateSSLPage(2);
    owner.tabs->ActivateSSLPage(0);
    EXPECT_EQ(owner.Refreshes(),
              (std::map<int, int>{{DAYID_MONDAY, 2}, {DAYID_SUNDAY, 1}, {DAYID_WEDNESDAY, 1}}));
    // Index 7 is one past the last of the seven tabs, so activation is refused and returns false.
    EXPECT_FALSE(owner.tabs->ActivateSSLPage(7));
}

TYPED_TEST(ScheduleTabsTest, EmptyingGivesThePagesBackAndASinglePageIsAllDays)
{
    Owner<TypeParam> owner;
    owner.AddWeek();
    // Index 3 is Thursday, so before holds Monday 1 and Thursday 1, which emptying must leave as
    // they are.
    owner.tabs->ActivateSSLPage(3);
    const std::map<int, int> before = owner.Refreshes();
    owner.tabs->RemoveAllSSLPages();
    EXPECT_EQ(owner.Refreshes(), before);   // emptying refreshes nothing
    EXPECT_EQ(owner.tabs->GetSSLPageCount(), 0);
    EXPECT_EQ(owner.tabs->GetSSLActivePage(), -1);
    for (const auto& [nDayID, pPage] : owner.pages) {
        if (nDayID == DAYID_NONE)
            continue; // not in the week
        EXPECT_EQ(pPage->parentWidget(), &owner.view) << nDayID;
        EXPECT_TRUE(pPage->isHidden()) << nDayID;
    }

    // A run-once layout: one tab for every day, refreshed as it is added.
    for (const auto& [nDayID, pPage] : owner.pages)
        pPage->m_nRefreshes = 0;
    // The counters were zeroed just above, so the expected map below holds only the refresh this
    // single page gets when it is added.
    AddSinglePage(*owner.tabs, owner.pages[DAYID_NONE], QStringLiteral("Run Once"));
    EXPECT_EQ(owner.tabs->GetSSLPageTitle(0), u"Run Once");
    // The tab's id is checked only through its bit, which must equal DAYBITS_ALL, the mask the
    // table above gives for ids outside the week.
    EXPECT_EQ(GetDayBit(owner.tabs->GetSSLPageID(0)), DAYBITS_ALL);
    EXPECT_EQ(owner.Refreshes(), (std::map<int, int>{{DAYID_NONE, 1}}));
}

TEST(ScheduleTabs, EachPageKeepsItsFocusedControl)
{
    Owner<CRightViewScheduleTabCtrl> owner;
    owner.AddWeek();
    owner.view.show();
    // Qt gives keyboard focus only within the active window, so the view is activated before any
    // setFocus is expected to take effect.
    owner.view.activateWindow();
    QWidget* pSecondEdit = owner.pages[DAYID_MONDAY]->GetDlgItem(DayPage::IDC_SECOND);
    pSecondEdit->setFocus();
    // Focus changes arrive through events, so the loop pumps until Monday's second edit really
    // holds focus before the page is switched.
    ASSERT_TRUE(test::PumpUntil([&] { return QApplication::focusWidget() == pSecondEdit; }));
    owner.tabs->ActivateSSLPage(1);
    // Focus moved on Tuesday must not replace what Monday remembers: going back to index 0 has to
    // return focus to Monday's second edit.
    owner.pages[DAYID_TUESDAY]->GetDlgItem(DayPage::IDC_FIRST)->setFocus();
    owner.tabs->ActivateSSLPage(0);
    EXPECT_TRUE(test::PumpUntil([&] { return QApplication::focusWidget() == pSecondEdit; }));
    EXPECT_TRUE(owner.pages[DAYID_MONDAY]->isVisible());
    EXPECT_FALSE(owner.pages[DAYID_TUESDAY]->isVisible());
}

TEST(ScheduleTabs, OwnerDrawnTabsOnAPaleGreenGround)
{
    Owner<CRightViewScheduleTabCtrl> owner;
    owner.view.resize(900, 300);
    owner.tabs->resize(900, 300);
    owner.view.show();
    // grab renders the control into a pixmap, so each colour comes from the control's own
    // painting.
    auto colourAt = [&](QPoint pt) { return owner.tabs->grab().toImage().pixelColor(pt); };
    // No tabs: all white.
    EXPECT_EQ(colourAt(QPoint(250, 5)), QColor(Qt::white));
    EXPECT_EQ(colourAt(QPoint(250, 250)), QColor(Qt::white));

    owner.AddWeek();
    owner.tabs->ActivateSSLPage(1);
    QTabBar* pBar = owner.tabs->GetTabBar();
    const QRect rcMonday = pBar->tabRect(0).translated(pBar->pos());
    const QRect rcTuesday = pBar->tabRect(1).translated(pBar->pos());
    // Tuesday is the chosen tab and is drawn white; the unchosen Monday is drawn in grey 210.
    EXPECT_EQ(colourAt(rcMonday.topLeft() + QPoint(2, 2)), QColor(210, 210, 210));
    EXPECT_EQ(colourAt(rcTuesday.topLeft() + QPoint(2, 2)), QColor(Qt::white));
    // Beside the tab row the ground shows; below it the pages' white.
    const int nRight = pBar->tabRect(6).translated(pBar->pos()).right();
    ASSERT_LT(nRight + 5, owner.tabs->width());
    EXPECT_EQ(colourAt(QPoint(nRight + 4, 3)), QColor(235, 255, 244));
    EXPECT_EQ(colourAt(QPoint(owner.tabs->width() - 3, owner.tabs->height() - 3)), QColor(Qt::white));
}

TEST(ScheduleTabs, EachTitleIsDrawnWholeInsideItsTab)
{
    // The drawing of one tab, on a ground larger than the tab.
    struct Tabs : CRightViewScheduleTabCtrl
    {
        using CRightViewScheduleTabCtrl::CRightViewScheduleTabCtrl;
        using CRightViewScheduleTabCtrl::DrawTab;
    };
    // The local subclass only re-exports the constructors and DrawTab, so one tab can be painted
    // straight into a test image.
    Owner<Tabs> owner;
    owner.view.resize(900, 300);
    owner.tabs->resize(900, 300);
    owner.AddWeek();
    owner.view.show();
    QTabBar* pBar = owner.tabs->GetTabBar();
    const QFontMetrics fm = pBar->fontMetrics();
    for (int i = 0; i < pBar->count(); ++i) {
        const QString strTitle = pBar->tabText(i);
        const QRect rcTab(QPoint(0, 0), pBar->tabRect(i).size());
        // The tab fits its title.
        EXPECT_GE(rcTab.width(), fm.horizontalAdvance(strTitle)) << strTitle.toStdString();
        EXPECT_GE(rcTab.height(), fm.height()) << strTitle.toStdString();
        for (bool bSelected : {false, true}) {
            // The image is 8 pixels wider and taller than the tab, which sits at the origin,
            // leaving a white margin to the right and below where any ink outside the tab would
            // show.
            QImage image(rcTab.width() + 8, rcTab.height() + 8, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.setFont(pBar->font());
                owner.tabs->DrawTab(painter, rcTab, strTitle, bSelected);
            }
            // No ink of the title outside the tab, where the bar would cut it off.
            int nInkOutside = 0;
            // A pixel counts as ink when its gray value is below 128; pixels inside rcTab are
            // skipped, since the title belongs there.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (!rcTab.contains(x, y) && qGray(image.pixel(x, y)) < 128)
                        ++nInkOutside;
            EXPECT_EQ(nInkOutside, 0) << strTitle.toStdString() << (bSelected ? " selected" : "");
        }
    }
}
