// The frame's messages from controller threads, its idle update, the window
// placement, and the tree of a serial controller.
#include "ShellTestSupport.h"

#include "common/QtPrinters.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "comm/ControllerMessages.h"
#include "model/SControllerData.h"
#include "model/SScheduleData.h"
#include "model/SThermostatData.h"
#include "platform/CmdUI.h"
#include "platform/DlgItem.h"
#include "platform/SystemClock.h"
#include "platform/Time.h"
#include "shell/CMonitorBarController.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CMonitorBarStat.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "uicore/WindowMessages.h"

namespace {

using FrameMessagesTest = stest::ShellTest;

// A view with two buttons: the state of one comes from its update handler,
// the other has none.
class ButtonView : public CRightView
{
public:
    // Dialog control IDs for the two buttons; OnUpdateCmdUI tells them apart by these values, and
    // the tests fetch the buttons back with GetDlgItem.
    enum : int { IDC_HANDLED = 1500, IDC_FREE = 1501 };

    explicit ButtonView(QWidget* pParent)
        : CRightView(0, pParent)
    {
        // The layout and buttons are parented to the view's form, so the view owns them and
        // GetDlgItem can find them there.
        auto* pLayout = new QVBoxLayout(GetForm());
        for (int nID : {IDC_HANDLED, IDC_FREE}) {
            auto* pButton = new QPushButton(QStringLiteral("Button"), GetForm());
            pButton->setCheckable(true);
            // Tagging each button with its ID makes it reachable by GetDlgItem and lets the
            // command-UI update route it by m_nID.
            plat::SetDlgCtrlID(pButton, nID);
            pLayout->addWidget(pButton);
        }
    }
    void SetAllowChanges(bool) override {}
    bool IsViewDirty() override { return false; }
    bool OnUpdateCmdUI(plat::CCmdUI& cmdUI) override
    {
        // IDC_FREE and any other ID go to the base handler, so the idle test expects that button
        // to keep its defaults: enabled and unchecked.
        if (cmdUI.m_nID != IDC_HANDLED)
            return CRightView::OnUpdateCmdUI(cmdUI);
        // Each of the three settings is the opposite of a fresh checkable button's default
        // (enabled, unchecked, "Button"), so the test can see that the idle update ran.
        cmdUI.Enable(false);
        cmdUI.SetCheck(1);
        cmdUI.SetText(QStringLiteral("Busy"));
        return true;
    }
};

// Builds the little-endian record that RestoreWindowPlacement reads from settings, with nShowCmd
// and the window rectangle written in the last four fields.
QByteArray Placement(quint32 nShowCmd, const QRect& rc)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Eleven 32-bit fields make 44 bytes, and the first field carries that same count. Right and
    // bottom are left+width and top+height, one past QRect::right() and QRect::bottom().
    out << quint32(44) << quint32(0) << nShowCmd << qint32(-1) << qint32(-1) << qint32(-1) << qint32(-1)
        << qint32(rc.left()) << qint32(rc.top()) << qint32(rc.left() + rc.width()) << qint32(rc.top() + rc.height());
    return bytes;
}

} // namespace

TEST_F(FrameMessagesTest, ControllerLogMessagesReachTheDiagnosticLog)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    auto pLog = std::make_unique<SLogMessage>();
    pLog->nLevel = 3;
    pLog->strText = QStringLiteral("CRawSocket::ConnectTarget()  connection refused");
    pLog->dwID = 42;
    // The log record's ownership moves into the posted message. The frame handles it only later,
    // from the event loop.
    ASSERT_TRUE(plat::PostMessage(pFrame->GetSafeHwnd(), WMU_LOG_MESSAGE, std::move(pLog)));
    // Pumping events until the text appears is needed because PostMessage only queues the message.
    ASSERT_TRUE(test::PumpUntil([this] { return Logged(QStringLiteral("CRawSocket::ConnectTarget()  connection refused")); }));
}

TEST_F(FrameMessagesTest, IdleUpdatesTheShownViewsControlsThatHaveAHandler)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // The factory is called with the splitter's parent widget. The expectations below rely on the
    // added view being the shown one after AddView.
    const int nIndex = pFrame->GetSplitter()->AddView([](QWidget* p) -> CRightView* { return new ButtonView(p); });
    CRightView* pView = pFrame->GetSplitter()->GetView(nIndex);
    // One idle pass runs the command-UI update over the shown view's controls.
    m_pApp->OnIdle(0);
    auto* pHandled = qobject_cast<QPushButton*>(pView->GetDlgItem(ButtonView::IDC_HANDLED));
    auto* pFree = qobject_cast<QPushButton*>(pView->GetDlgItem(ButtonView::IDC_FREE));
    EXPECT_FALSE(pHandled->isEnabled());
    EXPECT_TRUE(pHandled->isChecked());
    EXPECT_EQ(pHandled->text(), QStringLiteral("Busy"));
    EXPECT_TRUE(pFree->isEnabled());
    EXPECT_FALSE(pFree->isChecked());
    // Hidden views are left alone.
    pFrame->GetSplitter()->ShowView(0);
    // Re-enabling by hand means only a second update could disable the button again.
    pHandled->setEnabled(true);
    m_pApp->OnIdle(0);
    // Once view 0 is shown instead, the idle pass skips ButtonView, so the manual change survives.
    EXPECT_TRUE(pHandled->isEnabled());
}

