// Copying IP-thermostat pages through the whole program against simulated
// thermostats on loopback: the copy task's chooser, progress and results
// dialogs, and the drag-and-drop entry of the engine with the status bar,
// Retry, and going offline during a copy.
// When CORVANE_COPY_SHOTS names a folder, the dialogs are saved as pictures
// there, for example under Xvfb (one command line):
//   CORVANE_COPY_SHOTS=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x900x24"
//   build/test/tests/test_shell --gtest_filter='CopyTask*'
#include "ShellTestSupport.h"

#include "common/LineDrain.h"
#include "common/MessageTexts.h"
#include "common/LineTimes.h"
#include "common/LoopbackStat.h"
#include "common/QtPrinters.h"
#include "common/UiActions.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <optional>
#include <QPixmap>
#include <QListWidget>
#include <QProgressBar>
#include <QTreeWidget>

#include "comm/CProxy.h"
#include "comm/PovYilCommandIds.h"
#include "dialogs/CTasksPovYilCopyProgressDlg.h"
#include "dialogs/CTasksPovYilCopyStats.h"
#include "dialogs/CTasksPovyilCopyResultsDlg.h"
#include "dialogs/PovYilCopyTask.h"
#include "model/PovYilValue.h"
#include "platform/DlgItem.h"
#include "platform/ModalDialog.h"
#include "shell/CJovStatusBar.h"
#include "shell/CMonitorBarPovYil.h"
#include "sim/PovYilServer.h"

namespace {

using Elements::SPovYilData;
using sim::PovYilFault;
using sim::PovYilThermostat;
using Stats = CTasksPovYilCopyStats;
using Results = CTasksPovyilCopyResultsDlg;

QStringList ListItems(QDialog& d, int nID)
{
    QStringList items;
    auto* pList = static_cast<QListWidget*>(plat::GetDlgItem(&d, nID));
    for (int i = 0; i < pList->count(); ++i)
        items << pList->item(i)->text();
    return items;
}

// The tree of the chooser, one line per item, indented by level.
QStringList TreeLines(QTreeWidget* pTree)
{
    QStringList lines;
    // QTreeWidgetItemIterator walks the tree in pre-order, so each item follows its parent. The
    // depth is the number of parents above it, giving 0, 2 and 4 spaces for "Select All", a
    // location and a thermostat.
    for (QTreeWidgetItemIterator it(pTree); *it; ++it) {
        int nDepth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++nDepth;
        lines << QString(nDepth * 2, u' ') + (*it)->text(0);
    }
    return lines;
}

void SaveShot(QWidget& d, const char* pszName)
{
    // Nothing is saved unless the environment variable names a folder, so an ordinary run skips
    // both the event pass and the grab.
    const QString strFolder = qEnvironmentVariable("CORVANE_COPY_SHOTS");
    if (strFolder.isEmpty())
        return;
    // Pending events are handled first so that changes queued by the script reach the widget
    // before it is grabbed.
    QCoreApplication::processEvents();
    // mkpath also succeeds when the folder already exists, so several shots can go into one
    // folder.
    EXPECT_TRUE(QDir().mkpath(strFolder));
    EXPECT_TRUE(d.grab().save(QDir(strFolder).filePath(QString::fromLatin1(pszName) + u".png"_qs)));
}

QTreeWidgetItem* FindItem(QTreeWidget* pTree, const QString& strText)
{
    // Matches the exact text at any depth. With several matches the first is used, and with none
    // it returns null; the callers use the result at once, so the name must be in the tree.
    const auto items = pTree->findItems(strText, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.front();
}

// Each test gets a started shell with two locations and five thermostats. Four of them answer
// through their own simulated server and Cellar answers nothing. The shell is online, and setup
// waits until each answering thermostat has reported status.
class CopyTaskTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        stest::ShellTest::SetUp();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(Start());
        // After the start-up, which loads the settings; every thermostat that
        // is there answers.
        m_times.emplace(test::kAnswerCeilingMs, 20, 2);
        // Both locations must exist before the thermostats, which are created under them by id.
        const uint32_t dwOffice = AddLocation(u"Head Office"_qs);
        const uint32_t dwStore = AddLocation(u"Warehouse"_qs);
        ASSERT_TRUE(dwOffice && dwStore);
        // Listed by name in the chooser, whatever order they were added in.
        m_lobby = AddStat(u"Lobby"_qs, dwOffice, &lobby);
        m_attic = AddStat(u"Attic"_qs, dwOffice, &attic);
        m_annex = AddStat(u"Annex"_qs, dwOffice, &annex);
        m_dock = AddStat(u"Dock"_qs, dwStore, &dock);
        m_cellar = AddStat(u"Cellar"_qs, dwOffice, nullptr); // nothing answers there
        // Going online comes only after every thermostat is in the document. The loop below then
        // waits for a non-empty status list from each of the four with a server.
        Frame()->SetWorkOffline(false);
        // Cellar is left out of the wait, since its status would never arrive.
        for (uint32_t dwID : {m_lobby, m_annex, m_attic, m_dock})
            ASSERT_TRUE(test::PumpUntil([&] { return !Rec(dwID).lstStatus.empty(); }));
    }

