// The check for updates as the user meets it, against loopback feeds: what
// the interactive and the silent check say, the offer of a newer version,
// announcements shown once, and a worker that ends with its window.
#include "dialogs/CCheckForUpdatesDlg.h"

#include "comm/CJovInternetSession.h"
#include "dialogs/CAdvertisementDlg.h"

#include "common/Pump.h"
#include "common/TraceCapture.h"
#include "common/UiActions.h"
#include "platform/DialogIds.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/OpenUrl.h"
#include "platform/CJovSettings.h"
#include "platform/UiScript.h"
#include "sim/HttpSimServer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plat;
using sim::HttpSimRequest;
using sim::HttpSimResponse;
using sim::HttpSimServer;

namespace {

// The two box texts most cases expect: one for no newer version and one for a failed check.
const QString kLatest = QStringLiteral("You are using the latest version of Corvane.");
const QString kUnable = QStringLiteral("Unable to determine if a new version is available.\nPlease try again later.");

// Serves the feed from a loopback HTTP server: /feed.xml returns m_feed as XML, /news.html returns
// a small page for announcements, and any other path gets 404. Each test starts with the feed
// address pointing at that server, no announcement seen and no download page.
class CheckForUpdatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler reads m_feed under m_mutex, the same lock SetFeed and SetRawFeed take to
        // write it.
        m_server.SetHandler([this](const HttpSimRequest& r) {
            if (r.Path() == "/news.html")
                return HttpSimResponse::Text(200, "<html><body>News</body></html>");
            if (r.Path() != "/feed.xml")
                return HttpSimResponse::Text(404, "missing");
            std::lock_guard lock(m_mutex);
            return HttpSimResponse::Text(200, m_feed, "text/xml");
        });
        SetFeedUrl(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(m_server.Port()));
        settings::AnnounceCount.Write(0);
        settings::DownloadPage.Write(QString());
    }

    // The upgrade message is padded with spaces, and the offer test expects it shown as "Faster
    // polling." without them. An empty url leaves the announcement without a page.
    void SetFeed(const std::string& version, int nCount = 0, const std::string& url = std::string())
    {
        std::lock_guard lock(m_mutex);
        m_feed = "<?xml version=\"1.0\"?><Vexamo><QuilloVersion>" + version +
                 "</QuilloVersion><QuilloURL>https://dl.example.test/</QuilloURL><UpgradeMessage> Faster polling. "
                 "</UpgradeMessage><Announcement><Count>" + std::to_string(nCount) + "</Count><URL>" + url +
                 "</URL></Announcement></Vexamo>";
    }
    void SetRawFeed(const std::string& feed)
    {
        std::lock_guard lock(m_mutex);
        m_feed = feed;
    }
    static void SetFeedUrl(const QString& url) { settings::UpdateFeed.Write(url); }

    // One check from its start until its window has gone.
    void RunCheck(bool bSilent)
    {
        // The dialog is created, made silent or not, and shown only when interactive, all before
        // the check starts. The check is over when the dialog has deleted itself, which the
        // QPointer shows by turning null.
        QPointer<CCheckForUpdatesDlg> pDlg = new CCheckForUpdatesDlg(&m_owner);
        pDlg->Create();
        pDlg->SetSilent(bSilent);
        if (!bSilent)
            pDlg->show();
        pDlg->StartCheck();
        ASSERT_TRUE(test::PumpUntil([&] { return pDlg.isNull(); }));
    }

    // The texts of the message boxes recorded since the last script reset, in order.
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const ShownMessageBox& box : script::MessageBoxes())
            texts << box.strText;
        return texts;
    }

    QWidget m_owner;
    HttpSimServer m_server;
    std::mutex m_mutex;
    std::string m_feed;
};

