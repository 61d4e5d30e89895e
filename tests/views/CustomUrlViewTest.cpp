// The custom web page view against a loopback web server, with the real
// browser engine: pages load and their links stay in the view, windows a page
// opens go to the desktop's browser, and nothing but http and https is loaded.
#include <gtest/gtest.h>

#include <QWebEngineView>
#include <memory>
#include <string>

#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "common/WebEngineSanitizer.h"
#include "model/CJovDoc.h"
#include "model/SCustomUrlData.h"
#include "platform/CWebBrowser.h"
#include "platform/OpenUrl.h"
#include "platform/UiScript.h"
#include "sim/HttpSimServer.h"
#include "views/CRightViewCustomUrl.h"

namespace {

// Builds a page whose title and heading are both strTitle, with strBody after the heading, so
// tests can tell pages apart by their title.
std::string Page(const std::string& strTitle, const std::string& strBody = std::string())
{
    return "<html><head><title>" + strTitle + "</title></head><body><h1>" + strTitle + "</h1>" + strBody + "</body></html>";
}

class CustomUrlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::script::UseWebEngine(true);
        // Requests for /camera and /next get their own pages. Any other path, including /other and
        // /popup, gets the page titled "Other".
        m_server.SetHandler([](const sim::HttpSimRequest& request) {
            const std::string strPath = request.Path();
            if (strPath == "/camera")
                return sim::HttpSimResponse::Text(200, Page("Camera", "<a id='next' href='/next'>next</a>"));
            if (strPath == "/next")
                return sim::HttpSimResponse::Text(200, Page("Next"));
            return sim::HttpSimResponse::Text(200, Page("Other"));
        });
        // Two page records are added, so switching between them and back can be tested.
        m_dwCamera = Add(Url("/camera"));
        m_dwOther = Add(Url("/other"));
        // The view is given a size and shown, so the web engine renders and loads into it.
        m_view.resize(640, 480);
        m_view.show();
    }

    QString Url(const char* pszPath) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.Port()).arg(pszPath); }

    // Adds a custom page record with a fresh element ID to the document and returns that ID. The
    // URL is stored as given, whether empty or any scheme.
    uint32_t Add(const QString& strUrl)
    {
        auto pUrl = std::make_unique<Elements::SCustomUrlData>(m_doc.NewElementID());
        pUrl->strName = QStringLiteral("Page");
        pUrl->strUrl = strUrl;
        const uint32_t dwID = pUrl->dwID;
        m_doc.AddElement(std::move(pUrl));
        return dwID;
    }

    // The frame's show handler, as it drives a view.
    void Show(uint32_t dwID)
    {
        // Refresh is stopped before the view is cleared and retargeted, then started again only
        // after UpdateView has loaded the new record.
        m_view.StopRefresh();
        m_view.ClearView();
        m_view.ClearView();
        m_view.dwID = dwID;
        m_view.UpdateView(true);
        m_view.StartRefresh();
    }

    QString Title() const
    {
        plat::CWebBrowser* pBrowser = m_view.GetBrowser();
        // An empty title comes back while no browser or web view exists yet, so WaitForTitle
        // simply keeps pumping.
        return pBrowser && pBrowser->GetView() ? pBrowser->GetView()->title() : QString();
    }
    bool WaitForTitle(const QString& strTitle) const
    {
        return test::PumpUntil([&] { return Title() == strTitle; });
    }
    void RunScript(const QString& strScript)
    {
        // Runs the script inside the loaded page, as the page's own code would. No result is
        // awaited.
        m_view.GetBrowser()->GetView()->page()->runJavaScript(strScript);
    }
    bool WasRefused(const QString& strUrl) const
    {
        // Scans the navigations the UI script recorded for this exact URL with a Refused outcome.
        for (const auto& nav : plat::script::BrowserNavigations())
            if (nav.strUrl == strUrl && nav.outcome == plat::script::BrowserNavigation::Refused)
                return true;
        return false;
    }

    sim::HttpSimServer m_server;
    CJovDoc m_doc;
    CRightViewCustomUrl m_view;
    uint32_t m_dwCamera = 0;
    uint32_t m_dwOther = 0;
};

} // namespace

