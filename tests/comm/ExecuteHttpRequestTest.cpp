/*
 * Runs ExecuteHttpRequest against a local simulated HTTP server. The fixture opens one session and
 * installs a handler that echoes the request path in an XML body. Request builds a loopback GET
 * with credentials and a one-second time-out, which each test then changes. Tests check either the
 * error text for each failing step, with nothing stale left in the response, or what the server
 * received and what came back, including split, cut, oversized, stalled and aborted answers.
 */
#include "comm/ExecuteHttpRequest.h"

#include "sim/HttpSimServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using sim::HttpSimRequest;
using sim::HttpSimResponse;
using sim::HttpSimServer;

namespace {

using Clock = std::chrono::steady_clock;

class ExecuteHttpRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_session.Open(QStringLiteral("Zantrel")), plat::S_OK);
        m_server.SetHandler([](const HttpSimRequest& r) {
            return HttpSimResponse::Text(200, "<datavalues><path>" + r.Path() + "</path></datavalues>", "text/xml");
        });
    }

    SHttpRequest Request(const QString& path = QStringLiteral("/state.xml")) const
    {
        SHttpRequest r;
        r.hSession = m_session.GetHandle();
        r.strServer = QStringLiteral("127.0.0.1");
        r.nPort = m_server.Port();
        r.strUserName = QStringLiteral("admin");
        r.strPassword = QStringLiteral("qobu");
        r.nTimeout = 1;
        r.strVerb = QStringLiteral("GET");
        r.strObjectPath = path;
        return r;
    }

    CWinHttpSession m_session;
    HttpSimServer m_server;
};

TEST_F(ExecuteHttpRequestTest, EachStepNamesItsFailure)
{
    sim::RefusedPort refused;
    struct Case
    {
        const char* name;
        std::function<void(SHttpRequest&)> change;
        QString error;
    };
    // Each change breaks one field of a request that would otherwise succeed, so the error names
    // the failing step. None of them reaches the server, as the empty request log after the loop
    // shows.
    const std::vector<Case> cases = {
        {"no session", [](SHttpRequest& r) { r.hSession = nullptr; }, QStringLiteral("HTTP session is invalid")},
        {"negative time-out", [](SHttpRequest& r) { r.nTimeout = -5; },
         QStringLiteral("Unable to set HTTP timeouts; error = 87")},
        {"empty server", [](SHttpRequest& r) { r.strServer.clear(); },
         QStringLiteral("Invalid target server specified \"\"; error = 12005")},
        {"server with a path", [](SHttpRequest& r) { r.strServer = QStringLiteral("10.0.0.1/x"); },
         QStringLiteral("Invalid target server specified \"10.0.0.1/x\"; error = 12005")},
        {"verb that breaks the request line", [](SHttpRequest& r) { r.strVerb = QStringLiteral("GET / HTTP/1.0\r\n"); },
         QStringLiteral("Unable to open connection to server; error = 87")},
        {"nobody listening", [&](SHttpRequest& r) { r.nPort = refused.Port(); },
         QStringLiteral("Failed to send request; error = 12029")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SHttpRequest request = Request();
        c.change(request);
        SHttpResponse response;
        // Preset, so the test shows a failure clears the body instead of leaving an earlier one.
        response.strBody = "stale";
        EXPECT_FALSE(ExecuteHttpRequest(request, response));
        EXPECT_EQ(response.strError, c.error);
        EXPECT_TRUE(response.strBody.isEmpty());
        EXPECT_TRUE(response.strStatus.isEmpty());
    }
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(ExecuteHttpRequestTest, AnswerCarriesStatusLineHeadersAndBody)
{
    SHttpResponse response;
    ASSERT_TRUE(ExecuteHttpRequest(Request(), response));
    EXPECT_TRUE(response.strError.isEmpty());
    EXPECT_EQ(response.nStatusCode, 200);
    EXPECT_EQ(response.strBody, "<datavalues><path>/state.xml</path></datavalues>");
    // strStatus begins with a 'Status code is N' line, then the raw status line and headers up to
    // the blank line that ends them.
    EXPECT_TRUE(response.strStatus.startsWith(QStringLiteral("Status code is 200\nHTTP/1.1 200 OK\r\n")))
        << response.strStatus.toStdString();
    EXPECT_TRUE(response.strStatus.contains(QStringLiteral("\r\nContent-Type: text/xml\r\n")));
    EXPECT_TRUE(response.strStatus.endsWith(QStringLiteral("\r\n\r\n")));

    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].strRequestLine, "GET /state.xml HTTP/1.1");
    EXPECT_EQ(requests[0].Header("Authorization"), HttpSimServer::BasicCredentials("admin", "qobu"));
    EXPECT_EQ(requests[0].Header("User-Agent"), "Zantrel");
    // A GET without a body sends no Content-Length and an empty body.
    EXPECT_FALSE(requests[0].HasHeader("Content-Length"));
    EXPECT_TRUE(requests[0].strBody.empty());
}

TEST_F(ExecuteHttpRequestTest, CredentialsAndBodyOnlyWhenGiven)
{
    SHttpRequest request = Request(QStringLiteral("/form"));
    request.strUserName.clear();
    // With no user name, no Authorization header is sent. The accented letter goes out as the
    // single byte 0xE9, so seven characters make seven bytes, where UTF-8 would make eight.
    request.strBody = QStringLiteral("a=1&b=\u00e9");
    SHttpResponse response;
    ASSERT_TRUE(ExecuteHttpRequest(request, response));
    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].strRequestLine, "GET /form HTTP/1.1");
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    EXPECT_EQ(requests[0].Header("Content-Length"), "7");
    EXPECT_EQ(requests[0].strBody, "a=1&b=\xE9");
}

