// The cloud import: the request against a loopback server, and what each kind
// of answer does to the project.
#include <gtest/gtest.h>

#include <QFile>
#include <arpa/inet.h>
#include <functional>

#include "common/MessageTexts.h"
#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "common/TraceCapture.h"
#include "ipstat/CImportPovYil.h"
#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/ElementTypes.h"
#include "model/SLocationData.h"
#include "model/SPovYilData.h"
#include "platform/CJovSettings.h"
#include "platform/MessageBox.h"
#include "platform/MessageTarget.h"
#include "platform/UiScript.h"
#include "sim/HttpSimServer.h"

using sim::HttpSimRequest;
using sim::HttpSimResponse;
using sim::HttpSimServer;

namespace {

// The text of a refused login; an answer that is not XML and a login refused by the web server
// both produce it, and other failures do not.
const QString kLoginRefused = QStringLiteral("No devices found.  Please verify the username and password.");
const QString kUnableToConnect = QStringLiteral("Unable to connect to server");

// A file that cannot be opened gives the marker text "<missing fixture>" as the body instead of an
// empty one.
QByteArray Fixture(const QString& strName)
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA_DIR "/cloud/") + strName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing fixture>");
}

// The tree as far as the import uses it.
struct TreeHost : CJovDocHost
{
    // Each call is recorded in order so NewThermostatsAreSortedAndTheirLocationExpanded can
    // compare the calls with the ids in the document.
    std::vector<uint32_t> expanded;
    std::vector<uint32_t> sorted;
    void ExpandItemByID(uint32_t dwID) override { expanded.push_back(dwID); }
    void SortChildren(uint32_t dwID) override { sorted.push_back(dwID); }
};

struct ReplyWindow : plat::MessageTarget
{
    std::vector<plat::WPARAM> replies;
    // Records the WPARAM of each completion; Transfer passes the latest one to IsCurrentReply,
    // which tells a current completion from one left by an earlier transfer.
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        if (msg == WMU_CLOUD_REFRESH_DONE) {
            replies.push_back(wParam);
            // A completion is taken here and never reaches the base handling.
            return 0;
        }
        return MessageTarget::WindowProc(msg, wParam, lParam);
    }
};

class ImportTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The document is made current before its host is set, and TearDown clears it again so no
        // later test uses this fixture's doc.
        CJovDoc::SetDoc(&doc);
        doc.SetHost(&host);
        g_bWorkOffline = true;
        // Every request gets whatever response holds when it arrives, so a test sets response
        // before it starts a transfer.
        server.SetHandler([this](const HttpSimRequest&) { return response; });
        SetCloudHost(QStringLiteral("http://127.0.0.1:%1/").arg(server.Port()));
    }

    void TearDown() override
    {
        // The cloud host is written back empty so the next test starts with none configured.
        SetCloudHost(QString());
        g_bWorkOffline = false;
        CJovDoc::SetDoc(nullptr);
    }

    static void SetCloudHost(const QString& strValue)
    {
        // This ASSERT returns only from this helper, not from the calling test, which carries on
        // after a failed write.
        ASSERT_TRUE(settings::CloudHost.Write(strValue));
    }

    // Status 200, an XML content type, and the fixture as the body.
    void Serve(const QByteArray& body) { response = HttpSimResponse::Text(200, body.toStdString(), "text/xml"); }

    uint32_t AddLocation(const QString& strName, const QString& strUser = {}, const QString& strPassword = {})
    {
        auto p = std::make_unique<Elements::SLocationData>(doc.NewElementID());
        const uint32_t dwID = p->dwID;
        p->strName = strName;
        p->strUser = strUser;
        p->strPassword = strPassword;
        EXPECT_TRUE(doc.AddElement(std::move(p)));
        return dwID;
    }

    // sin_port is stored as given, without htons, and Snapshot prints it the same way, so 10001
    // put in shows as 10001; inet_addr gives network order, which inet_ntop turns back into dotted
    // text.
    uint32_t AddStat(uint32_t dwLocation, const QString& strName, const QString& strMac, const char* pszAddress,
                     uint16_t nPort)
    {
        auto p = std::make_unique<Elements::SPovYilData>(doc.NewElementID());
        const uint32_t dwID = p->dwID;
        p->dwParentID = dwLocation;
        p->strName = strName;
        p->strMac = strMac;
        p->addr.sin_family = AF_INET;
        p->addr.sin_addr.s_addr = inet_addr(pszAddress);
        p->addr.sin_port = nPort;
        p->wHttpPort = 80;
        EXPECT_TRUE(doc.AddElement(std::move(p)));
        return dwID;
    }

    // Runs the request and waits for its completion message; false when none came.
    bool Transfer()
    {
        // The count is taken before the start, so a completion left over from an earlier transfer
        // does not pass for this one.
        const size_t nBefore = window.replies.size();
        if (!job.queryWebserver(window.GetSafeHwnd()))
            return false;
        if (!test::PumpUntil([&] { return window.replies.size() > nBefore; }))
            return false;
        // Arriving is not enough: the completion must carry the job's current reply id.
        return job.IsCurrentReply(window.replies.back());
    }

    // The project as text: each location, then each thermostat under its location.
    QStringList Snapshot() const
    {
        // Locations come first, then thermostats, each in the order GetElementsByType gives, and
        // the expected lists follow that order.
        QStringList lines;
        std::vector<uint32_t> ids;
        doc.GetElementsByType(ET_LOCATION, ids);
        for (uint32_t dwID : ids) {
            const auto* l = doc.GetLocationData(dwID);
            lines << QStringLiteral("L %1 [%2/%3]").arg(l->strName, l->strUser, l->strPassword);
        }
        doc.GetElementsByType(ET_POVYIL, ids);
        for (uint32_t dwID : ids) {
            const auto* t = doc.GetPovYilData(dwID);
            char szAddress[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &t->addr.sin_addr, szAddress, sizeof szAddress);
            lines << QStringLiteral("T %1/%2 %3 %4:%5 http %6 [%7/%8]")
                         .arg(doc.GetElementName(t->dwParentID), t->strName, t->strMac, QString::fromLatin1(szAddress))
                         .arg(t->addr.sin_port)
                         .arg(t->wHttpPort)
                         .arg(t->strUser, t->strPassword);
        }
        return lines;
    }

    // Members are destroyed in reverse order: job goes first, while the window it posts to and the
    // server still exist, and doc goes last.
    CJovDoc doc;
    TreeHost host;
    // Captures trace output; tests search it for skipped routes and for credentials that must not
    // appear.
    test::TraceCapture log;
    HttpSimServer server;
    HttpSimResponse response;
    ReplyWindow window;
    CImportPovYil job;
};

// One answer applied to a prepared project.
struct ReplyCase
{
    const char* pszName;
    const char* pszFixture;
    // Copied to job.m_bRefreshOnly; in RefreshOnlyCreatesTheLocationOnly the answer adds the
    // location Annex and no thermostat.
    bool bRefreshOnly;
    bool bUseWan;
    // Elements present before the answer; the location "Plant" gets id 1.
    std::function<void(ImportTest&)> prepare;
    // The value ProcessReply must return.
    bool bResult;
    QString strMessage; // the one message box shown, or none
    // Snapshot of the project after the answer.
    QStringList project;
    // The modified flag after the answer; the test clears it first, after prepare.
    bool bModified;
};

// Gives gtest the case's name to print in its output instead of a dump of the struct's bytes.
void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.pszName;
}

class ImportReplyTest : public ImportTest, public ::testing::WithParamInterface<ReplyCase>
{
};