    void TearDown() override
    {
        // Frame() can be null when Start failed in SetUp. Controllers are freed while the servers
        // still run, and the line times are reset only after the servers stop.
        if (Frame())
            Frame()->GetProxy().FreeAllControllers();
        for (auto* pServer : {&lobby, &annex, &attic, &dock})
            pServer->Stop();
        m_times.reset();
        stest::ShellTest::TearDown();
    }

    // A thermostat with the humidity relay page, answering through the server.
    uint32_t AddStat(const QString& strName, uint32_t dwLocation, sim::PovYilServer* pServer)
    {
        // Without a server the element still gets a record, pointed at a loopback port where
        // nothing listens.
        int nPort = 1; // refused on loopback
        if (pServer) {
            EXPECT_TRUE(pServer->Start());
            // The simulated thermostat gets the element's name and a model string before its port
            // is read. With returns the callback's value, which is why the lambda returns 0 here
            // and Reg can return a string.
            pServer->With([&](PovYilThermostat& t) {
                t.Set("name", strName.toStdString());
                t.Set("model", "POV32IPH");
                return 0;
            });
            nPort = pServer->Port();
        }
        // Returns the new element's id under the given location.
        return CElementFactory::CreatePovYil(test::LoopbackStat(strName, nPort), dwLocation);
    }

    // These accessors dereference without checks, so they need a started frame and an existing
    // record.
    CMonitorBarPovYil& Bar() { return *Frame()->GetPovYilBar(); }
    SPovYilData& Rec(uint32_t dwID) { return *Doc()->GetPovYilData(dwID); }
    uint32_t Page(uint32_t dwStat, uint32_t dwType) { return Doc()->GetChild(dwStat, dwType); }
    CJovStatusBar& Status() { return *Frame()->GetStatusBar(); }
    static std::string Reg(sim::PovYilServer& server, const std::string& key)
    {
        return server.With([&](PovYilThermostat& t) { return t.Get(key); });
    }
    // rfind(prefix, 0) == 0 is a starts-with test. A line beginning "WMLS" counts for both "W" and
    // "WMLS", which is how the chooser test compares all writes against the login writes.
    static int Count(sim::PovYilServer& server, const std::string& prefix)
    {
        int n = 0;
        for (const std::string& line : server.Lines())
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
    // Titles come back in the order the script recorded the dialogs, which is the order they
    // ended, not the order they opened.
    QStringList ModalTitles() const
    {
        QStringList titles;
        for (const auto& shown : plat::script::ModalDialogs())
            titles << shown.strTitle;
        return titles;
    }
    // Runs the progress dialog until it ends by itself, noting each page it copies.
    static int RunProgress(QDialog& d, QStringList& pages)
    {
        test::PumpUntil(
            [&] {
                const QString strText = plat::GetDlgItemText(&d, CTasksPovYilCopyProgressDlg::IDC_PROGRESS_TEXT);
                if (!strText.isEmpty() && (pages.isEmpty() || pages.last() != strText))
                    pages << strText;
                return !d.isVisible();
            });
        return d.result();
    }

    // One simulated server per answering thermostat, each named after its element and started in
    // AddStat.
    sim::PovYilServer lobby, annex, attic, dock;
    uint32_t m_lobby = 0, m_annex = 0, m_attic = 0, m_dock = 0, m_cellar = 0;
    // Optional, so it can be built after Start and destroyed in TearDown before the base teardown.
    std::optional<test::ShortLineTimes> m_times;
};

} // namespace

