// The announcement and help window against a loopback web server, with the
// real browser engine: the first page shows, every later navigation goes to
// the desktop's browser, and nothing but http and https is loaded.
#include <gtest/gtest.h>

#include <QWebEngineView>
#include <memory>
#include <string>

#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "common/WebEngineSanitizer.h"
#include "dialogs/CAdvertisementDlg.h"
#include "model/CJovDoc.h"
#include "model/SPovYilData.h"
#include "platform/CJovSettings.h"
#include "platform/CWebBrowser.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/OpenUrl.h"
#include "platform/Profile.h"
#include "platform/UiScript.h"
#include "sim/HttpSimServer.h"

namespace {

// Builds a minimal HTML page whose title is repeated as its heading. The tests wait on the view's
// title, so each path the server serves gets a title of its own.
std::string Page(const std::string& strTitle, const std::string& strBody = std::string(),
                 const std::string& strHead = std::string())
{
    return "<html><head><title>" + strTitle + "</title>" + strHead + "</head><body><h1>" + strTitle + "</h1>"
           + strBody + "</body></html>";
}

class HelpBrowserTest : public ::testing::Test
{
protected:
    // SetUp switches the script layer to the real web engine and installs one handler for every
    // test. Any path not listed answers "Other", so a stray navigation would show a title no test
    // waits for.
    void SetUp() override
    {
        plat::script::UseWebEngine(true);
        m_server.SetHandler([](const sim::HttpSimRequest& request) {
            const std::string strPath = request.Path();
            if (strPath == "/help/status_update.htm")
                return sim::HttpSimResponse::Text(200, Page("Status", "<a id='more' href='/help/more.htm'>more</a>"));
            // Answers 302 with a relative Location back to the status page, so a redirect sent by
            // the server while the first page loads can be told apart from one the page starts
            // itself.
            if (strPath == "/moved") {
                sim::HttpSimResponse moved = sim::HttpSimResponse::Text(302, std::string());
                moved.headers.emplace_back("Location", "/help/status_update.htm");
                return moved;
            }
            // The page replaces its own location from script while it loads. That navigation is
            // started by the page, not by the server, so the test expects it to open outside the
            // window.
            if (strPath == "/jumps")
                return sim::HttpSimResponse::Text(
                    200, Page("Jumps", std::string(), "<script>window.location.replace('/help/elsewhere.htm');</script>"));
            if (strPath == "/help/slow.htm") {
                // 2000 body bytes sent one byte per piece, 300 ms apart, take about 2000 × 0.3 s =
                // 600 s. That is far past the 1500 ms deadline the trickle test sets, so only the
                // deadline can end the load.
                sim::HttpSimResponse slow = sim::HttpSimResponse::Text(200, Page("Slow", std::string(2000, '.')));
                slow.nPieceSize = 1;
                slow.nPieceDelayMs = 300;
                return slow;
            }
            return sim::HttpSimResponse::Text(200, Page("Other"));
        });
    }

    QString Url(const char* pszPath) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.Port()).arg(pszPath); }

    // Runs the dialog on the address; the check runs while it shows.
    void Run(const QString& strUrl, const std::function<void(CAdvertisementDlg&)>& check)
    {
        // The modal action is queued before DoModal and runs once the dialog shows. It runs the
        // check, then returns IDCANCEL to close the dialog, which is why DoModal must return
        // IDCANCEL.
        CAdvertisementDlg dlg;
        dlg.m_strUrl = strUrl;
        dlg.m_strTitle = QStringLiteral("Thermostat Status Help");
        plat::script::PushModalAction([&](QDialog&) {
            check(dlg);
            return plat::IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    }

    static QString Title(CAdvertisementDlg& dlg)
    {
        // The view can be null (the file address test expects exactly that), so an empty title is
        // returned instead of dereferencing it.
        QWebEngineView* pView = dlg.GetBrowser()->GetView();
        return pView ? pView->title() : QString();
    }

    sim::HttpSimServer m_server;
};

} // namespace

TEST_F(HelpBrowserTest, TheFirstPageShowsAndItsLinksOpenOutside)
{
    Run(Url("/help/status_update.htm"), [&](CAdvertisementDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), u"Thermostat Status Help");
        EXPECT_EQ(dlg.objectName(), QString::number(CAdvertisementDlg::IDD));
        // The link can only be clicked once the page has loaded, so this waits for its title
        // first.
        ASSERT_TRUE(test::PumpUntil([&] { return Title(dlg) == u"Status"; }));
        dlg.GetBrowser()->GetView()->page()->runJavaScript(QStringLiteral("document.getElementById('more').click();"));
        EXPECT_TRUE(test::PumpUntil([] { return !plat::script::OpenedUrls().isEmpty(); }));
        EXPECT_EQ(plat::script::OpenedUrls(), QStringList{Url("/help/more.htm")});
        // Gives the view 200 ms to navigate away if it wrongly followed the link, before checking
        // that the title and the shown address stay on the first page.
        test::PumpFor(200);
        EXPECT_EQ(Title(dlg), u"Status");
        EXPECT_EQ(dlg.GetBrowser()->GetShownUrl().toString(), Url("/help/status_update.htm"));
    });
}

