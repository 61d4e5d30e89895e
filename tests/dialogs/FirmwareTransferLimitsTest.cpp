// How long and how often the firmware transfers may talk to a thermostat's
// web server that misbehaves: the version document has the deadline of every
// small document, the uploads only the stall rule, and a challenge the
// transfers cannot answer costs at most two connections.
#include "dialogs/CFirmwareUploader.h"

#include "common/Pump.h"
#include "platform/CJovSettings.h"
#include "platform/MessageTarget.h"
#include "sim/HttpSimServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;
using sim::HttpSimRequest;
using sim::HttpSimResponse;
using sim::HttpSimServer;

namespace {

class Owner : public MessageTarget
{
public:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case WMU_FW_VERSIONS: errors.push_back(TakePayload<SFirmwareVersionResult>(wParam)->strError); break;
        case WMU_FW_IMG_DONE:
        case WMU_FW_BIN_DONE:
        case WMU_FW_REBOOT_DONE: errors.push_back(TakePayload<SFirmwareTransferResult>(wParam)->strError); break;
        case WMU_FW_PROGRESS: break;
        default: return MessageTarget::WindowProc(msg, wParam, lParam);
        }
        return 0;
    }
    std::vector<QString> errors; // one per transfer that ended
};

class FirmwareTransferLimitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_session.Open(QStringLiteral("Quillo Update")), S_OK);
        settings::DocumentDeadline.Write(1000);
        m_strImg = m_dir.filePath(QStringLiteral("unit v2.05.img"));
        QFile f(m_strImg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'i'));
    }
    void TearDown() override { settings::DocumentDeadline.Remove(); }

    // Starts the transfer as the dialog does and waits for its one result.
    QString Run(CFirmwareUploader& t, HttpSimServer& server, const QString& path, const QString& verb,
                const QString& upload = QString())
    {
        m_connection.Close();
        t.m_strServerUsername = QStringLiteral("admin");
        t.m_strServerPassword = QStringLiteral("pw");
        t.m_dwServerAuthScheme = HTTP_AUTH_SCHEME_BASIC;
        t.m_bServerPreauthentication = true;
        t.m_strFileToUpload = upload;
        EXPECT_EQ(m_connection.Connect(m_session, QStringLiteral("127.0.0.1"), server.Port()), S_OK);
        EXPECT_EQ(t.Initialize(m_connection, path, verb), S_OK);
        EXPECT_EQ(t.SendRequest(), S_OK);
        const std::size_t nBefore = m_owner.errors.size();
        if (!test::PumpUntil([&] { return m_owner.errors.size() > nBefore; }, 20000))
            return QStringLiteral("<no result>");
        test::PumpFor(50);
        EXPECT_EQ(m_owner.errors.size(), nBefore + 1);
        return m_owner.errors.back();
    }

    Owner m_owner;
    CWinHttpSession m_session;
    CWinHttpConnection m_connection;
    QTemporaryDir m_dir;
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

} // namespace

// A version document that comes a byte every 300 ms never stalls; the
// deadline ends it as timed out (WinHTTP error 12002).
TEST_F(FirmwareTransferLimitsTest, AVersionDocumentThatTricklesEndsAtTheDeadline)
{
    HttpSimServer server([](const HttpSimRequest&) {
        return Trickled("<response><fwversion>v2.05</fwversion><htmlversion>v3.10</htmlversion></response>");
    });
    CGetFirmwareVersion get(m_owner.GetSafeHwnd());
    EXPECT_EQ(Run(get, server, QStringLiteral("/version.xml"), QStringLiteral("GET")),
              QStringLiteral("Failed to obtain HTTP response, Last HTTP Status Code:200, Error:80072EE2"));
}

// An upload is large and slow by nature: an answer slower than the deadline
// still counts.
TEST_F(FirmwareTransferLimitsTest, AnUploadIsNotCutByTheDeadline)
{
    HttpSimServer server([](const HttpSimRequest&) { return Trickled("uploaded"); });
    CUploadImg img(m_owner.GetSafeHwnd());
    EXPECT_EQ(Run(img, server, QStringLiteral("/update.htm"), QStringLiteral("POST"), m_strImg), QString());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_GT(server.Requests()[0].strBody.size(), 1000u);
}

// A thermostat's web server that wants only a scheme the transfers do not
// speak, and hangs up after each challenge: one refused login, at most two
// connections, for the version read and for the upload alike.
TEST_F(FirmwareTransferLimitsTest, AChallengeForAnUnspokenSchemeCostsAtMostTwoConnections)
{
    for (const char* pszChallenge : {"NTLM", "Negotiate", "Negotiate, NTLM"}) {
        SCOPED_TRACE(pszChallenge);
        HttpSimServer server(ChallengeAndHangUp(pszChallenge));
        CGetFirmwareVersion get(m_owner.GetSafeHwnd());
        EXPECT_EQ(Run(get, server, QStringLiteral("/version.xml"), QStringLiteral("GET")),
                  QStringLiteral("Failed to obtain HTTP response, Last HTTP Status Code:401, Error:80072EEF"));
        EXPECT_LE(server.ConnectionCount(), 2);

        HttpSimServer uploadServer(ChallengeAndHangUp(pszChallenge));
        CUploadImg img(m_owner.GetSafeHwnd());
        EXPECT_EQ(Run(img, uploadServer, QStringLiteral("/update.htm"), QStringLiteral("POST"), m_strImg),
                  QStringLiteral("Failed to obtain HTTP response, Last HTTP Status Code:401, Error:80072EEF"));
        EXPECT_LE(uploadServer.ConnectionCount(), 2);
    }
}
