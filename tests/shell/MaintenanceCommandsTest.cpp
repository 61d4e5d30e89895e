// The program's ways into the firmware update and the update check.
#include "ShellTestSupport.h"

#include "comm/CJovInternetSession.h"
#include "dialogs/CFirmwareUpdateDlg.h"
#include "platform/DialogIds.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "res/CommandIds.h"
#include "sim/HttpSimServer.h"

#include <QElapsedTimer>

namespace {

using MaintenanceCommandsTest = stest::ShellTest;

TEST_F(MaintenanceCommandsTest, FirmwareUpdateOnlyWhileWorkingOffline)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    AddSampleProject();

    // Online, the command shows one warning and no dialog.
    Frame()->SetWorkOffline(false);
    plat::script::Reset();
    // The OK answer is queued for that warning.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // The command counts as handled even when it is refused.
    EXPECT_TRUE(pFrame->OnCmdMsg(ID_TASKS_FIRMWARE_UPDATE));
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, QStringLiteral("Must be working offline to update firmware"));
    EXPECT_TRUE(plat::script::ModalDialogs().isEmpty());

    Frame()->SetWorkOffline(true);
    plat::script::Reset();
    int nRows = -1;
    // The script looks at the dialog before cancelling it. The reference dynamic_cast throws if
    // some other dialog opens.
    plat::script::PushModalAction([&](QDialog& d) {
        nRows = dynamic_cast<CFirmwareUpdateDlg&>(d).Rows().rowCount();
        return int(plat::IDCANCEL);
    });
    EXPECT_TRUE(pFrame->OnCmdMsg(ID_TASKS_FIRMWARE_UPDATE));
    ASSERT_EQ(plat::script::ModalDialogs().size(), 1);
    EXPECT_EQ(plat::script::ModalDialogs()[0].strObjectName, QString::number(CFirmwareUpdateDlg::IDD));
    EXPECT_EQ(plat::script::ModalDialogs()[0].strTitle, QStringLiteral("Firmware Update"));
    EXPECT_EQ(nRows, 3) << "one row per IP thermostat of the project";
}

// At start-up, online, the check runs silently and still offers a newer version.
TEST_F(MaintenanceCommandsTest, SilentCheckAtStartUpOffersANewerVersion)
{
    // Every request is answered with version 99.0.0, above the installed 1.0.0.0.
    sim::HttpSimServer feed([](const sim::HttpSimRequest&) {
        return sim::HttpSimResponse::Text(200, "<Vexamo><QuilloVersion>99.0.0</QuilloVersion></Vexamo>", "text/xml");
    });
    settings::UpdateFeed.Write(QStringLiteral("http://127.0.0.1:%1/").arg(feed.Port()));
    plat::script::SetInternetConnection(QStringLiteral("eth0"));
    // Queued before Start, because the check runs during start-up; it cancels the offer.
    plat::script::PushModalResult(plat::IDCANCEL);
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(test::PumpUntil([] { return plat::script::ModalDialogs().size() == 1; }));
    EXPECT_EQ(plat::script::ModalDialogs()[0].strTitle, QStringLiteral("Update Available"));
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());
    // The silent check reaches the feed exactly once.
    EXPECT_EQ(feed.Requests().size(), 1u);
    EXPECT_TRUE(Logged(QStringLiteral("CCheckForUpdatesDlg::IsProgramUpdateAvail()  installed version = 1.0.0.0  "
                                      "remote version = 99.0.0")));
}

// The Help command's check is a window of the main window; closing the
// program while the feed does not answer ends the check with it.
TEST_F(MaintenanceCommandsTest, ClosingDuringACheckEndsIt)
{
    sim::HttpSimServer silent([](const sim::HttpSimRequest&) {
        sim::HttpSimResponse r;
        // Stall mode never answers, so the check stays waiting.
        r.mode = sim::HttpSimResponse::Mode::Stall;
        return r;
    });
    settings::UpdateFeed.Write(QStringLiteral("http://127.0.0.1:%1/").arg(silent.Port()));
    // A check left to itself waits far beyond the bound below.
    const test::ScopedSeam stall(CJovInternetSession::s_nStallSeconds, test::kUncutWaitMs / 1000);
    // The document deadline is raised too, so no other wait ends the check before the close does.
    settings::DocumentDeadline.Write(test::kUncutWaitMs);
    ASSERT_NE(Start(), nullptr);
    plat::script::SetInternetConnection(QStringLiteral("eth0"));
    m_pApp->OnCmdMsg(ID_HELP_CHECK_UPDATES);
    // Waits until the request has arrived, so a check is in flight when the program closes.
    ASSERT_TRUE(silent.WaitForRequests(1));
    QElapsedTimer timer;
    timer.start();
    // Destroying the application closes the program. The time it takes shows whether the pending
    // check was cut short.
    m_pApp.reset();
    EXPECT_LT(timer.elapsed(), test::kCutBoundMs) << "the check waited its stalled feed out";
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());
}

} // namespace