// What each check says, interactive and silent.
TEST_F(CheckForUpdatesTest, OutcomeTable)
{
    // A port that refuses connections, for the unreachable case.
    sim::RefusedPort refused;
    const QString kFeed = QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(m_server.Port());
    // Each row names the check and gives the feed address and version, whether the check is
    // silent, the boxes expected and whether the offer dialog comes. For "feed not found" the
    // address loses ".xml", so the server is asked for /feed and answers 404. The ftp address must
    // give the failure box too.
    const struct
    {
        const char* what;
        QString url;
        std::string feed;
        bool bSilent;
        QStringList boxes;
        bool bOffer;
        QString strCaption;
    } cases[] = {
        {"same version", kFeed, "1.0.0", false, {kLatest}, false, QStringLiteral("No Updates Necessary")},
        {"same version, silent", kFeed, "1.0.0", true, {}, false, QString()},
        {"older feed", kFeed, "0.9.9", false, {kLatest}, false, QStringLiteral("No Updates Necessary")},
        {"newer feed", kFeed, "1.0.10", false, {}, true, QString()},
        {"newer feed, silent", kFeed, "2.0.0", true, {}, true, QString()},
        {"no version in the feed", kFeed, "", false, {kLatest}, false, QStringLiteral("No Updates Necessary")},
        {"feed not found", kFeed.chopped(4), "", false, {kUnable}, false, QStringLiteral("Check For Updates")},
        {"feed not found, silent", kFeed.chopped(4), "", true, {}, false, QString()},
        {"unreachable feed", QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(refused.Port()), "", false, {kUnable},
         false, QStringLiteral("Check For Updates")},
        {"not an http address", QStringLiteral("ftp://127.0.0.1/feed.xml"), "", false, {kUnable}, false,
         QStringLiteral("Check For Updates")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case recorded and any answer it left queued.
        script::Reset();
        SetFeed(c.feed);
        SetFeedUrl(c.url);
        // Answers are queued only for what the row expects; the check at the end of the loop fails
        // if one is left unused.
        if (!c.boxes.isEmpty())
            script::PushMessageBoxAnswer(IDOK);
        if (c.bOffer)
            script::PushModalResult(IDCANCEL); // "Not Now"
        test::TraceCapture trace;
        RunCheck(c.bSilent);
        EXPECT_EQ(BoxTexts(), c.boxes);
        if (!c.boxes.isEmpty()) {
            EXPECT_EQ(script::MessageBoxes()[0].strCaption, c.strCaption);
        }
        ASSERT_EQ(script::ModalDialogs().size(), c.bOffer ? 1 : 0);
        if (c.bOffer) {
            EXPECT_EQ(script::ModalDialogs()[0].strObjectName, QString::number(CCheckForUpdatesConfirmDlg::IDD));
            EXPECT_EQ(script::ModalDialogs()[0].strTitle, QStringLiteral("Update Available"));
        }
        // Each failed check, interactive or silent, must leave exactly one trace line holding the
        // OnUpdateResult text; the whole trace is printed when it does not.
        if (c.boxes.contains(kUnable) || (c.bSilent && QByteArray(c.what).contains("not found"))) {
            EXPECT_EQ(trace.lines.filter(QStringLiteral("3 CCheckForUpdatesDlg::OnUpdateResult()  ")).size(), 1)
                << trace.lines.join(u'\n').toStdString();
        }
        EXPECT_EQ(script::PendingAnswers(), 0);
    }
}

// A feed that is no feed is an error, never "the latest version".
TEST_F(CheckForUpdatesTest, UnreadableFeedIsAnError)
{
    // An HTML page, a cut-off feed and text that is no XML at all must each give the failure box.
    for (const std::string feed : {"<html><body>Maintenance</body></html>", "<Vexamo><QuilloVersion>9", "garbage"}) {
        script::Reset();
        SetRawFeed(feed);
        script::PushMessageBoxAnswer(IDOK);
        RunCheck(false);
        EXPECT_EQ(BoxTexts(), QStringList{kUnable}) << feed;
    }
}

TEST_F(CheckForUpdatesTest, TheOfferShowsTheFeedsMessageAndOpensTheDownloadPage)
{
    SetFeed("3.1.4");
    QString strMessage, strUpgrade;
    // Reads both texts of the offer, then presses its OK button, which chooses to update.
    auto update = [&](QDialog& d) {
        auto& dlg = dynamic_cast<CCheckForUpdatesConfirmDlg&>(d);
        strMessage = dlg.GetDlgItemText(CCheckForUpdatesConfirmDlg::IDC_MESSAGE);
        strUpgrade = dlg.GetDlgItemText(CCheckForUpdatesConfirmDlg::IDC_UPGRADE_MESSAGE);
        test::Click(&d, IDOK);
        return d.result();
    };

    // Without a download page the program says so.
    script::PushModalAction(update);
    // Answers the box that says no download page is configured.
    script::PushMessageBoxAnswer(IDOK);
    RunCheck(false);
    EXPECT_EQ(strMessage, QStringLiteral("A new version of the Corvane is available."));
    EXPECT_EQ(strUpgrade, QStringLiteral("Faster polling."));
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("No download page address is configured.")});
    EXPECT_TRUE(script::OpenedUrls().isEmpty());

    script::Reset();
    // With a download page set, accepting the offer opens that page even in a silent check, and no
    // box is shown.
    settings::DownloadPage.Write(QStringLiteral("https://download.example.test/corvane"));
    script::PushModalAction(update);
    RunCheck(true);
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_EQ(script::OpenedUrls(), QStringList{QStringLiteral("https://download.example.test/corvane")});
}

