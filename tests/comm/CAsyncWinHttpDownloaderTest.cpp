/*
 * Tests the asynchronous downloader against a local simulated HTTP server. The fixture opens a
 * session and a connection to that server. RecordingDownloader copies each notification and the
 * completion's result under a mutex, then wakes the test thread through a condition variable. Run
 * initializes a transfer, sends it, waits for its completion and then pauses, so that a second
 * completion would be counted. The cases cover how transfers end, authentication, resuming,
 * uploads, the memory cap, bandwidth, closing mid-transfer, reuse, completion by posted message
 * and refused handle input.
 */
#include "comm/CAsyncWinHttpDownloader.h"

#include "common/Pump.h"
#include "platform/Message.h"
#include "platform/MessageTarget.h"
#include "sim/HttpSimServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace plat;
using sim::HttpSimRequest;
using sim::HttpSimResponse;
using sim::HttpSimServer;

namespace {

// Result codes the expectations compare against, under the names these tests give them.
constexpr HRESULT kLoginFailure = HRESULT(0x80072EEFu);
constexpr HRESULT kInvalidHeader = HRESULT(0x80072F79u);
constexpr HRESULT kCancelled = HRESULT(0x80072EF1u);

// Example: i = 0 gives 'a' and i = 1 gives 'h'. The i / 251 term moves the letter on by one every
// 251 bytes, so the content is not a plain 26-byte cycle.
std::string Pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = char('a' + (i * 7 + i / 251) % 26);
    return s;
}

// A file that cannot be opened reads as "<missing>", so it fails any comparison with expected
// content, including an empty one.
std::string ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll().toStdString();
}

void WriteFile(const QString& path, const std::string& content)
{
    QFile f(path);
    // A failed assertion here returns only from this helper, and the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content.data(), qint64(content.size()));
}

// Records what a transfer tells: every notification and each completion,
// with what the downloader held at that moment.
class RecordingDownloader : public CAsyncWinHttpDownloader
{
public:
    // Closes while the mutex and condition variable used by the overrides still exist; the derived
    // destructor body runs before its members are destroyed.
    ~RecordingDownloader() override { Close(); }

    // The counter is atomic and the write list is locked, because the test thread reads them while
    // the transfer is running. The call is then passed to the base class so the transfer goes on.
    HRESULT OnWinHttpStatus(HINTERNET h, std::uint32_t dwStatus, void* pInfo, std::uint32_t dwLength) override
    {
        ++m_nNotifications;
        if (dwStatus == HTTP_CALLBACK_STATUS_WRITE_COMPLETE) {
            std::lock_guard lock(m_mutex);
            m_writes.push_back(*static_cast<std::uint32_t*>(pInfo));
        }
        if (m_onStatus)
            m_onStatus(dwStatus);
        return CAsyncWinHttpDownloader::OnWinHttpStatus(h, dwStatus, pInfo, dwLength);
    }

    // The body, status and length are copied under the lock before the base completion runs.
    // Waiters are woken only after the lock is released and the base has returned.
    HRESULT OnRequestComplete(HRESULT hr, HINTERNET h, std::uint32_t dwStatus, void* pInfo,
                              std::uint32_t dwLength) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_body = GetMemoryResponse().toStdString();
            m_nLastStatus = GetLastStatusCode();
            m_nContentLength = GetContentLength();
            m_hr = hr;
            ++m_nCompletions;
        }
        const HRESULT result = CAsyncWinHttpDownloader::OnRequestComplete(hr, h, dwStatus, pInfo, dwLength);
        m_done.notify_all();
        return result;
    }

    bool WaitForCompletion()
    {
        std::unique_lock lock(m_mutex);
        // The predicate covers a completion that happened before the wait began, as well as
        // spurious wakeups. The call returns false after kHangCeilingMs.
        return m_done.wait_for(lock, std::chrono::milliseconds(test::kHangCeilingMs), [&] { return m_nCompletions > 0; });
    }

    int Completions() const
    {
        std::lock_guard lock(m_mutex);
        return m_nCompletions;
    }

    std::function<void(std::uint32_t)> m_onStatus;
    std::atomic<int> m_nNotifications{0};
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    int m_nCompletions = 0;
    HRESULT m_hr = 1;
    std::string m_body;
    std::uint32_t m_nLastStatus = 0;
    std::int64_t m_nContentLength = 0;
    std::vector<std::uint32_t> m_writes;
};

class AsyncDownloaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body.
        ASSERT_EQ(m_session.Open(QStringLiteral("Corvane test")), S_OK);
        ASSERT_EQ(m_connection.Connect(m_session, QStringLiteral("127.0.0.1"), m_server.Port()), S_OK);
    }

    QString TempPath(const QString& name) const { return m_dir.filePath(name); }

    // Runs one transfer and waits for its end, then a little longer so a
    // second completion would be seen.
    void Run(RecordingDownloader& d, const QString& path, const QString& verb = QStringLiteral("GET"))
    {
        ASSERT_EQ(d.Initialize(m_connection, path, verb), S_OK);
        ASSERT_EQ(d.SendRequest(), S_OK);
        ASSERT_TRUE(d.WaitForCompletion());
        // A second completion, if there were one, would have 50 ms to arrive and raise Completions
        // above 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    HttpSimServer m_server;
    CWinHttpSession m_session;
    CWinHttpConnection m_connection;
    QTemporaryDir m_dir;
};