// Two targets in one location and one in another, three pages: the progress
// dialog copies them one after the other, smallest type first, and one
// results dialog lists a line per page and target.
TEST_F(CopyTaskTest, ChosenPagesAreCopiedPageByPageToTheChosenThermostats)
{
    // Values set on the source before the copy starts, so that each target can be checked for them
    // afterwards.
    lobby.With([](PovYilThermostat& t) {
        t.Set("sch.cool@1MO", "77");
        t.Set("alert.LO.thr", "12");
        return 0;
    });
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(plat::GetDlgItemText(&d, Stats::IDC_TITLE), u"Copy Thermostat Information from: Head Office : Lobby");
        // The source Lobby and Cellar, which is not online, are missing from the tree. Thermostats
        // are sorted by name within their location.
        QTreeWidget* pTree = static_cast<Stats&>(d).GetTree();
        EXPECT_EQ(TreeLines(pTree), (QStringList{u"Select All"_qs, u"  Head Office"_qs, u"    Annex"_qs,
                                                 u"    Attic"_qs, u"  Warehouse"_qs, u"    Dock"_qs}));
        auto* pNote = static_cast<QLabel*>(plat::GetDlgItem(&d, Stats::IDC_OFFLINE_NOTE));
        EXPECT_TRUE(pNote->isVisible());
        EXPECT_EQ(pNote->text(), u"1 thermostat is not online.\nCopy will not happen for that thermostat.");
        EXPECT_EQ(plat::GetDlgItemText(&d, Stats::IDC_VACATION_LABEL), u"Vacation Schedule");
        EXPECT_EQ(plat::GetDlgItemText(&d, Stats::IDC_SELECTED_COUNT), u"0 thermostats selected");
        // Checking a location checks its thermostats, giving Annex and Attic. Select All then adds
        // Dock, giving three.
        FindItem(pTree, u"Head Office"_qs)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(plat::GetDlgItemText(&d, Stats::IDC_SELECTED_COUNT), u"2 thermostats selected");
        pTree->topLevelItem(0)->setCheckState(0, Qt::Checked); // Select All
        EXPECT_EQ(plat::GetDlgItemText(&d, Stats::IDC_SELECTED_COUNT), u"3 thermostats selected");
        for (int nID : {Stats::IDC_HUMIDITY, Stats::IDC_WEEKLY_SCHEDULE, Stats::IDC_ALERTS})
            EXPECT_TRUE(test::Click(&d, nID));
        SaveShot(d, "copy-chooser");
        EXPECT_TRUE(test::Click(&d, plat::IDOK));
        return d.result();
    });
    QStringList pages;
    // Kept outside the lambda so the test can check, after the run, that the bar dropped the
    // progress dialog's subscription.
    plat::HWND hProgress = 0;
    plat::script::PushModalAction([&](QDialog& d) {
        hProgress = static_cast<CTasksPovYilCopyProgressDlg&>(d).GetSafeHwnd();
        EXPECT_TRUE(Bar().IsSubscribed(hProgress));
        EXPECT_EQ(plat::GetDlgItemText(&d, CTasksPovYilCopyProgressDlg::IDC_TITLE),
                  u"Copy Thermostat Information from: Head Office : Lobby\n\n3 target thermostats selected");
        SaveShot(d, "copy-progress");
        // The progress dialog closes itself when the copy ends, then the next scripted dialog (the
        // results) runs.
        return RunProgress(d, pages);
    });
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(plat::GetDlgItemText(&d, Results::IDC_TITLE), u"Copy Thermostat Information from: Head Office : Lobby");
        // Page by page, and within a page by the target page's id (the
        // humidity pages came with the logins, in the order they ended).
        QStringList expected;
        // Types are listed in the order the pages are copied. Within a type, the std::map orders
        // the lines by the target page's id, not by the order of the targets in the list.
        for (uint32_t dwType : {ET_POVYIL_SCHEDULE, ET_POVYIL_ALERTS, ET_POVYIL_RELAY}) {
            std::map<uint32_t, QString> byPage;
            for (uint32_t dwStat : {m_annex, m_attic, m_dock})
                byPage[Page(dwStat, dwType)] = u"Copy "_qs + CJovDoc::GetPageName(dwType) + u" to "_qs + Rec(dwStat).strName;
            for (const auto& [dwPage, strLine] : byPage)
                expected << strLine;
        }
        EXPECT_EQ(expected.first(), u"Copy weekly schedule to Attic");
        EXPECT_EQ(ListItems(d, Results::IDC_SUCCEEDED), expected);
        EXPECT_EQ(ListItems(d, Results::IDC_FAILED), QStringList());
        // Retry is greyed when the failed list is empty.
        EXPECT_FALSE(plat::GetDlgItem(&d, Results::IDC_RETRY)->isEnabled());
        SaveShot(d, "copy-results");
        EXPECT_TRUE(test::Click(&d, plat::IDCANCEL));
        return d.result();
    });

    // Runs chooser, progress and results in turn, answered by the three scripted actions pushed
    // above, and returns when all have ended.
    RunPovYilCopyTask(Bar(), m_lobby);
    // In the order they ended: the results open over the progress dialog.
    EXPECT_EQ(ModalTitles(), (QStringList{u"Copy Thermostats"_qs, u"Copy Results"_qs, u"Copy Progress"_qs}));
    EXPECT_EQ(pages, (QStringList{u"Copying weekly schedule page ..."_qs, u"Copying alerts page ..."_qs,
                                  u"Copying humidity page ..."_qs}));
    // Every target has both copied values and exactly one line starting "WMRF1D", so that write
    // was not repeated.
    for (auto* pServer : {&annex, &attic, &dock}) {
        EXPECT_EQ(Reg(*pServer, "sch.cool@1MO"), "77");
        EXPECT_EQ(Reg(*pServer, "alert.LO.thr"), "12");
        EXPECT_EQ(Count(*pServer, "WMRF1D"), 1);
    }
    // After the task, busy is cleared, the status pane is empty and the progress dialog no longer
    // listens to the bar.
    EXPECT_FALSE(g_bBusy);
    EXPECT_EQ(Status().GetPaneText(0), QString());
    EXPECT_FALSE(Bar().IsSubscribed(hProgress));
}

