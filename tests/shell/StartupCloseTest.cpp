// Start-up of the application and its frame, and the close sequence.
#include "res/CommandIds.h"
#include "ShellTestSupport.h"

#include "common/QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QDockWidget>
#include <QToolButton>

#include "model/SScheduleData.h"
#include "model/SThermostatData.h"
#include "model/SControllerData.h"
#include "model/Utilities.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"
#include "shell/CJovDialogBar.h"
#include "shell/CJovStatusBar.h"
#include "shell/CMonitorBarController.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CMonitorBarRelay.h"
#include "shell/CMonitorBarStat.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "shell/CSplashScreenEx.h"
#include "uicore/WindowMessages.h"

namespace {

using StartupTest = stest::ShellTest;
using CloseTest = stest::ShellTest;

// The text of the question asked when the frame closes or the program exits while the document
// holds schedules not yet sent. The close and exit tests compare the recorded message boxes
// against it.
const QString kUnsentOnQuit = QStringLiteral(
    "Schedules have changed since last downloaded to the controller.\n\nAre you sure you want to quit without "
    "sending schedules?");
// The text of the question asked first by New, Close Project, Open and the first step of Exit
// while changed schedules are unsent. Answering No stops the command.
const QString kUnsentOnContinue = QStringLiteral(
    "Schedules have changed since last sending to the controller.\n\nAre you sure you want to continue without "
    "sending schedules?");

// A KAZ controller with one changed schedule: the document then holds
// schedules not yet sent.
void AddUnsentSchedule(CJovDoc& doc)
{
    Elements::SControllerKazData kaz(doc.NewElementID());
    kaz.strName = QStringLiteral("Plant");
    // A failed ASSERT_TRUE here returns from this helper only, and the calling test goes on. A
    // failure still marks the test as failed, so later checks do not pass silently.
    ASSERT_TRUE(doc.AddControllerKaz(kaz));
    Elements::SScheduleData schedule(doc.NewElementID());
    schedule.strName = QStringLiteral("Weekdays");
    // The changed flag is what makes HasChangedSchedules true at the end. The schedule must also
    // be attached to the controller for the closing questions to appear.
    schedule.bChanged = 1;
    schedule.nKind = 1;
    ASSERT_TRUE(doc.AddSchedule(schedule));
    ASSERT_TRUE(doc.AttachSchedule(kaz.dwID, schedule.dwID));
    ASSERT_TRUE(doc.HasChangedSchedules());
}

} // namespace