// One row per way a transfer can end. Every row ends exactly once.
struct OutcomeCase
{
    const char* name;
    std::function<HttpSimResponse(const HttpSimRequest&)> answer;
    std::function<void(HttpSimServer&)> demand; // credentials the server asks for
    std::function<void(CAsyncWinHttpDownloader&)> configure;
    bool bViaProxy;      // the server stands in for a proxy
    std::string partial; // download file resumed from this content; empty: collected in memory
    HRESULT hr;
    std::uint32_t nLastStatus;
    // -1 stands for a response without a length header. This is checked only when hr is S_OK.
    std::int64_t nContentLength; // as held at the end of a transfer that read a body
    std::string result;          // collected body, or the download file afterwards
    std::vector<std::string> requestLines;
    // Runs only when the request count matches, so the indexes it uses are in range.
    std::function<void(const std::vector<HttpSimRequest>&)> check;
};

TEST_F(AsyncDownloaderTest, OutcomesEndOnceEach)
{
    // 20000 bytes in all, of which 12345 are already on disk for the resume rows. The 206 row
    // therefore expects a length of 20000 - 12345 = 7655.
    const std::string body = Pattern(20000);
    const std::string partial = body.substr(0, 12345);
    auto plain = [&](const HttpSimRequest&) { return HttpSimResponse::Text(200, body, "text/plain"); };
    // Captures the literal pointers by value; string literals outlive every case.
    auto login = [](const char* user, const char* password) {
        return [=](CAsyncWinHttpDownloader& d) {
            d.m_strServerUsername = QString::fromLatin1(user);
            d.m_strServerPassword = QString::fromLatin1(password);
        };
    };
    auto proxyLogin = [](const char* password) {
        return [=](CAsyncWinHttpDownloader& d) {
            d.m_strProxyUsername = QStringLiteral("pu");
            d.m_strProxyPassword = QString::fromLatin1(password);
        };
    };
    const std::string get = "GET /data.bin HTTP/1.1";
    // Through a proxy the request line carries the absolute address of the host that the
    // connection names.
    const std::string getViaProxy = "GET http://relay.invalid:8080/data.bin HTTP/1.1";
    const std::vector<OutcomeCase> cases = {
        {"no content length",
         [&](const HttpSimRequest&) {
             HttpSimResponse r = HttpSimResponse::Text(200, body, "text/plain");
             r.bContentLength = false;
             return r;
         },
         {}, {}, false, "", S_OK, 200, -1, body, {get}, {}},
        {"several slow packets",
         [&](const HttpSimRequest&) {
             HttpSimResponse r = HttpSimResponse::Text(200, body, "text/plain");
             r.nPieceSize = 3000;
             r.nPieceDelayMs = 10;
             return r;
         },
         {}, {}, false, "", S_OK, 200, 20000, body, {get}, {}},
        {"401 answered with the right password", plain,
         [](HttpSimServer& s) { s.RequireServerBasic("admin", "right"); }, login("admin", "right"), false, "", S_OK,
         200, 20000, body, {get, get},
         [](const std::vector<HttpSimRequest>& r) {
             EXPECT_FALSE(r[0].HasHeader("Authorization"));
             EXPECT_EQ(r[1].Header("Authorization"), HttpSimServer::BasicCredentials("admin", "right"));
         }},
        {"401 twice", plain, [](HttpSimServer& s) { s.RequireServerBasic("admin", "right"); },
         login("admin", "wrong"), false, "", kLoginFailure, 401, 0, "", {get, get}, {}},
        {"401 offering no known scheme", plain,
         [](HttpSimServer& s) { s.RequireServerBasic("admin", "right", "Bearer realm=\"x\""); },
         login("admin", "right"), false, "", kLoginFailure, 401, 0, "", {get}, {}},
        {"407 answered", plain, [](HttpSimServer& s) { s.RequireProxyBasic("pu", "pp"); }, proxyLogin("pp"), true,
         "", S_OK, 200, 20000, body, {getViaProxy, getViaProxy},
         [](const std::vector<HttpSimRequest>& r) {
             EXPECT_FALSE(r[0].HasHeader("Proxy-Authorization"));
             EXPECT_EQ(r[1].Header("Proxy-Authorization"), HttpSimServer::BasicCredentials("pu", "pp"));
         }},
        {"407 twice", plain, [](HttpSimServer& s) { s.RequireProxyBasic("pu", "pp"); }, proxyLogin("wrong"), true,
         "", kLoginFailure, 407, 0, "", {getViaProxy, getViaProxy}, {}},
        {"other status", [](const HttpSimRequest&) { return HttpSimResponse::Text(404, "<html>gone</html>"); }, {},
         {}, false, "", kInvalidHeader, 404, 0, "", {get}, {}},
        {"connection closed without an answer",
         [](const HttpSimRequest&) {
             HttpSimResponse r;
             r.mode = HttpSimResponse::Mode::Close;
             return r;
         },
         {}, {}, false, "", HRESULT_FROM_WIN32(HTTP_ERROR_INVALID_SERVER_RESPONSE), 0, 0, "", {get}, {}},
        {"range honoured", [&](const HttpSimRequest& r) { return HttpSimServer::ServeContent(r, body, true); }, {},
         {}, false, partial, S_OK, 206, 20000 - 12345, body, {get},
         [](const std::vector<HttpSimRequest>& r) { EXPECT_EQ(r[0].Header("Range"), "bytes=12345-"); }},
        {"resume answered 200 restarts the file",
         [&](const HttpSimRequest& r) { return HttpSimServer::ServeContent(r, body, false); }, {}, {}, false,
         partial, S_OK, 200, 20000, body, {get},
         [](const std::vector<HttpSimRequest>& r) { EXPECT_EQ(r[0].Header("Range"), "bytes=12345-"); }},
        {"failed resume keeps the partial file",
         [](const HttpSimRequest&) { return HttpSimResponse::Text(503, "busy"); }, {}, {}, false, partial,
         kInvalidHeader, 503, 0, partial, {get}, {}},
    };
    // Each case gets its own server, session and connection, so demands and proxy settings do not
    // carry over to the next row. The fixture's server is not used.
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        HttpSimServer server(c.answer);
        if (c.demand)
            c.demand(server);
        CWinHttpSession session;
        if (c.bViaProxy) {
            ASSERT_EQ(session.Open(QStringLiteral("Corvane test"), CWinHttpSession::ACCESS_NAMED_PROXY,
                                   QStringLiteral("127.0.0.1:%1").arg(server.Port())),
                      S_OK);
        } else {
            ASSERT_EQ(session.Open(QStringLiteral("Corvane test")), S_OK);
        }
        CWinHttpConnection connection;
        if (c.bViaProxy)
            ASSERT_EQ(connection.Connect(session, QStringLiteral("relay.invalid"), 8080), S_OK);
        else
            ASSERT_EQ(connection.Connect(session, QStringLiteral("127.0.0.1"), server.Port()), S_OK);
        RecordingDownloader d;
        if (c.configure)
            c.configure(d);
        const QString file = TempPath(QStringLiteral("resume.bin"));
        if (!c.partial.empty()) {
            // Bytes past the offset are cut before anything is written.
            WriteFile(file, c.partial + "garbage that is not part of the object");
            d.m_strFileToDownloadTo = file;
            d.m_nResumeOffset = c.partial.size();
        }
        ASSERT_EQ(d.Initialize(connection, QStringLiteral("/data.bin")), S_OK);
        ASSERT_EQ(d.SendRequest(), S_OK);
        ASSERT_TRUE(d.WaitForCompletion());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(d.Completions(), 1);
        EXPECT_EQ(d.m_hr, c.hr);
        EXPECT_EQ(d.m_nLastStatus, c.nLastStatus);
        if (c.hr == S_OK) {
            EXPECT_EQ(d.m_nContentLength, c.nContentLength);
        }
        // Memory rows compare the collected body; file rows compare the file on disk after the
        // transfer.
        EXPECT_EQ(c.partial.empty() ? d.m_body : ReadFile(file), c.result);
        if (!c.partial.empty()) {
            EXPECT_TRUE(d.m_body.empty()); // the body went to the file
        }
        EXPECT_EQ(server.RequestLines(), c.requestLines);
        if (c.check && server.Requests().size() == c.requestLines.size())
            c.check(server.Requests());
    }
}