TEST_F(FrameMessagesTest, SavedPlacementIsAppliedOnlyAwayFromTheWorkAreasEdges)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const QRect rcWork = QGuiApplication::primaryScreen()->availableGeometry();
    const int nRight = rcWork.left() + rcWork.width();
    const int nBottom = rcWork.top() + rcWork.height();
    struct Case { quint32 nShowCmd; QPoint ptCorner; bool bApplied; };
    // The corners step across the right and bottom edges. A corner 50 pixels from the work area's
    // right or bottom edge is refused, while 51 pixels from the right is accepted.
    const Case cases[] = {
        {1, rcWork.topLeft() + QPoint(20, 30), true},
        {2, rcWork.topLeft() + QPoint(20, 30), true},     // minimised: reopens normal
        {1, QPoint(nRight - 50, rcWork.top() + 10), false},
        {1, QPoint(nRight - 51, rcWork.top() + 10), true},
        {1, QPoint(rcWork.left() + 10, nBottom - 50), false},
    };
    for (const Case& c : cases) {
        // Each case starts from a normal window, so an earlier case's state cannot affect
        // isMinimized or the geometry.
        pFrame->showNormal();
        settings::WindowPlacement.Write(Placement(c.nShowCmd, QRect(c.ptCorner, QSize(300, 200))));
        // On failure, the streamed corner names the case that failed.
        EXPECT_EQ(pFrame->RestoreWindowPlacement(), c.bApplied) << c.ptCorner.x() << "," << c.ptCorner.y();
        if (c.bApplied) {
            // A record saved with show command 2 still reopens the window unminimised.
            EXPECT_FALSE(pFrame->isMinimized());
            EXPECT_EQ(pFrame->geometry().topLeft(), c.ptCorner);
        }
    }
    // A record of another size is no placement.
    settings::WindowPlacement.Write(QByteArray(40, '\0'));
    EXPECT_FALSE(pFrame->RestoreWindowPlacement());
}

TEST_F(FrameMessagesTest, SerialControllerTreeShowsSchedulesUnderEachOwner)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CJovDoc& doc = *Doc();
    Elements::SControllerKazData kaz(doc.NewElementID());
    kaz.strName = QStringLiteral("Plant");
    ASSERT_TRUE(doc.AddControllerKaz(kaz));
    std::vector<uint32_t> stats;
    for (const char* pszName : {"Office", "Shop"}) {
        Elements::SThermostatData stat(doc.NewElementID());
        stat.strName = QString::fromLatin1(pszName);
        stat.dwParentID = kaz.dwID;
        ASSERT_TRUE(doc.AddThermostat(stat));
        stats.push_back(stat.dwID);
    }
    Elements::SScheduleData schedule(doc.NewElementID());
    schedule.strName = QStringLiteral("Weekdays");
    schedule.nKind = 1;
    ASSERT_TRUE(doc.AddSchedule(schedule));
    ASSERT_TRUE(doc.AttachSchedule(kaz.dwID, schedule.dwID));
    ASSERT_TRUE(doc.AttachSchedule(stats[0], schedule.dwID));
    // This ID is left in the controller's list with no schedule element behind it, to exercise the
    // filtering during the tree build.
    doc.GetControllerKazData(kaz.dwID)->arrScheduleIDs.push_back(0x5555);   // a schedule the document lost

    g_bFilterStatsOnHighlight = true;
    CLeftView* pTree = pFrame->GetLeftView();
    pTree->BuildTreeFromDocument();
    // Building the tree logs the dangling ID along with its owner and removes it from the
    // document's data, as the next check confirms.
    EXPECT_TRUE(Logged(QStringLiteral("CLeftView::FilterValidSchedules()  schedule %1 not found in map for element %2; removed")
                           .arg(0x5555).arg(kaz.dwID)));
    EXPECT_EQ(doc.GetControllerKazData(kaz.dwID)->arrScheduleIDs, std::vector<uint32_t>({schedule.dwID}));
    // One schedule element, an item under each owner.
    EXPECT_EQ(pTree->GetChildIDs(kaz.dwID), std::vector<uint32_t>({stats[0], stats[1], schedule.dwID}));
    EXPECT_EQ(pTree->GetChildIDs(stats[0]), std::vector<uint32_t>({schedule.dwID}));
    EXPECT_EQ(pTree->GetOwningController(stats[1]), kaz.dwID);
    std::vector<uint32_t> found;
    // GetControllerThermostats fills found and returns the count, two here.
    EXPECT_EQ(pTree->GetControllerThermostats(kaz.dwID, found), 2);

    // Selecting a thermostat shows its view and the controller's thermostats in the table.
    pTree->SelectItemByID(stats[1]);
    // Selecting the second thermostat switches the splitter to view 3 and fills the stat bar with
    // both of the controller's thermostats.
    EXPECT_EQ(pFrame->GetSplitter()->GetCurrentView(), 3);
    EXPECT_EQ(pFrame->GetStatBar()->GetList()->GetItemCount(), 2);

    // Removing the schedule from one owner leaves the other's item.
    pTree->DeleteSchedule(schedule.dwID, stats[0]);
    EXPECT_TRUE(pTree->GetChildIDs(stats[0]).empty());
    // Detaching from one owner keeps the schedule's item reachable under the controller.
    EXPECT_NE(pTree->GetItemByID(schedule.dwID), nullptr);
    // Clearing the log ensures the next check sees only the second delete's message.
    m_log.clear();
    pTree->DeleteSchedule(schedule.dwID, stats[0]);
    // A repeated delete under a parent that now has no children is logged, with the parent ID in
    // lowercase hex.
    EXPECT_TRUE(Logged(QStringLiteral("CLeftView::DeleteSchedule()  parent item 0x%1 has no children").arg(stats[0], 0, 16)));
}