// A first start with no data folder: the splash shows, the settings are loaded, and the ready
// sequence runs later from the event loop.
TEST_F(StartupTest, SplashShowsThenTheReadySequenceRunsOnceSettingsAreLoaded)
{
    // The splash stays its time, however long a busy machine takes to get ready.
    EXPECT_EQ(CJovApp::SPLASH_TIME_MS, 2000u);
    CJovApp::SetSplashTime(test::kHangCeilingMs);
    QDir(GetDataFolder()).removeRecursively();
    CMainFrame* pFrame = Start({}, false);
    ASSERT_NE(pFrame, nullptr);

    // The frame's creation showed the splash and posted WMU_JOV_READY; the
    // application loaded the settings after that, before the message runs.
    const QList<CSplashScreenEx*> splashes = CSplashScreenEx::Instances();
    ASSERT_EQ(splashes.size(), 1);
    EXPECT_EQ(splashes[0]->GetTimeout(), unsigned(test::kHangCeilingMs));
    EXPECT_EQ(splashes[0]->GetStyle(), CSplashScreenEx::CSS_FADEOUT | CSplashScreenEx::CSS_SHADOW
                                           | CSplashScreenEx::CSS_CENTERSCREEN);
    EXPECT_TRUE(splashes[0]->GetText1().startsWith(QStringLiteral("Version ")));
    EXPECT_FALSE(g_bReady);
    EXPECT_FALSE(pFrame->IsTimerSet(CMainFrame::TIMER_VACATION));
    // All 32 right-hand views exist; the empty one shows, the rest wait hidden.
    CMultiViewSplitterWnd* pSplitter = pFrame->GetSplitter();
    // Only view 0 carries the first-pane control id; the 31 hidden views have id 0, as the loop
    // below checks.
    ASSERT_EQ(pSplitter->GetViewCount(), 32);
    EXPECT_EQ(pSplitter->GetCurrentView(), 0);
    EXPECT_EQ(pSplitter->GetView(0)->GetDlgCtrlID(), CMainFrame::AFX_IDW_PANE_FIRST);
    for (int i = 1; i < 32; ++i)
        EXPECT_EQ(pSplitter->GetView(i)->GetDlgCtrlID(), 0) << i;
    EXPECT_EQ(pSplitter->sizes().value(0), CMainFrame::TREE_WIDTH);
    EXPECT_TRUE(g_bWorkOffline);   // loaded: a first start works offline

    // The ready sequence runs only while events are pumped. Using ASSERT stops the test if
    // g_bReady never becomes true within the pump's limit.
    ASSERT_TRUE(test::PumpUntil([] { return bool(g_bReady); }));
    // The log order is fixed: build info is entry 0 and the disk-space check is entry 1, both
    // written before the connection check.
    EXPECT_EQ(m_log.value(0), QStringLiteral("CMainFrame::DisplayBuildInfo()  Build type: Release Unicode"));
    EXPECT_TRUE(m_log.value(1).startsWith(
        QStringLiteral("CMainFrame::CheckForSufficientDiskSpace()  userfree = 51200 MB  sysfree = 51200 MB  total = "
                       "102400 MB  required = 10 MB")));
    EXPECT_TRUE(Logged(QStringLiteral("CMainFrame::OnJovReady()  not connected to the internet")));
    EXPECT_TRUE(pFrame->IsTimerSet(CMainFrame::TIMER_VACATION));
    EXPECT_TRUE(QDir(GetDataFolder()).exists());
    // First start: polling is off on every table.
    EXPECT_FALSE(pFrame->GetControllerBar()->IsPolling());
    EXPECT_FALSE(pFrame->GetRelayBar()->IsPolling());
    EXPECT_FALSE(pFrame->GetStatBar()->IsPolling());
    EXPECT_FALSE(pFrame->GetPovYilBar()->IsPolling());
    // The interval still reads 60 while polling is off, so an interval exists even when the table
    // does not poll.
    EXPECT_EQ(pFrame->GetPovYilBar()->GetPollingInterval(), 60);

    // The idle update shows the offline state on the bars.
    m_pApp->OnIdle(0);
    // The idle update carries the offline state onto status pane 2 and onto the checked Work
    // Offline shortcut button with its tooltip.
    EXPECT_EQ(pFrame->GetStatusBar()->GetPaneText(2), QStringLiteral("Working Offline"));
    QToolButton* pOffline = pFrame->GetShortcutBar()->GetButton(ID_FILE_WORK_OFFLINE);
    EXPECT_EQ(pOffline->toolTip(), QStringLiteral("Currently Offline"));
    EXPECT_TRUE(pOffline->isChecked());
    // The splash is still up; it would close by itself after its time.
    EXPECT_EQ(CSplashScreenEx::Instances().size(), 1);
}

TEST_F(StartupTest, SplashClosesByItselfAndAboutWaitsForAClick)
{
    ASSERT_NE(Start(), nullptr);
    // The splash time is not raised in this test, so the splash closes on its own while events are
    // pumped.
    ASSERT_TRUE(test::PumpUntil([] { return CSplashScreenEx::Instances().isEmpty(); }));
    m_pApp->OnCmdMsg(ID_APP_ABOUT);
    ASSERT_EQ(CSplashScreenEx::Instances().size(), 1);
    CSplashScreenEx* pAbout = CSplashScreenEx::Instances()[0];
    EXPECT_EQ(pAbout->GetTimeout(), 0u);
    test::PumpFor(60);
    ASSERT_EQ(CSplashScreenEx::Instances().size(), 1);
    // A left-button press at widget point (5, 5); sendEvent delivers it at once, without a trip
    // through the event queue.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pAbout, &click);
    // The window disappears only after events are pumped, so the test waits instead of checking
    // right after the click.
    EXPECT_TRUE(test::PumpUntil([] { return CSplashScreenEx::Instances().isEmpty(); }));
}

