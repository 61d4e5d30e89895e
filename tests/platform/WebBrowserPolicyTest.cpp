// What the embedded browser lets its pages do, decided before the engine
// acts: the navigation requests as the engine would make them.
#include <gtest/gtest.h>

#include <QUrl>

#include "common/QtPrinters.h"
#include "platform/CWebBrowser.h"
#include "platform/OpenUrl.h"

using plat::CWebBrowser;

namespace {

struct Request
{
    const char* pszUrl;
    bool bByPage;      // a link, a form or a script of the page
    bool bRedirect;    // the server's redirect
    bool bMainFrame;
    bool bAllowed;
};

QStringList Decide(CWebBrowser& browser, std::initializer_list<Request> requests)
{
    for (const Request& r : requests)
        EXPECT_EQ(browser.OnNavigationRequest(QUrl(QString::fromLatin1(r.pszUrl)), r.bByPage, r.bRedirect, r.bMainFrame),
                  r.bAllowed)
            << r.pszUrl;
    return plat::script::OpenedUrls();
}

} // namespace

TEST(WebBrowserPolicy, WindowShowsOnlyItsFirstPage)
{
    CWebBrowser browser(CWebBrowser::Policy::FirstPageOnly);
    browser.Navigate(QStringLiteral("http://help.example/status.htm"));
    // The page asked for and the server's redirect of it stay; frames inside
    // the page load unless they are local files.
    Decide(browser, {{"http://help.example/status.htm", false, false, true, true},
                  {"https://help.example/v2/status.htm", true, true, true, true},
                  {"https://cdn.example/frame.htm", true, false, false, true},
                  {"data:text/html,x", true, false, false, true},
                  {"file:///etc/passwd", true, false, false, false}});
    browser.OnLoadFinished(true);
    // Everything the page starts afterwards goes to the desktop, http and https only.
    const QStringList opened = Decide(browser, {{"http://help.example/more.htm", true, false, true, false},
                                             {"https://help.example/moved.htm", true, true, true, false},
                                             {"mailto:support@help.example", true, false, true, false},
                                             {"file:///etc/passwd", true, false, true, false}});
    EXPECT_EQ(opened, (QStringList{"http://help.example/more.htm", "https://help.example/moved.htm"}));
    // A reload of the shown page stays.
    Decide(browser, {{"https://help.example/v2/status.htm", false, false, true, true}});
}

TEST(WebBrowserPolicy, BrowserKeepsWebPagesAndRefusesTheRest)
{
    CWebBrowser browser(CWebBrowser::Policy::Browse);
    browser.Navigate(QStringLiteral("http://camera.example/"));
    Decide(browser, {{"http://camera.example/", false, false, true, true},
                  {"http://camera.example/live", true, false, true, true},
                  {"https://login.example/", true, true, true, true},
                  {"file:///etc/passwd", true, false, true, false},
                  {"ftp://camera.example/x", true, false, true, false},
                  {"file:///tmp/frame.htm", true, false, false, false}});
    EXPECT_TRUE(plat::script::OpenedUrls().isEmpty());
    // Addresses the program asks for: only web pages show, others show a note.
    browser.Navigate(QStringLiteral("file:///etc/passwd"));
    EXPECT_TRUE(browser.IsNoteShown());
    EXPECT_TRUE(browser.GetNoteText().endsWith(u"file:///etc/passwd"));
    browser.Navigate(QStringLiteral("  "));
    EXPECT_FALSE(browser.IsNoteShown());
    EXPECT_EQ(browser.GetView(), nullptr); // scripted: the engine never started
}
