// The update check without its dialog: the version rule, the feed's reading
// and the worker against loopback feeds.
#include "dialogs/UpdateCheck.h"

#include "comm/CJovInternetSession.h"
#include "common/Pump.h"
#include "platform/CJovSettings.h"
#include "platform/Message.h"
#include "platform/MessageTarget.h"
#include "sim/HttpSimServer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <thread>

using namespace plat;
using sim::HttpSimRequest;
using sim::HttpSimResponse;
using sim::HttpSimServer;

namespace {

TEST(UpdateVersionRule, Table)
{
    // Versions compare as three numbers, major first. A remote with fewer than three numbers or a
    // leading letter never counts as newer, and neither does a major of 0 on either side. Text
    // after the third number is ignored, and an oversized number counts as the largest value.
    const struct
    {
        const char* installed;
        const char* remote;
        bool bUpdate;
    } cases[] = {
        {"5.2.7", "5.2.10", true},  // numbers, not texts
        {"5.3.0", "5.2.99", false},
        {"5.2.7.3", "5.2.7", false}, // a fourth number is never compared
        {"5.2.7", "5.2.7.9", false},
        {"5.2.7", "5.2", false},     // three numbers or nothing
        {"5.2.7", "", false},
        {"5.2.7", "6.0.0", true},
        {"5.2.7", "5.3.0", true},
        {"5.2.7", "4.9.9", false},
        {"5.2.7", " 5. 2. 8", true}, // blanks before a number are skipped
        {"5.2.7", "5 .2.8", false},  // but not before a dot
        {"5.2.7", "0.9.9", false},   // remote major 0: unknown
        {"0.1.0", "5.2.8", false},   // installed major 0: unknown
        {"5.2.7", "5.2.8-beta", true},
        {"5.2.7", "99999999999.0.0", true}, // saturates instead of wrapping
        {"5.2.7", "v5.2.8", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNewerProgramVersion(QString::fromLatin1(c.installed), QString::fromLatin1(c.remote)), c.bUpdate)
            << c.installed << " / " << c.remote;
}

TEST(UpdateFeed, Table)
{
    // Each case gives the feed bytes, whether an error is expected, and the fields expected when
    // there is none.
    const struct
    {
        const char* what;
        QByteArray feed;
        bool bError;
        QString version, download, message;
        // With no announcement element, the count stays 0 and the URL stays empty.
        int nCount;
        QString url;
    } cases[] = {
        {"full feed",
         "<?xml version=\"1.0\"?>\n<Vexamo>\n <QuilloVersion> 5.2.10 </QuilloVersion>\n"
         " <QuilloURL> https://dl.example.test/setup </QuilloURL>\n <UpgradeMessage>\n  New: faster polling.\n"
         " </UpgradeMessage>\n <Announcement><Count> 7 </Count><URL>https://news.example.test/7</URL></Announcement>\n"
         "</Vexamo>\n",
         false, "5.2.10", "https://dl.example.test/setup", "New: faster polling.", 7, "https://news.example.test/7"},
        {"only a version", "<Vexamo><QuilloVersion>5.2.7</QuilloVersion></Vexamo>", false, "5.2.7", "", "", 0, ""},
        {"empty root", "<Vexamo/>", false, "", "", "", 0, ""},
        {"UTF-8 message", "<Vexamo><UpgradeMessage>Caf\xC3\xA9 \xE2\x82\xAC</UpgradeMessage></Vexamo>", false, "", "",
         QStringLiteral("Caf\u00E9 \u20AC"), 0, ""},
        {"8-bit message", "<Vexamo><UpgradeMessage>Caf\xE9 \x80</UpgradeMessage></Vexamo>", false, "", "",
         QStringLiteral("Caf\u00E9 \u20AC"), 0, ""},
        {"other root", "<Feed><QuilloVersion>9.9.9</QuilloVersion></Feed>", true, "", "", "", 0, ""},
        {"root not at the top", "<a><Vexamo><QuilloVersion>9.9.9</QuilloVersion></Vexamo></a>", true, "", "", "", 0, ""},
        {"not XML", "Service unavailable", true, "", "", "", 0, ""},
        {"cut short", "<Vexamo><QuilloVersion>9.9.9</QuilloVersion><UpgradeMessage>abc", true, "", "", "", 0, ""},
        {"empty", "", true, "", "", "", 0, ""},
        {"too deep", "<Vexamo>" + QByteArray("<a>").repeated(5000), true, "", "", "", 0, ""},
    };
    // Values come back trimmed of blanks and line breaks. The root element must have the expected
    // name and be at the top. A message that is not valid UTF-8 is read as 8-bit text, where 0xE9
    // gives é and 0x80 gives €, as Windows-1252 does. Nesting 5000 deep is an error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SUpdateCheckResult r;
        ParseUpdateFeed(c.feed, r);
        EXPECT_EQ(!r.strError.isEmpty(), c.bError) << r.strError.toStdString();
        // When an error is expected, only its presence is checked; the fields are not compared.
        if (c.bError)
            continue;
        EXPECT_EQ(r.strRemoteVersion, c.version);
        EXPECT_EQ(r.strDownloadUrl, c.download);
        EXPECT_EQ(r.strUpgradeMessage, c.message);
        EXPECT_EQ(r.nAnnounceCount, c.nCount);
        EXPECT_EQ(r.strAnnounceUrl, c.url);
    }
}

// Receiver keeps each update result posted to it and passes any other message to the base class.
// TakePayload unpacks the result carried in wParam.
class Receiver : public MessageTarget
{
public:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != WMU_UPDATE_RESULT)
            return MessageTarget::WindowProc(msg, wParam, lParam);
        results.push_back(*TakePayload<SUpdateCheckResult>(wParam));
        return 0;
    }
    std::vector<SUpdateCheckResult> results;
};