const ReplyCase kReplyCases[] = {
    {"RoutesWithoutLocationShareOneDefault", "default-location.xml", false, true, nullptr, true, {},
     {"L Default [me@example.com/s3cret]",
      "T Default/Lobby 00:1A:2B:00:00:01 203.0.113.10:10001 http 80 [me@example.com/s3cret]",
      "T Default/Hall & <b>Stairs</b> 00:1A:2B:00:00:02 203.0.113.10:10002 http 8080 [me@example.com/s3cret]"},
     true},
    {"MacMatchRefreshesAddressAndPort", "mac-refresh.xml", false, true,
     [](ImportTest& t) {
         const uint32_t dwPlant = t.AddLocation("Plant", "me@example.com", "s3cret");
         t.AddStat(dwPlant, "Boiler Room", "00:1A:2B:00:00:07", "10.0.0.5", 10001);
     },
     true, {},
     {"L Plant [me@example.com/s3cret]", "T Plant/Boiler Room 00:1A:2B:00:00:07 198.51.100.7:10007 http 80 [/]"},
     true},
    {"AddressAndPortMatchChangesNothing", "address-match.xml", false, true,
     [](ImportTest& t) {
         const uint32_t dwPlant = t.AddLocation("Plant", "me@example.com", "s3cret");
         // The address and port are already the ones the answer gives, so nothing changes and the
         // document stays unmodified.
         t.AddStat(dwPlant, "Boiler Room", "00:1A:2B:00:00:07", "203.0.113.7", 10001);
     },
     true, {},
     {"L Plant [me@example.com/s3cret]", "T Plant/Boiler Room 00:1A:2B:00:00:07 203.0.113.7:10001 http 80 [/]"},
     false},
    {"RefreshOnlyCreatesTheLocationOnly", "new-location.xml", true, true,
     [](ImportTest& t) { t.AddLocation("Plant", "me@example.com", "s3cret"); }, true, {},
     {"L Plant [me@example.com/s3cret]", "L Annex [me@example.com/s3cret]"}, true},
    {"LanAddressesCreateAndMatch", "default-location.xml", false, false,
     [](ImportTest& t) {
         // A location with no credentials; new thermostats still go to a Default location that
         // carries the job's credentials.
         const uint32_t dwPlant = t.AddLocation("Plant");
         t.AddStat(dwPlant, "Known", "00:1A:2B:00:00:99", "192.168.1.22", 10002);
     },
     true, {},
     {"L Plant [/]", "L Default [me@example.com/s3cret]",
      "T Plant/Known 00:1A:2B:00:00:99 192.168.1.22:10002 http 80 [/]",
      "T Default/Lobby 00:1A:2B:00:00:01 192.168.1.21:10001 http 80 [me@example.com/s3cret]"},
     true},
    {"IncompleteAndUnreadableRoutesAreSkipped", "bad-routes.xml", false, true, nullptr, true,
     QStringLiteral("4 thermostats listed by the cloud service could not be read and were skipped."),
     {"L Default [me@example.com/s3cret]",
      "T Default/Good One 00:1A:2B:00:00:46 203.0.113.46:10001 http 80 [me@example.com/s3cret]"},
     true},
    {"EachUnreadableRouteIsCounted", "unreadable-routes.xml", false, true, nullptr, true,
     QStringLiteral("5 thermostats listed by the cloud service could not be read and were skipped."), {}, false},
    {"OneUnreadableRoute", "one-unreadable-route.xml", false, true, nullptr, true,
     QStringLiteral("1 thermostat listed by the cloud service could not be read and was skipped."),
     {"L Default [me@example.com/s3cret]",
      "T Default/Lobby 00:1A:2B:00:00:61 203.0.113.61:10001 http 80 [me@example.com/s3cret]"},
     true},
    {"DuplicateMacCreatesOneThermostat", "duplicate-mac.xml", false, true,
     [](ImportTest& t) { t.AddLocation("Plant", "me@example.com", "s3cret"); }, true, {},
     {"L Plant [me@example.com/s3cret]",
      "T Plant/First 00:1A:2B:00:00:51 203.0.113.51:10001 http 80 [me@example.com/s3cret]"},
     true},
    {"CredentialsGoOnTheFoundLocation", "duplicate-mac.xml", true, true,
     [](ImportTest& t) { t.AddLocation("PLANT", "old@example.com", "old"); }, true, {},
     {"L PLANT [me@example.com/s3cret]"}, true},
    {"NotXmlIsARefusedLogin", "not-xml.xml", false, true, nullptr, false, kLoginRefused, {}, false},
    {"NoRoutes", "no-routes.xml", false, true, nullptr, false, QStringLiteral("No devices found on server."), {},
     false},
};

} // namespace

TEST_P(ImportReplyTest, AppliesTheAnswer)
{
    const ReplyCase& c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    // Cleared after prepare, so only what the answer does counts toward bModified.
    doc.SetModifiedFlag(false);
    job.m_strUser = QStringLiteral("me@example.com");
    job.m_strPassword = QStringLiteral("s3cret");
    job.m_bRefreshOnly = c.bRefreshOnly;
    job.m_bUseWan = c.bUseWan;
    Serve(Fixture(QString::fromLatin1(c.pszFixture)));

    ASSERT_TRUE(Transfer());
    // The box gets an answer only when the case expects one; a case with no message must show no
    // box at all.
    if (!c.strMessage.isEmpty())
        plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_EQ(job.ProcessReply(), c.bResult);
    EXPECT_EQ(test::MessageTexts(), c.strMessage.isEmpty() ? QStringList() : QStringList{c.strMessage});
    EXPECT_EQ(Snapshot(), c.project);
    EXPECT_EQ(doc.IsModified(), c.bModified);
}