TEST_F(HelpBrowserTest, APageThatMovesItselfStaysAndTheTargetOpensOutside)
{
    Run(Url("/jumps"), [&](CAdvertisementDlg& dlg) {
        EXPECT_TRUE(test::PumpUntil([] { return !plat::script::OpenedUrls().isEmpty(); }));
        EXPECT_EQ(plat::script::OpenedUrls(), QStringList{Url("/help/elsewhere.htm")});
        EXPECT_TRUE(test::PumpUntil([&] { return Title(dlg) == u"Jumps"; }));
    });
    // The server's own redirect of the first page is followed in the window.
    plat::script::Reset();
    // Reset clears what the first run recorded, so the empty check below is about the second run
    // alone. The real engine is selected again after the reset.
    plat::script::UseWebEngine(true);
    Run(Url("/moved"), [&](CAdvertisementDlg& dlg) {
        EXPECT_TRUE(test::PumpUntil([&] { return Title(dlg) == u"Status"; }));
        EXPECT_TRUE(plat::script::OpenedUrls().isEmpty());
    });
}

// A help site that trickles its page is given up at the document deadline
// with a note, instead of loading for as long as the server likes.
TEST_F(HelpBrowserTest, APageThatTricklesIsGivenUpAtTheDeadline)
{
    // A 1500 ms deadline, removed at the end of the test so later tests get the default again.
    settings::DocumentDeadline.Write(1500);
    Run(Url("/help/slow.htm"), [&](CAdvertisementDlg& dlg) {
        EXPECT_TRUE(test::PumpUntil([&] { return dlg.GetBrowser()->IsNoteShown(); }));
        // The note gives the reason, a blank line, then the address that was refused.
        EXPECT_EQ(dlg.GetBrowser()->GetNoteText(),
                  "The page could not be loaded: the server did not send it in time.\n\n" + Url("/help/slow.htm"));
    });
    EXPECT_TRUE(plat::script::OpenedUrls().isEmpty());
    settings::DocumentDeadline.Remove();
}

TEST_F(HelpBrowserTest, ALocalAddressIsNeverLoaded)
{
    // A file address is refused before any view is created: the note shows and GetView stays null.
    Run(QStringLiteral("file:///etc/hostname"), [&](CAdvertisementDlg& dlg) {
        EXPECT_TRUE(dlg.GetBrowser()->IsNoteShown());
        EXPECT_EQ(dlg.GetBrowser()->GetView(), nullptr);
    });
    EXPECT_TRUE(plat::script::OpenedUrls().isEmpty());
}

TEST(PageHelp, AddressFromTheThermostatsModelOrANoteWithoutHelpSite)
{
    CJovDoc doc;
    auto pStat = std::make_unique<Elements::SPovYilData>(doc.NewElementID());
    pStat->nModelCode = 3;
    pStat->bHumidity = 1;
    pStat->bWifi = 1;
    const uint32_t dwStat = pStat->dwID;
    doc.AddElement(std::move(pStat));

    // With no help site configured, one message box is shown and no dialog opens.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ShowPageHelp(nullptr, dwStat, kHelpStatus);
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, u"The address of the help pages is not configured.");
    EXPECT_TRUE(plat::script::ModalDialogs().isEmpty());

    // Once a site is configured, the dialog title comes from the topic, and the single recorded
    // navigation joins the site, a folder built from the element's data and the topic's page. The
    // value is cleared right after the call so later tests see no site.
    plat::WriteProfileString(u"Services", u"HelpSiteUrl", QStringLiteral("http://127.0.0.1:9/help"));
    plat::script::PushModalResult(plat::IDCANCEL);
    ShowPageHelp(nullptr, dwStat, kHelpVacation);
    plat::WriteProfileString(u"Services", u"HelpSiteUrl", QString());
    ASSERT_EQ(plat::script::ModalDialogs().size(), 1);
    EXPECT_EQ(plat::script::ModalDialogs()[0].strTitle, u"Vacation Help");
    ASSERT_EQ(plat::script::BrowserNavigations().size(), 1);
    EXPECT_EQ(plat::script::BrowserNavigations()[0].strUrl, u"http://127.0.0.1:9/help/YIL32H-WIFI/vacation.htm");
}