TEST_F(CopyTaskTest, ChooserAsksForTargetsAndPages)
{
    // One answer for each message box below: no target, then no page.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushModalAction([&](QDialog& d) {
        // OK with no target shows a message and keeps the chooser open.
        EXPECT_TRUE(test::Click(&d, plat::IDOK));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(test::MessageTexts(), QStringList{u"No thermostats are selected."_qs});
        FindItem(static_cast<Stats&>(d).GetTree(), u"Dock"_qs)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(plat::GetDlgItemText(&d, Stats::IDC_SELECTED_COUNT), u"1 thermostat selected");
        // A target without any page gives the second message, and the chooser still stays open.
        EXPECT_TRUE(test::Click(&d, plat::IDOK));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(test::MessageTexts().last(), u"Nothing selected to copy.");
        // Cancel is the only way this chooser closes, so the task stops without a progress dialog.
        EXPECT_TRUE(test::Click(&d, plat::IDCANCEL));
        return d.result();
    });
    RunPovYilCopyTask(Bar(), m_lobby);
    EXPECT_EQ(ModalTitles(), QStringList{u"Copy Thermostats"_qs}); // no progress after Cancel
    // Read once a later read is back, which follows anything sent before it.
    ASSERT_TRUE(test::DrainLine(m_dock, CMD_RMTN, std::make_unique<SPovYilText>()));
    EXPECT_EQ(Count(dock, "W"), Count(dock, "WMLS")); // nothing but its login
}

// A source with events offers them in place of the vacation; several
// thermostats not online get the plural wording. This source has no events
// page: that page starts nothing and the next one follows at once (nothing
// polls, so no reply would move it on).
TEST_F(CopyTaskTest, ChooserWordsForTheSourceAndAPageThatStartsNothing)
{
    // The source's flag makes the chooser offer Events in place of Vacation.
    Rec(m_lobby).bEFlag = 1;
    // With these login states Annex and Dock count as not online. Together with Cellar that makes
    // three, and both are dropped from the tree.
    Rec(m_annex).nLoginState = 3;
    Rec(m_dock).nLoginState = 2;
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(plat::GetDlgItemText(&d, Stats::IDC_VACATION_LABEL), u"Events");
        EXPECT_EQ(plat::GetDlgItemText(&d, Stats::IDC_OFFLINE_NOTE),
                  u"3 thermostats are not online.\nCopy will not happen for those thermostats.");
        EXPECT_EQ(TreeLines(static_cast<Stats&>(d).GetTree()),
                  (QStringList{u"Select All"_qs, u"  Head Office"_qs, u"    Attic"_qs, u"  Warehouse"_qs}));
        FindItem(static_cast<Stats&>(d).GetTree(), u"Attic"_qs)->setCheckState(0, Qt::Checked);
        // The button under IDC_VACATION picks the events page here, as the stored page types show.
        EXPECT_TRUE(test::Click(&d, Stats::IDC_VACATION));
        EXPECT_TRUE(test::Click(&d, Stats::IDC_ALERT_DELAYS));
        SaveShot(d, "copy-chooser-events");
        EXPECT_TRUE(test::Click(&d, plat::IDOK));
        const auto& chooser = static_cast<Stats&>(d);
        // After OK the chooser holds the chosen targets and page types.
        EXPECT_EQ(chooser.m_targets, std::vector<uint32_t>{m_attic});
        EXPECT_EQ(chooser.m_pageTypes, (std::set<int>{int(ET_POVYIL_EVENT), int(ET_POVYIL_ALERT_DELAYS)}));
        return d.result();
    });
    QStringList pages;
    plat::script::PushModalAction([&](QDialog& d) { return RunProgress(d, pages); });
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(ListItems(d, Results::IDC_SUCCEEDED), QStringList{u"Copy alert delays to Attic"_qs});
        return plat::IDCANCEL;
    });
    // Asserted so that the events page moving on below cannot come from a poll reply.
    ASSERT_FALSE(g_bThermostatPollingEnable);
    RunPovYilCopyTask(Bar(), m_lobby);
    EXPECT_EQ(pages, QStringList{u"Copying alert delays page ..."_qs});
    // Chooser, progress and results: no fourth dialog appeared.
    EXPECT_EQ(plat::script::ModalDialogs().size(), 3);
}