// Test names come from pszName, so each case name must be unique and usable as a gtest name.
INSTANTIATE_TEST_SUITE_P(Cloud, ImportReplyTest, ::testing::ValuesIn(kReplyCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(ImportTest, NewThermostatsAreSortedAndTheirLocationExpanded)
{
    job.m_strUser = QStringLiteral("me@example.com");
    Serve(Fixture(QStringLiteral("default-location.xml")));
    ASSERT_TRUE(Transfer());
    EXPECT_TRUE(job.ProcessReply());
    std::vector<uint32_t> locations, stats;
    doc.GetElementsByType(ET_LOCATION, locations);
    doc.GetElementsByType(ET_POVYIL, stats);
    ASSERT_EQ(locations.size(), 1u);
    // SortChildren is called once for each new thermostat, in the same order GetElementsByType
    // lists them.
    EXPECT_EQ(host.sorted, stats);
    EXPECT_EQ(host.expanded.back(), locations[0]);
    // Every new thermostat comes with its standard pages.
    std::vector<uint32_t> pages;
    // A new thermostat comes with nine child pages.
    EXPECT_EQ(doc.GetChildren(stats[0], ~0u, pages), 9);
}

TEST_F(ImportTest, SkippedRoutesAreLogged)
{
    Serve(Fixture(QStringLiteral("bad-routes.xml")));
    ASSERT_TRUE(Transfer());
    plat::script::PushMessageBoxAnswer(plat::IDOK); // the count of unreadable routes
    EXPECT_TRUE(job.ProcessReply());
    // The log holds five lines with "skipped", while the box for this same fixture counts four
    // thermostats.
    EXPECT_EQ(log.lines.filter(QStringLiteral("skipped")).size(), 5) << log.lines.join(u'\n').toStdString();
}

TEST_F(ImportTest, RequestCarriesEncodedCredentialsAndTheUserAgent)
{
    // The path on the cloud host is kept, so the request goes to /cloud/connect.php under it.
    SetCloudHost(QStringLiteral("http://127.0.0.1:%1/cloud").arg(server.Port()));
    job.m_strUser = QStringLiteral("me+1@example.com");
    job.m_strPassword = QStringLiteral("p&ss,w rd%#");
    Serve(Fixture(QStringLiteral("no-routes.xml")));
    ASSERT_TRUE(Transfer());
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_FALSE(job.ProcessReply());

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].strMethod, "GET");
    // Both parts are percent-encoded, '+' as %2B, '@' as %40, '&' as %26, ',' as %2C, a space as
    // %20, '%' as %25 and '#' as %23, and then joined by a literal comma.
    EXPECT_EQ(requests[0].strTarget, "/cloud/connect.php?pstr=me%2B1%40example.com,p%26ss%2Cw%20rd%25%23");
    EXPECT_EQ(requests[0].Header("User-Agent"), "Corvane");
    // The credentials travel only in the query: there is no Authorization header, and no log line
    // holds the URL or the password.
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    for (const QString& strText : log.lines)
        EXPECT_FALSE(strText.contains(QStringLiteral("connect.php")) || strText.contains(QStringLiteral("p&ss")));
}

// Each failure says what happened, and none of them looks like a refused login.
TEST_F(ImportTest, FailedTransfersHaveTheirOwnMessages)
{
    job.m_strUser = QStringLiteral("me@example.com");
    job.m_strPassword = QStringLiteral("s3cret");

    // A 500 fails even with a valid body; the status is decided first.
    response = HttpSimResponse::Text(500, Fixture(QStringLiteral("default-location.xml")).toStdString());
    ASSERT_TRUE(Transfer());
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_FALSE(job.ProcessReply());

    // A port that refuses the connection gives the "Unable to connect" text.
    sim::RefusedPort refused;
    SetCloudHost(QStringLiteral("http://127.0.0.1:%1").arg(refused.Port()));
    ASSERT_TRUE(Transfer());
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_FALSE(job.ProcessReply());

    // A login refused by the web server itself.
    SetCloudHost(QStringLiteral("http://127.0.0.1:%1").arg(server.Port()));
    // The server now asks for its own Basic credentials, which the request does not send.
    server.RequireServerBasic("cloud", "cloud");
    ASSERT_TRUE(Transfer());
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_FALSE(job.ProcessReply());

    // One box for each failure, in order, and the project stays empty throughout.
    EXPECT_EQ(test::MessageTexts(), (QStringList{QStringLiteral("The cloud service could not answer (HTTP status 500)."),
                                       kUnableToConnect, kLoginRefused}));
    EXPECT_EQ(Snapshot(), QStringList());
    for (const QString& strText : log.lines)
        EXPECT_FALSE(strText.contains(QStringLiteral("s3cret")));
}