// The About window never takes the keyboard from the window below it, yet the
// first key pressed anywhere closes it; keys leave the start-up splash alone.
TEST_F(StartupTest, AboutClosesOnAnyKeyAsSoonAsItShows)
{
    // The start-up splash stays its time, however long a busy machine takes to get ready.
    CJovApp::SetSplashTime(test::kHangCeilingMs);
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // Builds a key press with the given text and modifiers and delivers it straight to the given
    // widget.
    auto press = [](QWidget* pWidget, int nKey, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent key(QEvent::KeyPress, nKey, mods, text);
        QApplication::sendEvent(pWidget, &key);
    };
    ASSERT_EQ(CSplashScreenEx::Instances().size(), 1);
    // A key sent to the frame while the start-up splash is up must leave the splash in place.
    press(pFrame, Qt::Key_Space, u" "_qs);
    test::PumpFor(50);
    EXPECT_EQ(CSplashScreenEx::Instances().size(), 1) << "the start-up splash waits for its time";
    // Hiding the splash stands in for the end of its time, so the About loop below starts with no
    // splash open.
    CSplashScreenEx::Instances()[0]->Hide(); // as its time would
    ASSERT_TRUE(test::PumpUntil([] { return CSplashScreenEx::Instances().isEmpty(); }));

    // Three kinds of key: Escape, a plain letter, and Ctrl+W, whose text is the control character
    // that the combination produces. Each one must close the About window.
    for (const auto& [nKey, text, mods] : {std::tuple{int(Qt::Key_Escape), u"\x1b"_qs, Qt::KeyboardModifiers()},
                                           std::tuple{int(Qt::Key_A), u"a"_qs, Qt::KeyboardModifiers()},
                                           std::tuple{int(Qt::Key_W), u"\x17"_qs, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        m_pApp->OnCmdMsg(ID_APP_ABOUT);
        ASSERT_EQ(CSplashScreenEx::Instances().size(), 1);
        // The About window does not take focus, so the key goes to whatever widget has focus, or
        // to the frame if no widget has it.
        QWidget* pFocus = QApplication::focusWidget() ? QApplication::focusWidget() : pFrame;
        press(pFocus, nKey, text, mods);
        EXPECT_TRUE(test::PumpUntil([] { return CSplashScreenEx::Instances().isEmpty(); })) << "key " << nKey;
    }
}

TEST_F(StartupTest, PollingSettingsOfTheProfileReachTheTables)
{
    // The profile is written before Start, so the values are read during start-up and not applied
    // afterwards.
    settings::ThermostatPollingEnable.Write(1);
    settings::ThermostatPollingInterval.Write(30);
    settings::RelayPollingEnable.Write(1);
    settings::ControllerPollingInterval.Write(30);   // below its range: 60
    settings::WorkOffline.Write(0);
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_FALSE(g_bWorkOffline);
    EXPECT_TRUE(pFrame->GetPovYilBar()->IsPolling());
    EXPECT_TRUE(pFrame->GetStatBar()->IsPolling());
    // The PovYil table takes its interval from the thermostat polling setting, 30, instead of its
    // default of 60.
    EXPECT_EQ(pFrame->GetPovYilBar()->GetPollingInterval(), 30);
    EXPECT_TRUE(pFrame->GetRelayBar()->IsPolling());
    // No controller polling switch was written, so the controller table stays idle even though its
    // interval was loaded.
    EXPECT_FALSE(pFrame->GetControllerBar()->IsPolling());
    EXPECT_EQ(pFrame->GetControllerBar()->GetPollingInterval(), 60);
}

TEST_F(StartupTest, LowDiskSpaceWarnsOnceBelowTenMegabytes)
{
    struct Case { std::uint64_t nFree; bool bWarned; };
    // The limit is 10485760 bytes. 10380902 bytes divided by 1048576 is about 9.9, which is
    // reported as "9 MB" in the message, while exactly 10485760 gives no warning.
    const Case cases[] = {{10380902, true}, {10485760, false}};   // 9.9 MB and 10 MB
    for (const Case& c : cases) {
        plat::script::Reset();
        plat::DiskSpace space;
        space.nUserFree = space.nTotalFree = c.nFree;
        space.nTotal = 1ull << 34;
        plat::script::SetDiskFreeSpace(space);
        // A reply is queued only when the warning box is expected to appear.
        if (c.bWarned)
            plat::script::PushMessageBoxAnswer(plat::IDOK);
        // g_bReady is a global that outlives each application object, so every pass clears it
        // before starting again.
        g_bReady = false;
        ASSERT_NE(Start(), nullptr);
        const auto& boxes = plat::script::MessageBoxes();
        if (c.bWarned) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].strText, QStringLiteral("The system is critically low on disk space!\nThe hard disk "
                                                       "has only 9 MB free, but at least 10 MB is required for "
                                                       "normal operation."));
            EXPECT_EQ(boxes[0].strCaption, QStringLiteral("Disk Free Space Warning"));
            EXPECT_EQ(boxes[0].nType & plat::MB_ICONMASK, plat::MB_ICONEXCLAMATION);
        } else {
            EXPECT_TRUE(boxes.isEmpty());
        }
        // Destroying the application lets the next pass start a fresh frame with the new
        // disk-space script.
        m_pApp.reset();
    }
}

