// The four firmware transfers against a loopback web server: the wire format
// of the uploads byte for byte, the credentials, the failure texts, the
// reboot that is never answered, and how long and how often they may talk to
// a web server that misbehaves.
#include "dialogs/CFirmwareUploader.h"

#include "common/Pump.h"
#include "platform/CJovSettings.h"
#include "platform/Message.h"
#include "platform/MessageTarget.h"
#include "sim/HttpSimServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace plat;
using sim::HttpSimRequest;
using sim::HttpSimResponse;
using sim::HttpSimServer;

namespace {

// The owner window: keeps every result and progress count in arrival order.
class Owner : public MessageTarget
{
public:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case WMU_FW_VERSIONS:
            versions.push_back(*TakePayload<SFirmwareVersionResult>(wParam));
            messages.push_back(msg);
            break;
        case WMU_FW_IMG_DONE:
        case WMU_FW_BIN_DONE:
        case WMU_FW_REBOOT_DONE:
            transfers.push_back(*TakePayload<SFirmwareTransferResult>(wParam));
            messages.push_back(msg);
            break;
        case WMU_FW_PROGRESS: progress.push_back(std::uint32_t(wParam)); break;
        default: return MessageTarget::WindowProc(msg, wParam, lParam);
        }
        return 0;
    }
    std::size_t Results() const { return messages.size(); }

    std::vector<UINT> messages; // result messages only
    std::vector<SFirmwareVersionResult> versions;
    std::vector<SFirmwareTransferResult> transfers;
    std::vector<std::uint32_t> progress;
};

std::string Pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = char((i * 37 + 11) % 256); // every byte value, CR and LF among them
    return s;
}

class FirmwareTransfersTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(m_session.Open(QStringLiteral("Quillo Update")), S_OK); }

    QString WriteFile(const QString& name, const std::string& content)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content.data(), qint64(content.size()));
        return path;
    }

    // Sends one request the way the dialog does, and waits for its one result,
    // then a little longer so that a second one would be seen.
    void Run(CFirmwareUploader& t, std::uint16_t nPort, const QString& path, const QString& verb,
             const QString& user = QString(), const QString& password = QString(), const QString& upload = QString())
    {
        t.Close();
        m_connection.Close();
        t.m_dwID = 0x1234;
        t.m_strServerUsername = user;
        t.m_strServerPassword = password;
        t.m_dwServerAuthScheme = HTTP_AUTH_SCHEME_BASIC;
        t.m_bServerPreauthentication = true;
        t.m_strFileToUpload = upload;
        ASSERT_EQ(m_connection.Connect(m_session, QStringLiteral("127.0.0.1"), nPort), S_OK);
        ASSERT_EQ(t.Initialize(m_connection, path, verb), S_OK);
        ASSERT_EQ(t.SendRequest(), S_OK);
        const std::size_t nBefore = m_owner.Results();
        ASSERT_TRUE(test::PumpUntil([&] { return m_owner.Results() > nBefore; }));
        test::PumpFor(50);
        ASSERT_EQ(m_owner.Results(), nBefore + 1);
    }

    Owner m_owner;
    CWinHttpSession m_session;
    CWinHttpConnection m_connection;
    QTemporaryDir m_dir;
};