// A service that trickles its answer a byte at a time is given up once the
// document deadline has passed, and the user hears why.
TEST_F(ImportTest, ATricklingAnswerEndsAtTheDeadline)
{
    // The deadline is set low against one byte every 300 ms, so the fixture cannot arrive before
    // it.
    settings::DocumentDeadline.Write(1000);
    job.m_strUser = QStringLiteral("me@example.com");
    job.m_strPassword = QStringLiteral("s3cret");
    Serve(Fixture(QStringLiteral("default-location.xml")));
    response.nPieceSize = 1;
    response.nPieceDelayMs = 300;
    ASSERT_TRUE(job.queryWebserver(window.GetSafeHwnd()));
    ASSERT_TRUE(test::PumpUntil([&] { return !window.replies.empty(); }));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_FALSE(job.ProcessReply());
    EXPECT_EQ(test::MessageTexts(), QStringList{QStringLiteral("The cloud service did not answer in time.")});
    EXPECT_EQ(Snapshot(), QStringList());
    // Removed so later tests get the default deadline.
    settings::DocumentDeadline.Remove();
}

TEST_F(ImportTest, UnusableServiceAddressesSendNothing)
{
    struct
    {
        QString strSetting;
        QString strMessage;
    } cases[] = {
        {QString(), QStringLiteral("No cloud service is configured, so no thermostats can be imported or refreshed.")},
        {QStringLiteral("http://192.0.2.1:%1").arg(server.Port()),
         QStringLiteral("The cloud service address in the settings cannot be used: it must be an https address.")},
        {QStringLiteral("ftp://127.0.0.1/"),
         QStringLiteral("The cloud service address in the settings cannot be used: it must be an https address.")},
    };
    // Each case is refused before starting: one box, the job not running, and at the end no
    // request has reached the server.
    for (const auto& c : cases) {
        plat::script::Reset();
        SetCloudHost(c.strSetting);
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_FALSE(job.queryWebserver(window.GetSafeHwnd())) << c.strSetting.toStdString();
        EXPECT_EQ(test::MessageTexts(), QStringList{c.strMessage});
        EXPECT_FALSE(job.IsRunning());
    }
    EXPECT_EQ(server.Requests().size(), 0u);
}

TEST_F(ImportTest, OneTransferAtATimeAndCancelWaitsForIt)
{
    // The server keeps each request unanswered, so the transfer stays running.
    response.mode = HttpSimResponse::Mode::Stall;
    ASSERT_TRUE(job.queryWebserver(window.GetSafeHwnd()));
    EXPECT_TRUE(job.IsRunning());
    // A second start is refused while a transfer is running.
    EXPECT_FALSE(job.queryWebserver(window.GetSafeHwnd()));
    ASSERT_TRUE(server.WaitForRequests(1));

    // Cancel returns with the job no longer running, and no completion arrives during the 300 ms
    // of pumping that follow.
    job.Cancel();
    EXPECT_FALSE(job.IsRunning());
    test::PumpFor(300);
    EXPECT_TRUE(window.replies.empty());
    EXPECT_EQ(server.Requests().size(), 1u);

    // The job can start again; a completion of the cancelled transfer would not count.
    Serve(Fixture(QStringLiteral("no-routes.xml")));
    ASSERT_TRUE(Transfer());
    // A reply id one below the latest is not current, so a late completion of the cancelled
    // transfer would be ignored.
    EXPECT_FALSE(job.IsCurrentReply(window.replies.back() - 1));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_FALSE(job.ProcessReply());
}

TEST_F(ImportTest, JobDestroyedDuringATransferPostsNothing)
{
    response.mode = HttpSimResponse::Mode::Stall;
    {
        // The job is destroyed at the end of this block while its request is still stalled on the
        // server.
        CImportPovYil stalled;
        ASSERT_TRUE(stalled.queryWebserver(window.GetSafeHwnd()));
        ASSERT_TRUE(server.WaitForRequests(1));
    }
    test::PumpFor(300);
    // No completion reaches the window after the job is gone.
    EXPECT_TRUE(window.replies.empty());
}