TEST_F(StartupTest, ProjectNamedOnTheCommandLineOpensAfterStartUp)
{
    // A project written by a first run.
    const QString strPath = m_dir.filePath(QStringLiteral("Sample.zantrelip"));
    {
        // The first run builds and saves a sample project, then tears the application down so the
        // second start begins clean.
        ASSERT_NE(Start(), nullptr);
        AddSampleProject();
        ASSERT_TRUE(Doc()->DoSave(strPath));
        m_pApp.reset();
        g_bReady = false;
    }
    // The path is passed as a command-line argument. Start returns before the queued start-up work
    // opens the file.
    CMainFrame* pFrame = Start({strPath}, false);
    ASSERT_NE(pFrame, nullptr);
    // First an empty project, while the start-up sequence is still queued.
    EXPECT_TRUE(Doc()->GetPathName().isEmpty());
    EXPECT_EQ(pFrame->GetLeftView()->GetItemCount(), 0);
    // The project opens only once the ready sequence has run, so the test pumps until the document
    // has a path.
    ASSERT_TRUE(test::PumpUntil([this] { return !Doc()->GetPathName().isEmpty(); }));
    EXPECT_TRUE(g_bReady);
    EXPECT_EQ(Doc()->GetPathName(), strPath);
    EXPECT_FALSE(Doc()->IsModified());
    // The window title is made from the file's base name without its extension.
    EXPECT_EQ(pFrame->windowTitle(), QStringLiteral("Sample - Zantrel-IP Corvane"));
    EXPECT_GT(pFrame->GetLeftView()->GetItemCount(), 20);
    // Opening the file from the command line puts it at the head of the recent-files list.
    EXPECT_EQ(m_pApp->GetRecentFiles().value(0), strPath);
}

TEST_F(CloseTest, UnsentSchedulesQuestionNoKeepsTheWindowOpen)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    AddUnsentSchedule(*Doc());
    plat::script::PushMessageBoxAnswer(plat::IDNO);
    pFrame->close();
    // The question is asked while handling the close, and the short pump lets any follow-up steps
    // run before the checks.
    test::PumpFor(20);
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, kUnsentOnQuit);
    EXPECT_EQ(plat::script::MessageBoxes()[0].nType, plat::MB_YESNO | plat::MB_ICONEXCLAMATION);
    // Answering No must leave everything running: the closing flag is clear, the frame is alive
    // and visible, and the vacation timer is still set.
    EXPECT_FALSE(g_bClosing);
    EXPECT_FALSE(pFrame->IsDestroyed());
    EXPECT_TRUE(pFrame->isVisible());
    EXPECT_TRUE(pFrame->IsTimerSet(CMainFrame::TIMER_VACATION));
}

TEST_F(CloseTest, ExitAsksBothQuestionsThenSavesSettingsAndLayout)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    AddUnsentSchedule(*Doc());
    Doc()->SetModifiedFlag(false);
    g_nRetryCount = 7;
    plat::script::PushMessageBoxAnswer(plat::IDYES);   // continue without sending
    plat::script::PushMessageBoxAnswer(plat::IDYES);   // quit without sending
    // The exit command runs its first step at once: g_bClosing is raised and the destroy step
    // waits in the queue.
    m_pApp->OnCmdMsg(ID_APP_EXIT);
    // The first step has run: the flag is up and the second step is queued.
    EXPECT_TRUE(g_bClosing);
    ASSERT_TRUE(test::PumpUntil([pFrame] { return pFrame->IsDestroyed(); }));
    // The closing flag drops again once the frame is destroyed.
    EXPECT_FALSE(g_bClosing);
    const auto& boxes = plat::script::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].strText, kUnsentOnContinue);
    EXPECT_EQ(boxes[1].strText, kUnsentOnQuit);
    EXPECT_EQ(settings::RetryCount.Read(), 7);
    // The bar state, window placement and splitter panes are all saved during the exit sequence.
    EXPECT_FALSE(settings::BarStateBars.Read().isEmpty());
    EXPECT_EQ(settings::WindowPlacement.Read().size(), 44);
    EXPECT_FALSE(settings::SplitterPanes.Read(0).isEmpty());
    EXPECT_FALSE(pFrame->IsTimerSet(CMainFrame::TIMER_VACATION));
}