// Runs the worker on its own thread, as the dialog does, and waits for its post.
SUpdateCheckResult RunWorker(const QString& url, std::shared_ptr<std::atomic<bool>> pAbort = nullptr)
{
    Receiver receiver;
    SUpdateCheckThreadBlock block;
    block.hWnd = receiver.GetSafeHwnd();
    block.strFeedUrl = url;
    // Without a caller's flag, a fresh one set to false is made, so this worker is never aborted.
    block.pAbort = pAbort ? pAbort : std::make_shared<std::atomic<bool>>(false);
    // The block is captured by value, so the thread holds its own copy of the URL, the window
    // handle and the shared flag.
    std::thread worker([block] { UpdateCheckThreadProc(block); });
    // The result is posted to the receiver's window and arrives only through the message loop, so
    // the loop is pumped until it shows up.
    EXPECT_TRUE(test::PumpUntil([&] { return !receiver.results.empty(); }));
    worker.join();
    // A short extra pump would catch a second post; exactly one result is expected.
    test::PumpFor(20);
    EXPECT_EQ(receiver.results.size(), 1u);
    // If nothing arrived, a default result is returned, so the caller's checks fail on empty
    // fields instead of reading past the vector.
    return receiver.results.empty() ? SUpdateCheckResult() : receiver.results.front();
}