// What the thermostat must see of an upload: the boundary with its dash
// counts, the part's head, the file in pieces of 400 bytes and the closing
// line right after the file's last byte.
TEST_F(FirmwareTransfersTest, ImgUploadGoesOutByteForByteInFiveWrites)
{
    HttpSimServer server([](const HttpSimRequest&) { return HttpSimResponse::Text(200, "done"); });
    const std::string content = Pattern(1000);
    const QString path = WriteFile(QStringLiteral("unit v2.05.img"), content);
    CUploadImg img(m_owner.GetSafeHwnd());
    Run(img, server.Port(), QStringLiteral("/update.htm"), QStringLiteral("POST"), QStringLiteral("admin"),
        QStringLiteral("s3cret"), path);

    ASSERT_EQ(m_owner.transfers.size(), 1u);
    EXPECT_EQ(m_owner.messages[0], WMU_FW_IMG_DONE);
    EXPECT_EQ(m_owner.transfers[0].dwID, 0x1234u);
    EXPECT_EQ(m_owner.transfers[0].strError, QString());
    EXPECT_EQ(m_owner.transfers[0].hrResult, S_OK);

    const std::vector<HttpSimRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const HttpSimRequest& r = requests[0];
    EXPECT_EQ(r.strRequestLine, "POST /update.htm HTTP/1.1");
    EXPECT_EQ(r.Header("Authorization"), HttpSimServer::BasicCredentials("admin", "s3cret"));
    const std::string type = r.Header("Content-Type");
    const std::string kTypePrefix = "multipart/form-data; boundary=" + std::string(27, '-');
    ASSERT_EQ(type.compare(0, kTypePrefix.size(), kTypePrefix), 0) << type;
    const std::string number = type.substr(kTypePrefix.size());
    ASSERT_FALSE(number.empty());
    EXPECT_EQ(number.find_first_not_of("-0123456789"), std::string::npos) << number;

    const std::string opening = std::string(29, '-') + number +
                                "\r\nContent-Disposition: form-data; name=\"hexfile\"; filename=\"unit v2.05.img\"\r\n"
                                "Content-Type: application/octet-stream\r\n\r\n";
    const std::string closing = std::string(29, '-') + number + "--\r\n";
    EXPECT_EQ(r.strBody, opening + content + closing);
    EXPECT_EQ(r.Header("Content-Length"), std::to_string(opening.size() + content.size() + closing.size()));

    EXPECT_EQ(m_owner.progress,
              (std::vector<std::uint32_t>{std::uint32_t(opening.size()), 400, 400, 200, std::uint32_t(closing.size())}));
    EXPECT_EQ(std::accumulate(m_owner.progress.begin(), m_owner.progress.end(), std::size_t(0)), r.strBody.size());
}

// An upload whose file someone changes on the disk once a given write is done.
class ChangingUpload final : public CFirmwareFileUpload
{
public:
    ChangingUpload(HWND hOwner, QString strPath, int nAfterWrite, qint64 nNewSize)
        : CFirmwareFileUpload(hOwner, WMU_FW_IMG_DONE)
        , m_strPath(std::move(strPath))
        , m_nAfterWrite(nAfterWrite)
        , m_nNewSize(nNewSize)
    {
    }
    // On the HTTP thread, before the next piece is read.
    void OnBytesSent(std::uint32_t dwBytes) override
    {
        CFirmwareFileUpload::OnBytesSent(dwBytes);
        if (++m_nWrites == m_nAfterWrite) {
            QFile f(m_strPath);
            if (f.open(QIODevice::ReadWrite))
                f.resize(m_nNewSize);
        }
    }

private:
    const QString m_strPath;
    const int m_nAfterWrite;
    const qint64 m_nNewSize;
    int m_nWrites = 0;
};