// Without a preset scheme, the first request goes out bare and the credentials follow the 401.
// With Basic preset, they go out on the one request.
TEST_F(AsyncDownloaderTest, CredentialsGoOnlyAfterTheChallengeUnlessBasicIsPreset)
{
    m_server.RequireServerBasic("admin", "qobu");
    m_server.SetHandler([](const HttpSimRequest&) { return HttpSimResponse::Text(200, "ok"); });

    RecordingDownloader negotiate;
    negotiate.m_strServerUsername = QStringLiteral("admin");
    negotiate.m_strServerPassword = QStringLiteral("qobu");
    Run(negotiate, QStringLiteral("/a"));
    auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    EXPECT_EQ(requests[1].Header("Authorization"), HttpSimServer::BasicCredentials("admin", "qobu"));
    EXPECT_EQ(negotiate.m_hr, S_OK);

    m_server.ClearRequests();
    RecordingDownloader basic;
    basic.m_strServerUsername = QStringLiteral("admin");
    basic.m_strServerPassword = QStringLiteral("qobu");
    basic.m_dwServerAuthScheme = HTTP_AUTH_SCHEME_BASIC;
    Run(basic, QStringLiteral("/b"));
    requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].strRequestLine, "GET /b HTTP/1.1");
    EXPECT_EQ(requests[0].Header("Authorization"), HttpSimServer::BasicCredentials("admin", "qobu"));
    EXPECT_EQ(requests[0].Header("User-Agent"), "Corvane test");
    EXPECT_EQ(basic.m_hr, S_OK);
}