TEST_F(CopyTaskTest, SourceNotOnline)
{
    // Answers the message that the source is not online.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // Neither dialog is touched; each is awaited until it closes itself, first the chooser, then
    // the progress.
    plat::script::PushModalAction([](QDialog& d) {
        test::PumpUntil([&] { return !d.isVisible(); });
        return d.result();
    });
    plat::script::PushModalAction([](QDialog& d) {
        test::PumpUntil([&] { return !d.isVisible(); });
        return d.result();
    });
    RunPovYilCopyTask(Bar(), m_cellar);
    EXPECT_EQ(test::MessageTexts(), QStringList{u"Source thermostat is not online"_qs});
    // Accepted with nothing chosen: the progress dialog has nothing to copy.
    EXPECT_EQ(ModalTitles(), (QStringList{u"Copy Thermostats"_qs, u"Copy Progress"_qs}));
    // The chooser's result was OK even though nothing was chosen.
    EXPECT_EQ(plat::script::ModalDialogs()[0].nResult, plat::IDOK);
    EXPECT_FALSE(g_bBusy);
}

// Cancel during the second page: the results show the first; the replies
// still coming for the second change nothing.
TEST_F(CopyTaskTest, CancelDuringTheCopyShowsThePagesAlreadyFinished)
{
    // One target and two pages, so the cancel below comes after the schedule has finished.
    plat::script::PushModalAction([&](QDialog& d) {
        FindItem(static_cast<Stats&>(d).GetTree(), u"Annex"_qs)->setCheckState(0, Qt::Checked);
        EXPECT_TRUE(test::Click(&d, Stats::IDC_WEEKLY_SCHEDULE));
        EXPECT_TRUE(test::Click(&d, Stats::IDC_ALERTS));
        EXPECT_TRUE(test::Click(&d, plat::IDOK));
        return d.result();
    });
    plat::script::PushModalAction([&](QDialog& d) {
        // Waits until the second page is under way, while the task still holds the busy flag.
        EXPECT_TRUE(test::PumpUntil([&] {
            return plat::GetDlgItemText(&d, CTasksPovYilCopyProgressDlg::IDC_PROGRESS_TEXT) == u"Copying alerts page ...";
        }));
        EXPECT_TRUE(g_bBusy);
        EXPECT_TRUE(test::Click(&d, plat::IDCANCEL));
        return d.result();
    });
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(ListItems(d, Results::IDC_SUCCEEDED), QStringList{u"Copy weekly schedule to Annex"_qs});
        EXPECT_EQ(ListItems(d, Results::IDC_FAILED), QStringList());
        return plat::IDCANCEL;
    });
    RunPovYilCopyTask(Bar(), m_lobby);
    EXPECT_EQ(ModalTitles(), (QStringList{u"Copy Thermostats"_qs, u"Copy Progress"_qs, u"Copy Results"_qs}));
    EXPECT_FALSE(g_bBusy);
    // Gives late replies for the cancelled alerts page time to arrive. The count still being three
    // shows no further results dialog came from them.
    test::PumpFor(500);
    EXPECT_EQ(plat::script::ModalDialogs().size(), 3);
    EXPECT_EQ(Status().GetPaneText(0), QString());
}