// The length goes out before the body, so the body may never be longer or
// shorter: a file that changes size on the way fails its upload, and no write
// goes past the size taken at the start.
TEST_F(FirmwareTransfersTest, FileThatChangesSizeDuringTheUploadFailsIt)
{
    const struct
    {
        const char* what;
        int nAfterWrite; // 1 is the opening block, then pieces of 400, 400 and 200
        qint64 nNewSize;
    } cases[] = {
        {"grows after the first piece", 2, 1048},
        {"grows before the last piece", 3, 1048},
        {"grows after the last piece", 4, 1048},
        {"shrinks after the first piece", 2, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpSimServer server([](const HttpSimRequest&) { return HttpSimResponse::Text(200, "done"); });
        const QString path = WriteFile(QStringLiteral("unit v2.05.img"), Pattern(1000));
        ChangingUpload img(m_owner.GetSafeHwnd(), path, c.nAfterWrite, c.nNewSize);
        m_owner.transfers.clear();
        m_owner.progress.clear();
        Run(img, server.Port(), QStringLiteral("/update.htm"), QStringLiteral("POST"), QString(), QString(), path);

        ASSERT_EQ(m_owner.transfers.size(), 1u);
        EXPECT_EQ(m_owner.transfers[0].hrResult, CFirmwareUploader::kFileChanged);
        EXPECT_FALSE(m_owner.transfers[0].strError.isEmpty());
        // Nothing the thermostat could take for a whole upload.
        EXPECT_TRUE(server.Requests().empty());
        ASSERT_GE(m_owner.progress.size(), 2u);
        const std::size_t nFileBytes =
            std::accumulate(m_owner.progress.begin() + 1, m_owner.progress.end(), std::size_t(0));
        EXPECT_LE(nFileBytes, 1000u);
        for (std::size_t i = 1; i < m_owner.progress.size(); ++i)
            EXPECT_LE(m_owner.progress[i], CFirmwareUploader::kChunkSize);
    }
}

TEST_F(FirmwareTransfersTest, BinUploadOfAnEmptyFileWithAnAwkwardName)
{
    HttpSimServer server([](const HttpSimRequest&) { return HttpSimResponse::Text(200, ""); });
    // Linux lets a file name hold a quote and line breaks; none may reach the part's head.
    const QString path = WriteFile(QStringLiteral("web\"v3.10\r\n.bin"), std::string());
    CUploadBin bin(m_owner.GetSafeHwnd());
    Run(bin, server.Port(), QStringLiteral("/loadbin"), QStringLiteral("POST"), QString(), QString(), path);

    ASSERT_EQ(m_owner.transfers.size(), 1u);
    EXPECT_EQ(m_owner.messages[0], WMU_FW_BIN_DONE);
    EXPECT_EQ(m_owner.transfers[0].strError, QString());
    const HttpSimRequest r = server.Requests().at(0);
    EXPECT_EQ(r.strRequestLine, "POST /loadbin HTTP/1.1");
    EXPECT_FALSE(r.HasHeader("Authorization")) << "no user name, no credentials";
    EXPECT_NE(r.strBody.find("filename=\"web_v3.10__.bin\"\r\n"), std::string::npos) << r.strBody;
    const std::string number = r.Header("Content-Type").substr(std::string("multipart/form-data; boundary=").size() + 27);
    EXPECT_TRUE(r.strBody.ends_with("application/octet-stream\r\n\r\n" + std::string(29, '-') + number + "--\r\n"));
    EXPECT_EQ(std::accumulate(m_owner.progress.begin(), m_owner.progress.end(), std::size_t(0)), r.strBody.size());
    EXPECT_EQ(m_owner.progress.size(), 2u);
}

TEST_F(FirmwareTransfersTest, UploadFileNameIsTheLastPathPieceWithoutQuotesOrLineBreaks)
{
    const struct
    {
        QString path;
        QString name;
    } cases[] = {
        {QStringLiteral("/home/tech/v1 builds/unit v2.05.img"), QStringLiteral("unit v2.05.img")},
        {QStringLiteral("unit.img"), QStringLiteral("unit.img")},
        {QStringLiteral("/a/say \"hi\".img"), QStringLiteral("say _hi_.img")},
        {QStringLiteral("/a/b\\c.img"), QStringLiteral("b\\c.img")},
        {QStringLiteral("/a/x\ry\nz.bin"), QStringLiteral("x_y_z.bin")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFirmwareUploader::UploadFileName(c.path), c.name) << c.path.toStdString();
}

// A challenge after the body asks for all of it again, from the opening block.
TEST_F(FirmwareTransfersTest, RefusedCredentialsAreTriedOnceMoreThenFail)
{
    HttpSimServer server([](const HttpSimRequest&) { return HttpSimResponse::Text(200, "done"); });
    server.RequireServerBasic("admin", "right");
    const std::string content = Pattern(450);
    const QString path = WriteFile(QStringLiteral("unit v2.05.img"), content);
    CUploadImg img(m_owner.GetSafeHwnd());
    Run(img, server.Port(), QStringLiteral("/update.htm"), QStringLiteral("POST"), QStringLiteral("admin"),
        QStringLiteral("wrong"), path);

    ASSERT_EQ(m_owner.transfers.size(), 1u);
    EXPECT_EQ(m_owner.transfers[0].strError,
              QStringLiteral("Failed to obtain HTTP response, Last HTTP Status Code:401, Error:80072EEF"));
    const std::vector<HttpSimRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const HttpSimRequest& r : requests) {
        EXPECT_EQ(r.Header("Authorization"), HttpSimServer::BasicCredentials("admin", "wrong"));
        const std::string number = r.Header("Content-Type").substr(std::string("multipart/form-data; boundary=").size() + 27);
        const std::string opening = std::string(29, '-') + number +
                                    "\r\nContent-Disposition: form-data; name=\"hexfile\"; filename=\"unit v2.05.img\"\r\n"
                                    "Content-Type: application/octet-stream\r\n\r\n";
        EXPECT_EQ(r.strBody, opening + content + std::string(29, '-') + number + "--\r\n");
    }
}

TEST_F(FirmwareTransfersTest, VersionReadsAndTheirFailures)
{
    const std::string kFull = "<?xml version=\"1.0\"?><response><fwversion>v2.05</fwversion><htmlversion>v3.10"
                              "</htmlversion><stackversion>s1.2</stackversion><wifiversion>w4</wifiversion>"
                              "<extra>x</extra></response>";
    sim::RefusedPort refused;
    const struct
    {
        const char* what;
        int nStatus; // 0: the refused port
        std::string body;
        QString error;
        QString fw, wifi;
    } cases[] = {
        {"document", 200, kFull, QString(), "v2.05", "w4"},
        {"no wifiversion", 200, "<response><fwversion>v2.05</fwversion></response>", QString(), "v2.05", ""},
        {"no response element", 200, "<versions><fwversion>v2</fwversion></versions>",
         "Unable to parse versions in XML response", "", ""},
        {"not found", 404, "<response><fwversion>v9</fwversion></response>",
         "Failed to obtain HTTP response, Last HTTP Status Code:404, Error:80072F79", "", ""},
        {"server error", 500, "", "Failed to obtain HTTP response, Last HTTP Status Code:500, Error:80072F79", "", ""},
        {"nobody listens", 0, "", "Failed to obtain HTTP response, Error:80072EFD", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpSimServer server([&](const HttpSimRequest&) { return HttpSimResponse::Text(c.nStatus, c.body, "text/xml"); });
        CGetFirmwareVersion get(m_owner.GetSafeHwnd());
        m_owner.versions.clear();
        Run(get, c.nStatus ? server.Port() : refused.Port(), QStringLiteral("/version.xml"), QStringLiteral("GET"),
            QStringLiteral("admin"), QStringLiteral("pw"));
        ASSERT_EQ(m_owner.versions.size(), 1u);
        const SFirmwareVersionResult& v = m_owner.versions[0];
        EXPECT_EQ(v.dwID, 0x1234u);
        EXPECT_EQ(v.strError, c.error);
        EXPECT_EQ(v.strFwVersion, c.fw);
        EXPECT_EQ(v.strWifiVersion, c.wifi);
        if (c.nStatus) {
            ASSERT_EQ(server.Requests().size(), 1u);
            EXPECT_EQ(server.Requests()[0].strRequestLine, "GET /version.xml HTTP/1.1");
            EXPECT_EQ(server.Requests()[0].Header("Authorization"), HttpSimServer::BasicCredentials("admin", "pw"));
        }
    }
    EXPECT_EQ(m_owner.Results(), std::size(cases));
}

TEST(FirmwareVersionDocument, Table)
{
    const struct
    {
        const char* doc;
        bool bOk;
        const char *fw, *html, *stack, *wifi;
    } cases[] = {
        {"<response><fwversion>v2.05</fwversion><htmlversion>v3.10</htmlversion><stackversion>s1</stackversion>"
         "<wifiversion>w2</wifiversion></response>",
         true, "v2.05", "v3.10", "s1", "w2"},
        {"<?xml version=\"1.0\"?>\n<!-- c -->\n<response><wifiversion>w2</wifiversion><fwversion>v2</fwversion>"
         "<other><fwversion>v9</fwversion></other></response>",
         true, "v2", "", "", "w2"},
        {"<response><fwversion></fwversion><htmlversion/></response>", true, "", "", "", ""},
        {"<response/>", true, "", "", "", ""},
        {"<root><response><fwversion>v2</fwversion></response></root>", false, "", "", "", ""},
        {"fwversion=v2", false, "", "", "", ""},
        {"", false, "", "", "", ""},
    };
    for (const auto& c : cases) {
        SFirmwareVersionResult r;
        EXPECT_EQ(ParseFirmwareVersions(QByteArray(c.doc), r), c.bOk) << c.doc;
        EXPECT_EQ(r.strFwVersion, QString::fromLatin1(c.fw)) << c.doc;
        EXPECT_EQ(r.strHtmlVersion, QString::fromLatin1(c.html)) << c.doc;
        EXPECT_EQ(r.strStackVersion, QString::fromLatin1(c.stack)) << c.doc;
        EXPECT_EQ(r.strWifiVersion, QString::fromLatin1(c.wifi)) << c.doc;
    }
    // Deep nesting is refused before the parser sees it.
    SFirmwareVersionResult r;
    EXPECT_FALSE(ParseFirmwareVersions(QByteArray("<response>") + QByteArray("<a>").repeated(10000), r));
}

// The thermostat restarts without answering: the request is dropped once it
// has gone out, and the owner hears of it exactly once.
TEST_F(FirmwareTransfersTest, RebootEndsOnceWithoutAnAnswer)
{
    HttpSimServer server([](const HttpSimRequest&) {
        HttpSimResponse r;
        r.mode = HttpSimResponse::Mode::Stall;
        return r;
    });
    CReboot reboot(m_owner.GetSafeHwnd());
    Run(reboot, server.Port(), QStringLiteral("/reboot.cgi"), QStringLiteral("GET"), QStringLiteral("admin"),
        QStringLiteral("pw"));
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_EQ(server.Requests()[0].strRequestLine, "GET /reboot.cgi HTTP/1.1");
    ASSERT_EQ(m_owner.transfers.size(), 1u);
    EXPECT_EQ(m_owner.messages[0], WMU_FW_REBOOT_DONE);
    EXPECT_EQ(m_owner.transfers[0].strError, QStringLiteral("Failed to obtain HTTP response, Error:80072EF1"));

    // Reused for the next thermostat, which does not listen at all.
    sim::RefusedPort refused;
    Run(reboot, refused.Port(), QStringLiteral("/reboot.cgi"), QStringLiteral("GET"));
    ASSERT_EQ(m_owner.transfers.size(), 2u);
    EXPECT_EQ(m_owner.transfers[1].strError, QStringLiteral("Failed to obtain HTTP response, Error:80072EFD"));
    EXPECT_EQ(m_owner.transfers[1].hrResult, HRESULT(0x80072EFDu));
}

TEST_F(FirmwareTransfersTest, AnUploadFileThatCannotBeOpenedFailsTheOpening)
{
    HttpSimServer server;
    CUploadImg img(m_owner.GetSafeHwnd());
    img.m_strFileToUpload = m_dir.filePath(QStringLiteral("missing v1.img"));
    ASSERT_EQ(m_connection.Connect(m_session, QStringLiteral("127.0.0.1"), server.Port()), S_OK);
    EXPECT_TRUE(FAILED(img.Initialize(m_connection, QStringLiteral("/update.htm"), QStringLiteral("POST"))));
    test::PumpFor(50);
    EXPECT_EQ(m_owner.Results(), 0u);
    EXPECT_TRUE(server.Requests().empty());
}

// The version document has the deadline of every small document, the uploads
// only the stall rule, and a challenge the transfers cannot answer costs at
// most two connections. The cases that run into the deadline shorten it.
class FirmwareTransferLimitsTest : public FirmwareTransfersTest
{
protected:
    void SetUp() override
    {
        FirmwareTransfersTest::SetUp();
        m_strImg = WriteFile(QStringLiteral("unit v2.05.img"), std::string(1000, 'i'));
    }
    void TearDown() override { settings::DocumentDeadline.Remove(); }

    // The error text of the transfer that ended last.
    QString LastError() const
    {
        if (m_owner.messages.empty())
            return QStringLiteral("<no result>");
        return m_owner.messages.back() == WMU_FW_VERSIONS ? m_owner.versions.back().strError
                                                          : m_owner.transfers.back().strError;
    }

    QString m_strImg;
};

// A web server that wants a scheme of its own and hangs up after saying so.
HttpSimServer::Handler ChallengeAndHangUp(const std::string& challenge)
{
    return [challenge](const HttpSimRequest&) {
        HttpSimResponse r = HttpSimResponse::Text(401, "<html>login</html>");
        r.headers.emplace_back("WWW-Authenticate", challenge);
        r.bCloseAfter = true;
        return r;
    };
}

HttpSimResponse Trickled(std::string body)
{
    HttpSimResponse r = HttpSimResponse::Text(200, std::move(body), "text/xml");
    r.nPieceSize = 1;
    r.nPieceDelayMs = 300;
    return r;
}

// A version document that comes a byte every 300 ms never stalls; the
// deadline ends it as timed out (WinHTTP error 12002).
TEST_F(FirmwareTransferLimitsTest, AVersionDocumentThatTricklesEndsAtTheDeadline)
{
    settings::DocumentDeadline.Write(1000);
    HttpSimServer server([](const HttpSimRequest&) {
        return Trickled("<response><fwversion>v2.05</fwversion><htmlversion>v3.10</htmlversion></response>");
    });
    CGetFirmwareVersion get(m_owner.GetSafeHwnd());
    Run(get, server.Port(), QStringLiteral("/version.xml"), QStringLiteral("GET"), QStringLiteral("admin"),
        QStringLiteral("pw"));
    EXPECT_EQ(LastError(), QStringLiteral("Failed to obtain HTTP response, Last HTTP Status Code:200, Error:80072EE2"));
}

// An upload is large and slow by nature: an answer slower than the deadline
// still counts.
TEST_F(FirmwareTransferLimitsTest, AnUploadIsNotCutByTheDeadline)
{
    settings::DocumentDeadline.Write(1000);
    HttpSimServer server([](const HttpSimRequest&) { return Trickled("uploaded"); });
    CUploadImg img(m_owner.GetSafeHwnd());
    Run(img, server.Port(), QStringLiteral("/update.htm"), QStringLiteral("POST"), QStringLiteral("admin"),
        QStringLiteral("pw"), m_strImg);
    EXPECT_EQ(LastError(), QString());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_GT(server.Requests()[0].strBody.size(), 1000u);
}

// A thermostat's web server that wants only a scheme the transfers do not
// speak, and hangs up after each challenge: one refused login, at most two
// connections, for the version read and for the upload alike.
TEST_F(FirmwareTransferLimitsTest, AChallengeForAnUnspokenSchemeCostsAtMostTwoConnections)
{
    const QString kRefused = QStringLiteral("Failed to obtain HTTP response, Last HTTP Status Code:401, Error:80072EEF");
    for (const char* pszChallenge : {"NTLM", "Negotiate", "Negotiate, NTLM"}) {
        SCOPED_TRACE(pszChallenge);
        HttpSimServer server(ChallengeAndHangUp(pszChallenge));
        CGetFirmwareVersion get(m_owner.GetSafeHwnd());
        Run(get, server.Port(), QStringLiteral("/version.xml"), QStringLiteral("GET"), QStringLiteral("admin"),
            QStringLiteral("pw"));
        EXPECT_EQ(LastError(), kRefused);
        EXPECT_LE(server.ConnectionCount(), 2);

        HttpSimServer uploadServer(ChallengeAndHangUp(pszChallenge));
        CUploadImg img(m_owner.GetSafeHwnd());
        Run(img, uploadServer.Port(), QStringLiteral("/update.htm"), QStringLiteral("POST"), QStringLiteral("admin"),
            QStringLiteral("pw"), m_strImg);
        EXPECT_EQ(LastError(), kRefused);
        EXPECT_LE(uploadServer.ConnectionCount(), 2);
    }
}

} // namespace