TEST_F(CloseTest, CancelAtTheSaveQuestionKeepsTheProgramAndItsVacationChecks)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    AddSampleProject();
    // A modified document brings up the save question, and Cancel is queued as its answer.
    Doc()->SetModifiedFlag(true);
    plat::script::PushMessageBoxAnswer(plat::IDCANCEL);
    pFrame->close();
    ASSERT_TRUE(test::PumpUntil([] { return !plat::script::MessageBoxes().isEmpty(); }));
    // The extra pump lets any steps after the answer run before the checks.
    test::PumpFor(10);
    EXPECT_TRUE(plat::script::MessageBoxes()[0].strText.startsWith(
        QStringLiteral("Changes to the project and/or tree positions have been made.")));
    EXPECT_FALSE(pFrame->IsDestroyed());
    EXPECT_FALSE(g_bClosing);
    EXPECT_TRUE(pFrame->IsTimerSet(CMainFrame::TIMER_VACATION));
    // Cancel must leave the document modified and its tree filled.
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_GT(pFrame->GetLeftView()->GetItemCount(), 0);
}

TEST_F(CloseTest, DirtyViewMarksTheDocumentSoTheSaveQuestionFollows)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    QStringList calls;
    // The factory lambda captures nothing, so it reaches the call list through this static
    // pointer.
    static QStringList* s_pCalls = nullptr;
    s_pCalls = &calls;
    const int nIndex = pFrame->GetSplitter()->AddView(
        [](QWidget* p) -> CRightView* { return new stest::RecordingView(s_pCalls, p); });
    // Only the view is dirty; the document flag is cleared on the next line. Even so, the save
    // question for "Untitled" appears.
    static_cast<stest::RecordingView*>(pFrame->GetSplitter()->GetView(nIndex))->m_bDirty = true;
    Doc()->SetModifiedFlag(false);
    // Answering No lets the close go on until the frame is destroyed.
    plat::script::PushMessageBoxAnswer(plat::IDNO);    // do not save
    pFrame->close();
    ASSERT_TRUE(test::PumpUntil([pFrame] { return pFrame->IsDestroyed(); }));
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText,
              QStringLiteral("Changes to the project and/or tree positions have been made.\n\nSave changes Untitled?"));
}

TEST_F(CloseTest, BarLayoutIsRestoredOnlyWhenEveryBarStillExists)
{
    // A first run shows the relay table too and saves the layout.
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // Showing the relay table and hiding the PovYil table changes the layout that DestroyWindow
    // saves.
    pFrame->GetRelayBar()->show();
    pFrame->GetPovYilBar()->hide();
    pFrame->DestroyWindow();
    m_pApp.reset();
    g_bReady = false;

    pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // The second start restores the saved layout: the relay table is shown, the PovYil table is
    // hidden, and the toolbar stays hidden.
    EXPECT_TRUE(pFrame->GetRelayBar()->isVisibleTo(pFrame));
    EXPECT_FALSE(pFrame->GetPovYilBar()->isVisibleTo(pFrame));
    EXPECT_FALSE(pFrame->GetToolBar()->isVisibleTo(pFrame));
    pFrame->DestroyWindow();
    m_pApp.reset();
    g_bReady = false;

    // A saved bar the frame no longer has voids the whole layout.
    const QString strBars = settings::BarStateBars.Read();
    // An id the frame has no bar for is added to the saved bar list, so the whole saved layout is
    // discarded.
    settings::BarStateBars.Write(strBars + QStringLiteral(",59428"));
    pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // With the saved layout discarded, the default bars come back: PovYil and the shortcut bar are
    // shown, and the others are hidden.
    EXPECT_TRUE(pFrame->GetPovYilBar()->isVisibleTo(pFrame));
    EXPECT_FALSE(pFrame->GetRelayBar()->isVisibleTo(pFrame));
    EXPECT_FALSE(pFrame->GetControllerBar()->isVisibleTo(pFrame));
    EXPECT_FALSE(pFrame->GetStatBar()->isVisibleTo(pFrame));
    EXPECT_TRUE(pFrame->GetShortcutBar()->isVisibleTo(pFrame));
    EXPECT_FALSE(pFrame->GetToolBar()->isVisibleTo(pFrame));
}