// A page dropped on a thermostat in the tree: the status bar follows the
// copy, a failed write is listed and Retry copies it again.
TEST_F(CopyTaskTest, DroppedPageIsCopiedAndRetriedFromTheResults)
{
    // Annex answers its WAHI command with an ERROR word, so the alerts write fails. The fault is
    // cleared inside the results dialog, before Retry runs.
    annex.With([](PovYilThermostat& t) {
        t.Inject("WAHI", PovYilFault::MakeWord("ERROR"), -1);
        return 0;
    });
    lobby.With([](PovYilThermostat& t) {
        t.Set("alert.HI.thr", "88");
        return 0;
    });
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(ListItems(d, Results::IDC_SUCCEEDED), QStringList());
        EXPECT_EQ(ListItems(d, Results::IDC_FAILED), QStringList{u"Copy alerts to Annex"_qs});
        annex.With([](PovYilThermostat& t) {
            t.ClearFaults();
            return 0;
        });
        SaveShot(d, "copy-results-failed");
        // Retry closes the results with IDC_RETRY and copies the failed page again, which leads to
        // the second results dialog.
        EXPECT_TRUE(test::Click(&d, Results::IDC_RETRY));
        return d.result();
    });
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(ListItems(d, Results::IDC_SUCCEEDED), QStringList{u"Copy alerts to Annex"_qs});
        EXPECT_FALSE(plat::GetDlgItem(&d, Results::IDC_RETRY)->isEnabled());
        EXPECT_TRUE(test::Click(&d, plat::IDCANCEL));
        return d.result();
    });
    // A page id as source copies only that page. StartCopy returns at once, so busy and the status
    // bar are checked while the copy is under way.
    Bar().GetCopyEngine().StartCopy(Page(m_lobby, ET_POVYIL_ALERTS), m_annex);
    EXPECT_TRUE(g_bBusy);
    EXPECT_EQ(Status().GetPaneText(0), u"1 copy operation in progress");
    EXPECT_TRUE(Status().GetProgress()->isVisible());
    // The copy, the retry and both results dialogs all run from the event loop, so the test pumps
    // until two dialogs have ended.
    ASSERT_TRUE(test::PumpUntil([&] { return plat::script::ModalDialogs().size() == 2; }));
    EXPECT_EQ(plat::script::ModalDialogs()[0].nResult, Results::IDC_RETRY);
    EXPECT_EQ(Reg(annex, "alert.HI.thr"), "88");
    EXPECT_FALSE(g_bBusy);
    EXPECT_EQ(Status().GetPaneText(0), QString());
    EXPECT_FALSE(Status().GetProgress()->isVisible());
}

// A whole thermostat dropped on another copies every page it has.
TEST_F(CopyTaskTest, DroppedThermostatCopiesEveryPage)
{
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(ListItems(d, Results::IDC_SUCCEEDED),
                  (QStringList{u"Copy weekly schedule to Dock"_qs, u"Copy vacation schedule to Dock"_qs,
                               u"Copy basic config to Dock"_qs, u"Copy alerts to Dock"_qs,
                               u"Copy alert delays to Dock"_qs, u"Copy email settings to Dock"_qs,
                               u"Copy date-time to Dock"_qs, u"Copy remote sensors to Dock"_qs,
                               u"Copy humidity to Dock"_qs}));
        EXPECT_EQ(ListItems(d, Results::IDC_FAILED), QStringList());
        return plat::IDCANCEL;
    });
    // A thermostat id as source copies every page it has, one results line each.
    Bar().GetCopyEngine().StartCopy(m_lobby, m_dock);
    ASSERT_TRUE(test::PumpUntil([&] { return plat::script::ModalDialogs().size() == 1; }));
    EXPECT_FALSE(g_bBusy);
}

TEST_F(CopyTaskTest, GoingOfflineDropsTheCopyUnderWay)
{
    // Going offline ends the copy within the call itself: busy, the engine and the status pane are
    // already clear when it returns. Pumping afterwards shows that no results dialog follows.
    Bar().GetCopyEngine().StartCopy(Page(m_lobby, ET_POVYIL_SCHEDULE), m_annex);
    EXPECT_TRUE(g_bBusy);
    Frame()->SetWorkOffline(true);
    EXPECT_FALSE(g_bBusy);
    EXPECT_FALSE(Bar().GetCopyEngine().IsCopying());
    EXPECT_EQ(Status().GetPaneText(0), QString());
    test::PumpFor(300);
    EXPECT_TRUE(plat::script::ModalDialogs().isEmpty());
}