TEST(UpdateCheckWorker, AgainstLoopbackFeeds)
{
    const std::string kFeed = "<Vexamo><QuilloVersion>5.2.10</QuilloVersion><Announcement><Count>3</Count>"
                              "<URL>http://127.0.0.1/a</URL></Announcement></Vexamo>";
    // Routes: the feed, one redirect to it, a redirect to itself, a 70000-byte body, and 404 for
    // anything else.
    HttpSimServer server([&](const HttpSimRequest& r) {
        if (r.Path() == "/feed.xml")
            return HttpSimResponse::Text(200, kFeed, "text/xml");
        if (r.Path() == "/moved") {
            HttpSimResponse m = HttpSimResponse::Text(302, "");
            m.headers.emplace_back("Location", "/feed.xml");
            return m;
        }
        if (r.Path() == "/loop") {
            HttpSimResponse m = HttpSimResponse::Text(302, "");
            m.headers.emplace_back("Location", "/loop");
            return m;
        }
        if (r.Path() == "/big")
            return HttpSimResponse::Text(200, "<Vexamo><UpgradeMessage>" + std::string(70000, 'x') +
                                                  "</UpgradeMessage></Vexamo>");
        return HttpSimResponse::Text(404, "missing");
    });
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());

    for (const QString& path : {QStringLiteral("/feed.xml"), QStringLiteral("/moved")}) {
        // Fetching directly and through one redirect give the same result, and the raw bytes are
        // kept unchanged.
        const SUpdateCheckResult r = RunWorker(base + path);
        EXPECT_EQ(r.strError, QString()) << path.toStdString();
        EXPECT_EQ(r.strRemoteVersion, QStringLiteral("5.2.10"));
        EXPECT_EQ(r.nAnnounceCount, 3);
        EXPECT_EQ(r.strRawFeed, QByteArray::fromStdString(kFeed));
    }
    // The first request must carry the expected User-Agent header.
    EXPECT_EQ(server.Requests().at(0).Header("User-Agent"), "Zantrel-IP");

    const SUpdateCheckResult missing = RunWorker(base + QStringLiteral("/nothing.xml"));
    // A 404 is reported as a missing file, with the full URL quoted.
    EXPECT_EQ(missing.strError, "Could not find file \"" + base + "/nothing.xml\" on remote server.");

    // Read to its end up to 64 KiB: a longer feed is cut there and does not parse.
    const SUpdateCheckResult big = RunWorker(base + QStringLiteral("/big"));
    // The body stops at kMaxUpdateFeedBytes, losing the closing tags, so parsing reports an error.
    EXPECT_EQ(big.strRawFeed.size(), kMaxUpdateFeedBytes);
    EXPECT_FALSE(big.strError.isEmpty());
    EXPECT_TRUE(big.strRemoteVersion.isEmpty());

    // A feed that sends the check round in a circle is left after a few turns.
    server.ClearRequests();
    const SUpdateCheckResult loop = RunWorker(base + QStringLiteral("/loop"));
    EXPECT_FALSE(loop.strError.isEmpty());
    EXPECT_TRUE(loop.strRemoteVersion.isEmpty());
    // At most six requests: the first one and a bounded number of redirects.
    EXPECT_LE(server.Requests().size(), 6u);

    sim::RefusedPort refused;
    const SUpdateCheckResult unreachable = RunWorker(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(refused.Port()));
    // A refused connection is reported with code 12029 and its text.
    EXPECT_EQ(unreachable.strError, QStringLiteral("Error 12029 : A connection with the server could not be established."));

    for (const QString& bad : {QStringLiteral("ftp://127.0.0.1/feed.xml"), QStringLiteral("not an address"),
                               QStringLiteral("file:///etc/passwd")}) {
        const SUpdateCheckResult r = RunWorker(bad);
        // Schemes other than http, and text that is not a URL, are refused with the URL quoted and
        // a trailing blank.
        EXPECT_EQ(r.strError, "Parsing error on URL \"" + bad + "\" ");
    }
}

// A feed that trickles in a byte at a time never stalls; the document
// deadline ends it, and the check fails as a timed-out request.
TEST(UpdateCheckWorker, ATricklingFeedEndsAtTheDeadline)
{
    // The deadline is 1000 ms. About fifty bytes sent 300 ms apart would take some 15 seconds, so
    // the deadline ends the fetch first.
    settings::DocumentDeadline.Write(1000);
    HttpSimServer server([](const HttpSimRequest&) {
        HttpSimResponse r = HttpSimResponse::Text(200, "<Vexamo><QuilloVersion>5.2.10</QuilloVersion></Vexamo>",
                                                  "text/xml");
        r.nPieceSize = 1;
        r.nPieceDelayMs = 300;
        return r;
    });
    const SUpdateCheckResult r = RunWorker(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(server.Port()));
    EXPECT_EQ(r.strError, QStringLiteral("Error 12002 : The operation timed out."));
    EXPECT_TRUE(r.strRemoteVersion.isEmpty());
    // The setting is removed so that later tests use the default deadline.
    settings::DocumentDeadline.Remove();
}

// The owner can make a worker that waits on a silent server give up at once.
TEST(UpdateCheckWorker, GivesUpWhenAborted)
{
    // In stall mode the server takes the request and never answers.
    HttpSimServer server([](const HttpSimRequest&) {
        HttpSimResponse r;
        r.mode = HttpSimResponse::Mode::Stall;
        return r;
    });
    // A worker left to itself waits far beyond the bound below.
    const test::ScopedSeam stall(CJovInternetSession::s_nStallSeconds, test::kUncutWaitMs / 1000);
    // The stall seam and the deadline both allow kUncutWaitMs. Only the abort flag can end the
    // wait within kCutBoundMs.
    settings::DocumentDeadline.Write(test::kUncutWaitMs);
    auto pAbort = std::make_shared<std::atomic<bool>>(false);
    // The flag is set only after the server has seen the request, so the abort lands while the
    // worker is waiting, not before it connects.
    std::thread stopper([&] {
        server.WaitForRequests(1);
        pAbort->store(true);
    });
    QElapsedTimer timer;
    timer.start();
    const SUpdateCheckResult r = RunWorker(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(server.Port()), pAbort);
    stopper.join();
    EXPECT_LT(timer.elapsed(), test::kCutBoundMs) << "the stalled server was waited out";
    // An abort is reported as code 12017, cancelled.
    EXPECT_EQ(r.strError, QStringLiteral("Error 12017 : The operation was cancelled."));
}

} // namespace