TEST_F(ExecuteHttpRequestTest, RejectedCredentialsStillCountAsAnAnswer)
{
    m_server.RequireServerBasic("admin", "other");
    SHttpResponse response;
    // A 401 still counts as an answer: the call succeeds with no error text and returns the
    // refusal's status and body. Only one request arrives, so nothing is retried with other
    // credentials.
    ASSERT_TRUE(ExecuteHttpRequest(Request(), response));
    EXPECT_TRUE(response.strError.isEmpty());
    EXPECT_EQ(response.nStatusCode, 401);
    EXPECT_TRUE(response.strStatus.startsWith(QStringLiteral("Status code is 401\nHTTP/1.1 401 Unauthorized\r\n")));
    EXPECT_TRUE(response.strStatus.contains(QStringLiteral("WWW-Authenticate: Basic realm=\"sim\"")));
    EXPECT_EQ(response.strBody, "<html><body>Unauthorized</body></html>");
    EXPECT_EQ(m_server.Requests().size(), 1u);
}

TEST_F(ExecuteHttpRequestTest, BodyInSeveralPacketsIsJoinedInOrder)
{
    std::string body;
    for (int i = 0; i < 40; ++i)
        body += "<line" + std::to_string(i) + "/>";
    m_server.SetHandler([&](const HttpSimRequest&) {
        HttpSimResponse r = HttpSimResponse::Text(200, body, "text/xml");
        // Forty short elements are sent 37 bytes at a time with a pause between, so the reader
        // must join several partial reads in order.
        r.nPieceSize = 37;
        r.nPieceDelayMs = 3;
        return r;
    });
    SHttpResponse response;
    ASSERT_TRUE(ExecuteHttpRequest(Request(), response));
    EXPECT_EQ(response.strBody.toStdString(), body);
}

TEST_F(ExecuteHttpRequestTest, FailuresWhileReceiving)
{
    struct Case
    {
        const char* name;
        HttpSimResponse answer;
        int nTimeout; // seconds; only the stall waits for it, the others must not run into it
        bool bResult;
        QString error;
        std::size_t nBody;
    };
    HttpSimResponse stall;
    stall.mode = HttpSimResponse::Mode::Stall;
    HttpSimResponse close;
    close.mode = HttpSimResponse::Mode::Close;
    HttpSimResponse cut = HttpSimResponse::Text(200, std::string(100, 'x'));
    cut.bContentLength = false;
    cut.headers.emplace_back("Content-Length", "500");
    HttpSimResponse huge = HttpSimResponse::Text(200, std::string(std::size_t(kMaxHttpResponseBody) + 100000, 'y'));
    // Converted to whole seconds, because nTimeout is in seconds.
    constexpr int kUncut = test::kUncutWaitMs / 1000;
    // The cut answer promises 500 bytes but sends 100, and the huge one sends 100000 bytes more
    // than kMaxHttpResponseBody. Both return true with the bytes read, up to that limit, plus an
    // error text, while stall and hang-up fail with no status.
    const std::vector<Case> cases = {
        {"server stalls", stall, 1, false, QStringLiteral("Received error response from server; error = 12002"), 0},
        {"server hangs up", close, kUncut, false,
         QStringLiteral("Received error response from server; error = 12152"), 0},
        {"body cut short", cut, kUncut, true, QStringLiteral("Error reading data; error = 12152"), 100},
        {"body too long", huge, kUncut, true, QStringLiteral("Error reading data; error = 8"),
         std::size_t(kMaxHttpResponseBody)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler holds c by reference, which lives through this pass of the loop.
        m_server.SetHandler([&](const HttpSimRequest&) { return c.answer; });
        SHttpRequest request = Request();
        request.nTimeout = c.nTimeout;
        SHttpResponse response;
        const auto start = Clock::now();
        EXPECT_EQ(ExecuteHttpRequest(request, response), c.bResult);
        // The cases that end without the stall rule do not wait it out.
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(test::kCutBoundMs));
        EXPECT_EQ(response.strError, c.error);
        EXPECT_EQ(std::size_t(response.strBody.size()), c.nBody);
        // A status is reported exactly when the call returns true.
        EXPECT_EQ(response.strStatus.isEmpty(), !c.bResult);
    }
}

TEST_F(ExecuteHttpRequestTest, StopCutsTheWaitShort)
{
    m_server.SetHandler([](const HttpSimRequest&) {
        HttpSimResponse r;
        r.mode = HttpSimResponse::Mode::Stall;
        return r;
    });
    std::atomic<bool> bStop{false};
    SHttpRequest request = Request();
    request.nTimeout = test::kUncutWaitMs / 1000;
    request.isAborted = [&] { return bStop.load(); };
    // Waits until the server has the request, so the abort arrives while the call is blocked on
    // the stalled answer, not before it starts.
    std::thread stopper([&] {
        m_server.WaitForRequests(1);
        bStop = true;
    });
    SHttpResponse response;
    const auto start = Clock::now();
    EXPECT_FALSE(ExecuteHttpRequest(request, response));
    const auto elapsed = Clock::now() - start;
    // Joined before the checks, so the thread ends before the locals it captures go away.
    stopper.join();
    // Ending under kCutBoundMs despite the long time-out shows that isAborted cut the wait short.
    EXPECT_LT(elapsed, std::chrono::milliseconds(test::kCutBoundMs)) << "not waited out";
    EXPECT_EQ(response.strError, QStringLiteral("Received error response from server; error = 12017"));
}

} // namespace