// With no resume offset, no Range header is sent, and a failed download removes the file it was
// writing.
TEST_F(AsyncDownloaderTest, FailedPlainDownloadDeletesItsFile)
{
    m_server.SetHandler([](const HttpSimRequest&) { return HttpSimResponse::Text(500, "no"); });
    const QString file = TempPath(QStringLiteral("plain.bin"));
    RecordingDownloader d;
    d.m_strFileToDownloadTo = file;
    Run(d, QStringLiteral("/x"));
    EXPECT_EQ(d.m_hr, kInvalidHeader);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(m_server.Requests()[0].Header("Range").empty());
}

// The server answers 206 from byte 10 while the resume offset is 100. The transfer fails as an
// invalid server response, and the 100 bytes already on disk stay as they were.
TEST_F(AsyncDownloaderTest, RangeStartingElsewhereFailsAndKeepsThePart)
{
    const std::string content = Pattern(4000);
    m_server.SetHandler([&](const HttpSimRequest&) {
        HttpSimResponse r = HttpSimResponse::Text(206, content.substr(10), "application/octet-stream");
        r.headers.emplace_back("Content-Range", "bytes 10-3999/4000");
        return r;
    });
    const QString file = TempPath(QStringLiteral("mismatch.bin"));
    WriteFile(file, content.substr(0, 100));
    RecordingDownloader d;
    d.m_strFileToDownloadTo = file;
    d.m_nResumeOffset = 100;
    Run(d, QStringLiteral("/x"));
    EXPECT_EQ(d.m_hr, HRESULT_FROM_WIN32(HTTP_ERROR_INVALID_SERVER_RESPONSE));
    EXPECT_EQ(ReadFile(file), content.substr(0, 100));
}

TEST_F(AsyncDownloaderTest, UploadsGoOutPieceByPiece)
{
    m_server.SetHandler([](const HttpSimRequest& r) { return HttpSimResponse::Text(200, "got " + std::to_string(r.strBody.size())); });

    const std::string fileContent = Pattern(20000);
    const QString file = TempPath(QStringLiteral("upload.bin"));
    WriteFile(file, fileContent);
    RecordingDownloader fromFile;
    fromFile.m_strFileToUpload = file;
    Run(fromFile, QStringLiteral("/update.htm"), QStringLiteral("POST"));
    EXPECT_EQ(fromFile.m_hr, S_OK);
    EXPECT_EQ(fromFile.m_body, "got 20000");
    // The file goes out in writes of 8096 bytes: 8096 + 8096 = 16192, and the last write carries
    // the 3808 bytes left of 20000.
    EXPECT_EQ(fromFile.m_writes, (std::vector<std::uint32_t>{8096, 8096, 3808}));
    auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].strRequestLine, "POST /update.htm HTTP/1.1");
    EXPECT_EQ(requests[0].Header("Content-Length"), "20000");
    EXPECT_EQ(requests[0].strBody, fileContent);

    m_server.ClearRequests();
    const std::string block = "name=value&other=1";
    RecordingDownloader fromMemory;
    // The memory stays valid because block outlives Run.
    fromMemory.m_pbyUploadMemory = reinterpret_cast<const std::uint8_t*>(block.data());
    fromMemory.m_dwUploadMemoryLength = std::uint32_t(block.size());
    Run(fromMemory, QStringLiteral("/form"), QStringLiteral("POST"));
    EXPECT_EQ(fromMemory.m_hr, S_OK);
    EXPECT_EQ(fromMemory.m_writes, (std::vector<std::uint32_t>{std::uint32_t(block.size())}));
    requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].strBody, block);
}

// The server echoes the body. After the 401, the whole file is sent again on the second request
// rather than resumed.
TEST_F(AsyncDownloaderTest, UploadStartsAgainAfterAChallenge)
{
    m_server.RequireServerBasic("admin", "pw");
    m_server.SetHandler([](const HttpSimRequest& r) { return HttpSimResponse::Text(200, r.strBody); });
    const std::string fileContent = Pattern(9000);
    const QString file = TempPath(QStringLiteral("again.bin"));
    WriteFile(file, fileContent);
    RecordingDownloader d;
    d.m_strFileToUpload = file;
    d.m_strServerUsername = QStringLiteral("admin");
    d.m_strServerPassword = QStringLiteral("pw");
    Run(d, QStringLiteral("/loadbin"), QStringLiteral("POST"));
    EXPECT_EQ(d.m_hr, S_OK);
    EXPECT_EQ(d.m_body, fileContent);
    ASSERT_EQ(m_server.Requests().size(), 2u);
    EXPECT_EQ(m_server.Requests()[1].strBody, fileContent);
}