TEST_F(CloseTest, FileCommandsAskTheUnsentSchedulesQuestionFirst)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    AddUnsentSchedule(*Doc());
    Doc()->SetModifiedFlag(false);
    // No: nothing happens; Yes: an empty project replaces the open one.
    for (unsigned nID : {ID_FILE_NEW, ID_FILE_CLOSE_PROJECT, ID_FILE_OPEN}) {
        // Resetting the script clears the recorded boxes and dialogs, so each command is checked
        // on its own.
        plat::script::Reset();
        plat::script::PushMessageBoxAnswer(plat::IDNO);
        m_pApp->OnCmdMsg(nID);
        ASSERT_EQ(plat::script::MessageBoxes().size(), 1) << nID;
        EXPECT_EQ(plat::script::MessageBoxes()[0].strText, kUnsentOnContinue);
        // After No, Open shows no file dialog and the schedules are still marked as changed.
        EXPECT_TRUE(plat::script::FileDialogs().isEmpty());
        EXPECT_TRUE(Doc()->HasChangedSchedules());
    }
    plat::script::Reset();
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    // Yes on Close Project replaces the document with an empty one, so no changed schedules and no
    // tree items remain.
    m_pApp->OnCmdMsg(ID_FILE_CLOSE_PROJECT);
    EXPECT_FALSE(Doc()->HasChangedSchedules());
    EXPECT_EQ(pFrame->GetLeftView()->GetItemCount(), 0);
}

TEST_F(StartupTest, HelpCommandsSayWhatStopsThem)
{
    ASSERT_NE(Start(), nullptr);
    struct Case { unsigned nID; bool bModified; QString strConnection; QString strHomePage; QString strText; QString strCaption; };
    // Each case sets one condition that stops the command: a modified project, no connection, no
    // update feed, no home page, or a failed browser launch.
    const Case cases[] = {
        {ID_HELP_CHECK_UPDATES, true, QStringLiteral("eth0"), QString(),
         QStringLiteral("Please save your changes to the open project before\nchecking for updates."),
         QStringLiteral("Check For Updates")},
        {ID_HELP_CHECK_UPDATES, false, QString(), QString(),
         QStringLiteral("You are not connected to the Internet.\nPlease connect to the Internet to check for updates."),
         QStringLiteral("Not Connected")},
        {ID_HELP_CHECK_UPDATES, false, QStringLiteral("eth0"), QString(),
         QStringLiteral("No update feed is configured, so no check for updates can be made."),
         QStringLiteral("Check For Updates")},
        {ID_HELP_HOME_PAGE, false, QString(), QString(), QStringLiteral("No home page address is configured."),
         QStringLiteral("Internet Error")},
        {ID_HELP_HOME_PAGE, false, QString(), QStringLiteral("https://home.invalid/"),
         QStringLiteral("Failed to launch web browser for address \"https://home.invalid/\"\nerror code = 0\nThe desktop "
                        "could not open the address."),
         QStringLiteral("Internet Error")},
    };
    for (const Case& c : cases) {
        // Every pass resets the script and queues OK and a failed URL open, so each case records
        // exactly one box.
        plat::script::Reset();
        Doc()->SetModifiedFlag(c.bModified);
        plat::script::SetInternetConnection(c.strConnection);
        settings::HomePage.Write(c.strHomePage);
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        plat::script::PushOpenUrlResult(false);
        m_pApp->OnCmdMsg(c.nID);
        ASSERT_EQ(plat::script::MessageBoxes().size(), 1) << c.strText.toStdString();
        EXPECT_EQ(plat::script::MessageBoxes()[0].strText, c.strText);
        EXPECT_EQ(plat::script::MessageBoxes()[0].strCaption, c.strCaption);
    }
    plat::script::Reset();
    // The log line comes from an earlier case that used the "eth0" connection.
    EXPECT_TRUE(Logged(QStringLiteral("CJovApp::OnHelpCheckforupdates()  connected to the internet using \"eth0\"")));
    // A home page that opens says nothing.
    plat::script::PushOpenUrlResult(true);
    m_pApp->OnCmdMsg(ID_HELP_HOME_PAGE);
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());
    EXPECT_EQ(plat::script::OpenedUrls(), QStringList({QStringLiteral("https://home.invalid/")}));
}