TEST_F(CustomUrlViewTest, PagesLoadAndTheirLinksStayInTheView)
{
    // The browser does not exist before the first Show.
    EXPECT_EQ(m_view.GetBrowser(), nullptr); // made when first shown
    Show(m_dwCamera);
    ASSERT_NE(m_view.GetBrowser(), nullptr);
    // The browser is also reachable as the view's IDC_BROWSER dialog item.
    EXPECT_EQ(m_view.GetDlgItem(CRightViewCustomUrl::IDC_BROWSER), m_view.GetBrowser());
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Camera")));

    // A link of the page: the next page shows here.
    RunScript(QStringLiteral("document.getElementById('next').click();"));
    EXPECT_TRUE(WaitForTitle(QStringLiteral("Next")));
    // A link followed inside the page must not also be handed to the desktop.
    EXPECT_TRUE(plat::script::OpenedUrls().isEmpty());

    // Another custom web page replaces it; the same one again loads it anew.
    Show(m_dwOther);
    EXPECT_TRUE(WaitForTitle(QStringLiteral("Other")));
    // Showing /camera again after /other must reload it, giving the title "Camera" again.
    Show(m_dwCamera);
    EXPECT_TRUE(WaitForTitle(QStringLiteral("Camera")));
}

TEST_F(CustomUrlViewTest, NewWindowsGoToTheDesktopAndLocalFilesAreNeverLoaded)
{
    Show(m_dwCamera);
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Camera")));

    // A window opened by the page goes to the desktop's browser. The popup URL, answered with
    // "Other" by the server, is recorded as opened.
    RunScript(QStringLiteral("window.open('%1');").arg(Url("/popup")));
    EXPECT_TRUE(test::PumpUntil([] { return !plat::script::OpenedUrls().isEmpty(); }));
    EXPECT_EQ(plat::script::OpenedUrls(), QStringList{Url("/popup")});

    // The page sends the view to a local file: it is not loaded, the page stays.
    RunScript(QStringLiteral("window.location.href = 'file:///etc/hostname';"));
    // A fixed pump gives a wrongly allowed file load time to happen before the title and the shown
    // URL's scheme are checked.
    test::PumpFor(500);
    EXPECT_EQ(Title(), u"Camera");
    EXPECT_EQ(m_view.GetBrowser()->GetShownUrl().scheme(), u"http");
    for (const auto& nav : plat::script::BrowserNavigations())
        EXPECT_FALSE(nav.strUrl.startsWith(u"file:") && nav.outcome == plat::script::BrowserNavigation::Shown);
}

TEST_F(CustomUrlViewTest, OnlyWebAddressesAreShown)
{
    // bNote is whether the browser shows a note naming the URL instead of a page. Non-web schemes
    // get one; an empty URL shows a blank page without one.
    struct Case { QString strUrl; bool bNote; };
    const Case cases[] = {
        {QStringLiteral("file:///etc/hostname"), true},
        {QStringLiteral("ftp://127.0.0.1/readme"), true},
        {QStringLiteral("javascript:alert(1)"), true},
        {QString(), false}, // an empty page
    };
    // The camera page is loaded first, so each case also proves it replaces a page that is already
    // shown.
    Show(m_dwCamera);
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Camera")));
    for (const Case& c : cases) {
        const uint32_t dwID = Add(c.strUrl);
        Show(dwID);
        plat::CWebBrowser* pBrowser = m_view.GetBrowser();
        EXPECT_EQ(pBrowser->IsNoteShown(), c.bNote) << c.strUrl.toStdString();
        if (c.bNote) {
            EXPECT_TRUE(pBrowser->GetNoteText().contains(c.strUrl)) << pBrowser->GetNoteText().toStdString();
        }
        // In every case, no URL is left shown, neither the refused one nor the earlier camera
        // page.
        EXPECT_TRUE(pBrowser->GetShownUrl().isEmpty());
    }
    EXPECT_TRUE(WasRefused(QStringLiteral("file:///etc/hostname")));
}