// A server that answers every request with a challenge and hangs up gets one
// answer at most, and only in a scheme the program speaks: the transfer fails
// as a refused login and never turns into a stream of connections. A Digest
// answer needs the server's nonce first, so it costs one request more.
TEST_F(AsyncDownloaderTest, ChallengesThatNeverEndCostAFewConnectionsAtMost)
{
    const std::string file = Pattern(1000);
    const QString upload = TempPath(QStringLiteral("fw.img"));
    WriteFile(upload, file);
    const struct
    {
        const char* name;
        std::string challenge;
        bool bBasicPreset; // as the firmware transfers send their credentials
        bool bUpload;
        // Upper bound on both connections and requests. Digest gets 3 because the nonce arrives
        // only with the first 401.
        int nMaxConnections;
    } cases[] = {
        {"NTLM only, credentials preset", "NTLM", true, false, 2},
        {"NTLM only, upload", "NTLM", true, true, 2},
        {"NTLM only, credentials after the challenge", "NTLM", false, false, 2},
        {"Negotiate only", "Negotiate", true, false, 2},
        {"Negotiate and NTLM", "Negotiate, NTLM", false, true, 2},
        {"Digest always stale", "Digest realm=\"sim\", nonce=\"n1\", qop=\"auth\", stale=true", true, false, 3},
        {"Digest always stale, no preset", "Digest realm=\"sim\", nonce=\"n1\", qop=\"auth\", stale=true", false,
         true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpSimServer server([&](const HttpSimRequest&) {
            HttpSimResponse r = HttpSimResponse::Text(401, "<html>no</html>");
            r.headers.emplace_back("WWW-Authenticate", c.challenge);
            // Hanging up after every answer forces a new connection per request, so
            // ConnectionCount counts attempts.
            r.bCloseAfter = true;
            return r;
        });
        CWinHttpConnection connection;
        ASSERT_EQ(connection.Connect(m_session, QStringLiteral("127.0.0.1"), server.Port()), S_OK);
        RecordingDownloader d;
        d.m_strServerUsername = QStringLiteral("admin");
        d.m_strServerPassword = QStringLiteral("pw");
        if (c.bBasicPreset)
            d.m_dwServerAuthScheme = HTTP_AUTH_SCHEME_BASIC;
        if (c.bUpload)
            d.m_strFileToUpload = upload;
        ASSERT_EQ(d.Initialize(connection, QStringLiteral("/update.htm"),
                               c.bUpload ? QStringLiteral("POST") : QStringLiteral("GET")),
                  S_OK);
        ASSERT_EQ(d.SendRequest(), S_OK);
        ASSERT_TRUE(d.WaitForCompletion());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(d.Completions(), 1);
        EXPECT_EQ(d.m_hr, kLoginFailure);
        EXPECT_EQ(d.m_nLastStatus, 401u);
        EXPECT_LE(server.ConnectionCount(), c.nMaxConnections);
        EXPECT_LE(server.Requests().size(), std::size_t(c.nMaxConnections));
    }
}

// Digest is spoken: the answer carries the response the server can check, and
// a refused answer ends the transfer instead of starting over.
TEST_F(AsyncDownloaderTest, ADigestChallengeIsAnsweredOnce)
{
    const auto md5 = [](const std::string& s) {
        return QCryptographicHash::hash(QByteArray::fromStdString(s), QCryptographicHash::Md5).toHex().toStdString();
    };
    // Returns the value after name=, up to the closing quote if it is quoted, otherwise up to the
    // next comma. It returns an empty string when the name is absent.
    const auto param = [](const std::string& header, const std::string& name) {
        const std::size_t at = header.find(name + "=");
        if (at == std::string::npos)
            return std::string();
        std::size_t from = at + name.size() + 1;
        const bool bQuoted = header[from] == '"';
        from += bQuoted ? 1 : 0;
        return header.substr(from, header.find(bQuoted ? '"' : ',', from) - from);
    };
    const std::string realm = "thermostat";
    const std::string nonce = "5f1e2d";
    // Computes the expected response from the password "right", the request's method and uri, and
    // the client's nc, cnonce and qop. Anything else gets the Digest challenge again.
    m_server.SetHandler([&](const HttpSimRequest& r) {
        const std::string auth = r.Header("Authorization");
        if (auth.rfind("Digest ", 0) == 0) {
            const std::string ha1 = md5("admin:" + realm + ":right");
            const std::string ha2 = md5(r.strMethod + ":" + param(auth, "uri"));
            const std::string expected = md5(ha1 + ":" + nonce + ":" + param(auth, "nc") + ":" +
                                             param(auth, "cnonce") + ":" + param(auth, "qop") + ":" + ha2);
            if (param(auth, "username") == "admin" && param(auth, "response") == expected)
                return HttpSimResponse::Text(200, "welcome");
        }
        HttpSimResponse challenge = HttpSimResponse::Text(401, "<html>login</html>");
        challenge.headers.emplace_back("WWW-Authenticate",
                                       "Digest realm=\"" + realm + "\", nonce=\"" + nonce + "\", qop=\"auth\"");
        return challenge;
    });
    // "wrong" must fail as a refused login after at most 3 requests. In both runs, the last
    // request still carries a Digest answer.
    for (const char* pszPassword : {"right", "wrong"}) {
        SCOPED_TRACE(pszPassword);
        m_server.ClearRequests();
        RecordingDownloader d;
        d.m_strServerUsername = QStringLiteral("admin");
        d.m_strServerPassword = QString::fromLatin1(pszPassword);
        Run(d, QStringLiteral("/version.xml"));
        const bool bRight = std::string(pszPassword) == "right";
        EXPECT_EQ(d.m_hr, bRight ? S_OK : kLoginFailure);
        EXPECT_EQ(d.m_body, bRight ? "welcome" : "");
        EXPECT_EQ(d.Completions(), 1);
        EXPECT_LE(m_server.Requests().size(), 3u);
        EXPECT_EQ(m_server.Requests().back().Header("Authorization").rfind("Digest ", 0), 0u);
    }
}

TEST_F(AsyncDownloaderTest, OversizedAnswerFailsInsteadOfGrowingWithoutEnd)
{
    // The cap is far above any real answer; a stream without a length that
    // runs past it ends the transfer with the out-of-memory code. A lower cap
    // shows the same in a few megabytes.
    RecordingDownloader d;
    // The default cap is 64 MiB.
    EXPECT_EQ(d.m_nMaxMemoryResponse, 64 * 1024 * 1024);
    constexpr qsizetype kCap = 4 * 1024 * 1024;
    d.m_nMaxMemoryResponse = kCap;
    const std::string chunk(256 * 1024, 'x');
    m_server.SetHandler([&](const HttpSimRequest&) {
        HttpSimResponse r;
        // Adds 256 KiB chunks until the body passes the cap: 16 chunks reach exactly 4 MiB, so a
        // 17th makes it 4.25 MiB.
        while (r.strBody.size() <= std::size_t(kCap))
            r.strBody += chunk;
        r.bContentLength = false;
        return r;
    });
    Run(d, QStringLiteral("/huge"));
    EXPECT_EQ(d.m_hr, E_OUTOFMEMORY);
    EXPECT_EQ(d.Completions(), 1);
    // The transfer may run past the cap by at most one read buffer before it stops.
    EXPECT_LE(d.GetBytesReceived(), std::uint64_t(kCap) + CAsyncWinHttpDownloader::kBufferSize);

    // Just under the cap is collected whole.
    m_server.SetHandler([&](const HttpSimRequest&) {
        // Exactly kCap bytes succeed, so the cap itself is allowed.
        HttpSimResponse r = HttpSimResponse::Text(200, std::string(std::size_t(kCap), 'y'));
        r.bContentLength = false;
        return r;
    });
    RecordingDownloader whole;
    whole.m_nMaxMemoryResponse = kCap;
    Run(whole, QStringLiteral("/just-fits"));
    EXPECT_EQ(whole.m_hr, S_OK);
    EXPECT_EQ(whole.m_body.size(), std::size_t(kCap));
}

TEST_F(AsyncDownloaderTest, BandwidthLimitSlowsTheTransfer)
{
    const std::string content = Pattern(2000000);
    m_server.SetHandler([&](const HttpSimRequest&) { return HttpSimResponse::Text(200, content); });
    // A small send buffer keeps the server from pushing much of the body ahead of the reader.
    m_server.SetSendBufferSize(16384);
    RecordingDownloader d;
    d.m_dbBandwidthLimit = 1000.0; // bytes per millisecond: at least 2 s for the whole body
    const auto start = std::chrono::steady_clock::now();
    Run(d, QStringLiteral("/slow"));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(d.m_hr, S_OK);
    EXPECT_EQ(d.m_body, content);
    // Socket buffers let a burst through before the limit bites; without a
    // limit the same body takes a few tens of milliseconds.
    EXPECT_GE(elapsed, std::chrono::milliseconds(800));
}

TEST_F(AsyncDownloaderTest, NoCallbackAfterClose)
{
    // A stalled server: the transfer waits for headers when it is closed.
    m_server.SetHandler([](const HttpSimRequest&) {
        HttpSimResponse r;
        r.mode = HttpSimResponse::Mode::Stall;
        return r;
    });
    // The fixture's server keeps every request, so the i-th round waits for i + 1 in total.
    for (int i = 0; i < 5; ++i) {
        auto d = std::make_unique<RecordingDownloader>();
        ASSERT_EQ(d->Initialize(m_connection, QStringLiteral("/stall")), S_OK);
        ASSERT_EQ(d->SendRequest(), S_OK);
        ASSERT_TRUE(m_server.WaitForRequests(std::size_t(i + 1)));
        EXPECT_EQ(d->Close(), S_OK);
        // The count is read once, and must not change during the next 30 ms.
        const int nSeen = d->m_nNotifications;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(d->m_nNotifications, nSeen);
        EXPECT_EQ(d->Completions(), 0);
    }

    // A slow body: closed and destroyed between two pieces. The whole body
    // would take the hang ceiling, so a test thread held up on a busy machine
    // still closes it before it could end.
    m_server.SetHandler([](const HttpSimRequest&) {
        // kHangCeilingMs / 25 pieces of 1000 bytes, one every 25 ms, so the whole body takes the
        // hang ceiling to arrive.
        HttpSimResponse r = HttpSimResponse::Text(200, Pattern(std::size_t(test::kHangCeilingMs / 25) * 1000));
        r.nPieceSize = 1000;
        r.nPieceDelayMs = 25;
        return r;
    });
    for (int i = 0; i < 10; ++i) {
        auto d = std::make_unique<RecordingDownloader>();
        ASSERT_EQ(d->Initialize(m_connection, QStringLiteral("/trickle")), S_OK);
        ASSERT_EQ(d->SendRequest(), S_OK);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::kHangCeilingMs);
        // Waits for 1000, 2000, 3000 or 4000 bytes in turn (i % 4 + 1), so the close lands at
        // different points in the body. The deadline keeps a stalled transfer from blocking the
        // loop.
        while (d->GetBytesReceived() < std::uint64_t(1000 * (i % 4 + 1)) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        d->ReleaseResources(); // cancels first, as Close does
        const int nSeen = d->m_nNotifications;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(d->m_nNotifications, nSeen);
        EXPECT_EQ(d->Completions(), 0);
        d.reset();
    }
}

// Closing from the request-sent notification must still produce exactly one completion, with the
// cancelled code.
TEST_F(AsyncDownloaderTest, ClosedFromItsOwnCallbackEndsOnceAsCancelled)
{
    // The way a reboot request is abandoned once it has gone out.
    m_server.SetHandler([](const HttpSimRequest&) {
        HttpSimResponse r;
        r.mode = HttpSimResponse::Mode::Stall;
        return r;
    });
    RecordingDownloader d;
    d.m_onStatus = [&](std::uint32_t dwStatus) {
        if (dwStatus == HTTP_CALLBACK_STATUS_REQUEST_SENT)
            d.Close();
    };
    Run(d, QStringLiteral("/reboot.cgi"));
    EXPECT_EQ(d.Completions(), 1);
    EXPECT_EQ(d.m_hr, kCancelled);
}

TEST_F(AsyncDownloaderTest, OneDownloaderServesOneRequestAfterAnother)
{
    m_server.SetHandler([](const HttpSimRequest& r) { return HttpSimResponse::Text(200, "page " + r.Path()); });
    RecordingDownloader d;
    for (const char* path : {"/one", "/two", "/three"}) {
        // The count is reset under the lock, because WaitForCompletion waits only while it is
        // zero.
        d.Close();
        {
            std::lock_guard lock(d.m_mutex);
            d.m_nCompletions = 0;
        }
        Run(d, QString::fromLatin1(path));
        EXPECT_EQ(d.Completions(), 1);
        EXPECT_EQ(d.m_body, std::string("page ") + path);
    }
    EXPECT_EQ(m_server.RequestLines(),
              (std::vector<std::string>{"GET /one HTTP/1.1", "GET /two HTTP/1.1", "GET /three HTTP/1.1"}));
}

TEST_F(AsyncDownloaderTest, RefusedConnectionEndsWithTheConnectError)
{
    sim::RefusedPort refused;
    CWinHttpConnection connection;
    // Connect succeeds even to a refused port; the failure shows up only in the completion, as the
    // connect error.
    ASSERT_EQ(connection.Connect(m_session, QStringLiteral("127.0.0.1"), refused.Port()), S_OK);
    RecordingDownloader d;
    ASSERT_EQ(d.Initialize(connection, QStringLiteral("/x")), S_OK);
    ASSERT_EQ(d.SendRequest(), S_OK);
    ASSERT_TRUE(d.WaitForCompletion());
    EXPECT_EQ(d.m_hr, HRESULT_FROM_WIN32(HTTP_ERROR_CANNOT_CONNECT));
    EXPECT_EQ(d.Completions(), 1);
}

TEST_F(AsyncDownloaderTest, PathsAreEncodedForTheRequestLine)
{
    m_server.SetHandler([](const HttpSimRequest&) { return HttpSimResponse::Text(200, ""); });
    RecordingDownloader d;
    // The expected line shows the rules: a leading slash is added, space becomes %20, # becomes
    // %23 and é becomes the single byte %E9, while ?, @, = and commas pass unchanged.
    Run(d, QStringLiteral("connect.php?pstr=a b@x.org,p#w\u00e9"));
    EXPECT_EQ(m_server.RequestLines(),
              (std::vector<std::string>{"GET /connect.php?pstr=a%20b@x.org,p%23w%E9 HTTP/1.1"}));
}

// The way users hear of the end: a posted message to a window of their
// thread, which then reads the collected answer.
class PostingDownloader : public CAsyncWinHttpDownloader
{
public:
    ~PostingDownloader() override { Close(); }
    HRESULT OnRequestComplete(HRESULT hr, HINTERNET, std::uint32_t, void*, std::uint32_t) override
    {
        // On failure, resources are released before the owner is told.
        if (hr != S_OK)
            ReleaseResources();
        // Nothing is posted without a live window and a nonzero message.
        if (plat::IsWindow(m_hWnd) && m_nMessage)
            plat::PostMessage(m_hWnd, m_nMessage, 0, plat::LPARAM(hr));
        return S_OK;
    }
    plat::HWND m_hWnd = 0;
    plat::UINT m_nMessage = 0;
};

class ReplyWindow : public plat::MessageTarget
{
public:
    static constexpr plat::UINT kDone = plat::WM_APP + 0xB4;
    explicit ReplyWindow(PostingDownloader& d)
        : m_d(d)
    {
    }
    // Handles only kDone: it records the result, reads the collected body on receipt and notes
    // whether it runs on the thread that created the window.
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        if (msg != kDone)
            return MessageTarget::WindowProc(msg, wParam, lParam);
        m_results.push_back(HRESULT(lParam));
        m_bodies.push_back(m_d.GetMemoryResponse().toStdString());
        m_bOnOwnThread = m_bOnOwnThread && std::this_thread::get_id() == m_thread;
        return 0;
    }
    PostingDownloader& m_d;
    std::thread::id m_thread = std::this_thread::get_id();
    bool m_bOnOwnThread = true;
    std::vector<HRESULT> m_results;
    std::vector<std::string> m_bodies;
};