// A new announcement shows once, and only when the check is the silent one
// of the start-up.
TEST_F(CheckForUpdatesTest, AnnouncementsShowOnceAndOnlyInSilentChecks)
{
    const QString kNews = QStringLiteral("http://127.0.0.1:%1/news.html").arg(m_server.Port());
    // The feed announces count 3 with a page while only 2 has been seen, so the announcement is
    // new.
    SetFeed("1.0.0", 3, kNews.toStdString());
    settings::AnnounceCount.Write(2);

    script::PushMessageBoxAnswer(IDOK);
    // An interactive check shows only the usual box and leaves the seen count at 2.
    RunCheck(false);
    EXPECT_TRUE(script::ModalDialogs().isEmpty());
    EXPECT_EQ(BoxTexts(), QStringList{kLatest});
    EXPECT_EQ(settings::AnnounceCount.Read(), 2);

    script::Reset();
    QString strShown;
    // Answers the announcement dialog with Cancel after reading its page address.
    script::PushModalAction([&](QDialog& d) {
        strShown = dynamic_cast<CAdvertisementDlg&>(d).m_strUrl;
        return int(IDCANCEL);
    });
    RunCheck(true);
    ASSERT_EQ(script::ModalDialogs().size(), 1);
    EXPECT_EQ(script::ModalDialogs()[0].strObjectName, QString::number(CAdvertisementDlg::IDD));
    EXPECT_EQ(script::ModalDialogs()[0].strTitle, QStringLiteral("Announcement"));
    EXPECT_EQ(strShown, kNews);
    EXPECT_EQ(settings::AnnounceCount.Read(), 3);

    script::Reset();
    // The seen count is now 3, so the same feed shows nothing.
    RunCheck(true);
    EXPECT_TRUE(script::ModalDialogs().isEmpty()) << "shown once";

    // A newer count without a page: nothing to show, but it counts as seen.
    SetFeed("1.0.0", 5);
    RunCheck(true);
    EXPECT_TRUE(script::ModalDialogs().isEmpty());
    EXPECT_EQ(settings::AnnounceCount.Read(), 5);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

// Cancel only hides the window: the answer still comes.
TEST_F(CheckForUpdatesTest, CancelHidesAndTheAnswerStillComes)
{
    SetFeed("1.0.0");
    QPointer<CCheckForUpdatesDlg> pDlg = new CCheckForUpdatesDlg(&m_owner);
    pDlg->show();
    EXPECT_EQ(pDlg->GetDlgItemText(CCheckForUpdatesDlg::IDC_WAIT_TEXT),
              QStringLiteral("Please wait while contacting the server..."));
    EXPECT_TRUE(test::Click(pDlg, IDCANCEL));
    EXPECT_FALSE(pDlg->isVisible());
    script::PushMessageBoxAnswer(IDOK);
    pDlg->StartCheck();
    ASSERT_TRUE(test::PumpUntil([&] { return pDlg.isNull(); }));
    EXPECT_EQ(BoxTexts(), QStringList{kLatest});
}

// A window that goes while its worker waits for a silent server takes the
// worker with it at once, and nothing is told afterwards.
TEST_F(CheckForUpdatesTest, TheWorkerEndsWithItsWindow)
{
    // A server that takes the request and never answers.
    HttpSimServer silent([](const HttpSimRequest&) {
        HttpSimResponse r;
        r.mode = HttpSimResponse::Mode::Stall;
        return r;
    });
    SetFeedUrl(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(silent.Port()));
    // A worker left to itself waits far beyond the bound below.
    const test::ScopedSeam stall(CJovInternetSession::s_nStallSeconds, test::kUncutWaitMs / 1000);
    // Both this deadline and the stall limit set above are kUncutWaitMs, so the timing check below
    // passes only if the worker is ended rather than left to time out.
    settings::DocumentDeadline.Write(test::kUncutWaitMs);
    auto* pOwner = new QWidget;
    auto* pDlg = new CCheckForUpdatesDlg(pOwner);
    pDlg->StartCheck();
    // Waits until the request has reached the server, so the worker is already waiting when the
    // owner goes.
    ASSERT_TRUE(silent.WaitForRequests(1));
    QElapsedTimer timer;
    timer.start();
    // Deleting the owner deletes the dialog with it as a Qt child; the test expects this to end
    // the worker within kCutBoundMs.
    delete pOwner; // the main window closes
    EXPECT_LT(timer.elapsed(), test::kCutBoundMs) << "the worker waited its stalled server out";
    // Gives any late result time to show a box, which must not come.
    test::PumpFor(100);
    EXPECT_TRUE(script::MessageBoxes().isEmpty());
}

// With no feed address, the interactive check says so, the silent one says nothing, and the server
// is never asked.
TEST_F(CheckForUpdatesTest, NoFeedConfigured)
{
    SetFeedUrl(QString());
    script::PushMessageBoxAnswer(IDOK);
    RunCheck(false);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("No update feed is configured, so no check for updates can be made.")});
    script::Reset();
    RunCheck(true);
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_EQ(m_server.Requests().size(), 0u);
}

} // namespace