TEST_F(FrameMessagesTest, RemovingARowThatIsNotThereIsLogged)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    AddSampleProject();
    // An unknown ID is only logged, with the ID in lowercase hex, and the sample project's three
    // rows stay.
    pFrame->GetPovYilBar()->RemoveStat(0xABC);
    EXPECT_TRUE(Logged(QStringLiteral("CMonitorBarPovYil::RemoveStat()  No entry found for dwID = 0xabc")));
    EXPECT_EQ(pFrame->GetPovYilBar()->GetList()->GetItemCount(), 3);
    pFrame->GetPovYilBar()->RemoveStat(m_dwLobby);
    EXPECT_EQ(pFrame->GetPovYilBar()->GetList()->GetItemCount(), 2);
    // After removal, FindRow no longer finds the ID and returns -1.
    EXPECT_EQ(pFrame->GetPovYilBar()->FindRow(m_dwLobby), -1);
}

// A change of the machine's clock reaches the controller table, which sets
// its hourly clock check again from the new time.
TEST_F(FrameMessagesTest, ASystemClockChangeReachesTheControllerTable)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CMonitorBarController* pBar = pFrame->GetControllerBar();
    // Killing the timer first means it can only become set again through the clock-change
    // notification.
    pBar->KillTimer(CMonitorBarController::TIMER_CLOCK_SYNC);
    pFrame->GetClockWatch().OnClockSet();
    // The notification reaches the table asynchronously, so the test pumps events until the timer
    // is set.
    EXPECT_TRUE(test::PumpUntil([&] { return pBar->IsTimerSet(CMonitorBarController::TIMER_CLOCK_SYNC); }));
}

// The check runs at the first full hour at least 10 and less than 70 minutes
// ahead, at the second of the hour the clock shows now.
TEST_F(FrameMessagesTest, TheClockCheckIsDueAtTheNextFullHourTenToSeventyMinutesAhead)
{
    struct Case
    {
        int nMinute, nSecond;
        int nDelaySeconds;
    } cases[] = {
        {0, 0, 3600},   // 10:00:00 -> 11:00:00
        {49, 59, 660},  // 10:49:59 -> 11:00:59
        {50, 0, 4200},  // 10:50:00 -> 12:00:00, 11:00 being too close
        {59, 59, 3660}, // 10:59:59 -> 12:00:59
        {30, 15, 1800}, // 10:30:15 -> 11:00:15
    };
    for (const Case& c : cases) {
        plat::SYSTEMTIME st{};
        st.wYear = 2024;
        st.wMonth = 6;
        st.wDay = 10;
        st.wHour = 10;
        st.wMinute = std::uint16_t(c.nMinute);
        st.wSecond = std::uint16_t(c.nSecond);
        // A fixed local time makes the expected delays independent of the real clock.
        const std::int64_t tNow = plat::SecondsFromLocalTime(st);
        // The delay is returned in milliseconds, so the expected seconds are scaled by 1000.
        EXPECT_EQ(CMonitorBarController::ClockSyncDelayMs(tNow), plat::UINT(c.nDelaySeconds) * 1000u)
            << c.nMinute << ":" << c.nSecond;
    }
}