TEST_F(AsyncDownloaderTest, CompletionReachesTheOwnerAsAPostedMessage)
{
    m_server.SetHandler([](const HttpSimRequest& r) {
        if (r.Path() == "/slow") {
            HttpSimResponse stall;
            stall.mode = HttpSimResponse::Mode::Stall;
            return stall;
        }
        return HttpSimResponse::Text(200, "<remoteLogin/>", "text/xml");
    });
    PostingDownloader d;
    ReplyWindow window(d);
    d.m_hWnd = window.GetSafeHwnd();
    d.m_nMessage = ReplyWindow::kDone;
    ASSERT_EQ(d.Initialize(m_connection, QStringLiteral("connect.php?pstr=a,b")), S_OK);
    ASSERT_EQ(d.SendRequest(), S_OK);
    // The posted message arrives only while this thread pumps messages, so the test pumps rather
    // than blocks.
    ASSERT_TRUE(test::PumpUntil([&] { return !window.m_results.empty(); }));
    test::PumpFor(50);
    EXPECT_EQ(window.m_results, (std::vector<HRESULT>{S_OK}));
    EXPECT_EQ(window.m_bodies, (std::vector<std::string>{"<remoteLogin/>"}));
    EXPECT_TRUE(window.m_bOnOwnThread);

    // A request abandoned for the next one tells nothing.
    d.ReleaseResources();
    ASSERT_EQ(d.Initialize(m_connection, QStringLiteral("/slow")), S_OK);
    ASSERT_EQ(d.SendRequest(), S_OK);
    ASSERT_TRUE(m_server.WaitForRequests(2));
    // Releasing a stalled request must post nothing: after 100 ms of pumping, there is still only
    // the first result.
    d.ReleaseResources();
    test::PumpFor(100);
    EXPECT_EQ(window.m_results.size(), 1u);
}

// Connect on an unopened session fails with the handle-type error. An empty host name and one with
// a space or slash fail as invalid URLs. A verb holding CR LF fails as an invalid parameter. A
// header line without a name-value colon fails as an invalid header. Close reports S_FALSE when
// nothing is open.
TEST(WinHttpHandles, RefuseBadInput)
{
    CWinHttpSession session;
    CWinHttpConnection connection;
    EXPECT_EQ(connection.Connect(session, QStringLiteral("127.0.0.1")),
              HRESULT_FROM_WIN32(HTTP_ERROR_INCORRECT_HANDLE_TYPE));
    ASSERT_EQ(session.Open(QStringLiteral("x")), S_OK);
    EXPECT_EQ(connection.Connect(session, QStringLiteral("bad host/name")),
              HRESULT_FROM_WIN32(HTTP_ERROR_INVALID_URL));
    EXPECT_EQ(connection.Connect(session, QString()), HRESULT_FROM_WIN32(HTTP_ERROR_INVALID_URL));
    ASSERT_EQ(connection.Connect(session, QStringLiteral("127.0.0.1"), 81), S_OK);
    CWinHttpRequest request;
    EXPECT_EQ(request.Open(connection, QStringLiteral("/"), QStringLiteral("GET /x HTTP/1.1\r\nX:")),
              HRESULT_FROM_WIN32(HTTP_ERROR_INVALID_PARAMETER));
    EXPECT_EQ(request.Close(), S_FALSE);
    ASSERT_EQ(request.Open(connection, QStringLiteral("/")), S_OK);
    EXPECT_EQ(request.SendRequest(QStringLiteral("X-Bad\r\n"), nullptr, 0, 0),
              HRESULT_FROM_WIN32(HTTP_ERROR_INVALID_HEADER));
    EXPECT_EQ(request.Close(), S_OK);
}

} // namespace
