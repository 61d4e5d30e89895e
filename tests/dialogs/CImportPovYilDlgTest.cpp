// The import dialog against a loopback cloud service: its checks, the one
// transfer it runs at a time, and closing it while the answer is on its way.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>

#include "common/MessageTexts.h"
#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "common/UiActions.h"
#include "dialogs/CImportPovYilDlg.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SLocationData.h"
#include "model/SPovYilData.h"
#include "platform/CJovSettings.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/UiScript.h"
#include "sim/HttpSimServer.h"

using Dlg = CImportPovYilDlg;
using sim::HttpSimResponse;

namespace {

const char kOneRoute[] = "<remoteLogin><route><deviceName>Lobby</deviceName><MACaddress>00:1A:2B:00:00:01</MACaddress>"
                         "<IPaddress>192.168.1.21</IPaddress><portNumber>10001</portNumber>"
                         "<httpPortNum>80</httpPortNum><WANaddress>203.0.113.10</WANaddress>"
                         "<location>Plant</location></route></remoteLogin>";

// Each test gets its own document and loopback server, and the cloud host setting points at that
// server's port for the length of the test.
class ImportDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CJovDoc::SetDoc(&doc);
        g_bWorkOffline = true;
        // The handler reads strBody and bSlow when each request arrives, not when it is installed,
        // so a test can change either one before the dialog sends its request.
        server.SetHandler([this](const sim::HttpSimRequest&) {
            HttpSimResponse response = HttpSimResponse::Text(200, strBody, "text/xml");
            if (bSlow) {
                // The whole answer takes about a second.
                response.nPieceSize = 16;
                response.nPieceDelayMs = 40;
            }
            return response;
        });
        ASSERT_TRUE(settings::CloudHost.Write(QStringLiteral("http://127.0.0.1:%1").arg(server.Port())));
    }

    // Undoes SetUp in reverse order: the host is cleared, g_bWorkOffline is set back to false, and
    // the document is no longer current.
    void TearDown() override
    {
        settings::CloudHost.Write(QString());
        g_bWorkOffline = false;
        CJovDoc::SetDoc(nullptr);
    }

    // Counts the document's elements whose type matches the mask; ClosedDuringATransfer passes
    // ET_LOCATION | ET_POVYIL so that a single call covers both kinds.
    size_t Count(uint32_t dwMask) const
    {
        std::vector<uint32_t> ids;
        doc.GetElementsByType(dwMask, ids);
        return ids.size();
    }

    CJovDoc doc;
    sim::HttpSimServer server;
    // Atomic because the request handler reads it and the test body writes it.
    std::atomic<bool> bSlow{false};
    std::string strBody = kOneRoute;
};

} // namespace

// Both field checks run before any request goes out: each rejected OK shows one message and leaves
// the dialog open, and the server sees nothing until both fields are filled.
TEST_F(ImportDlgTest, ChecksTheFieldsThenImportsAndCloses)
{
    Dlg dlg;
    dlg.GetImport().m_strUser = QStringLiteral("me@example.com");
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u"Import Thermostats");
        EXPECT_EQ(plat::GetDlgItemText(&d, Dlg::IDC_USER), u"me@example.com");
        EXPECT_EQ(plat::GetDlgItemText(&d, Dlg::IDC_PASSWORD), u"");
        EXPECT_EQ(plat::IsDlgButtonChecked(&d, Dlg::IDC_INTERNET), plat::BST_CHECKED);
        EXPECT_EQ(plat::IsDlgButtonChecked(&d, Dlg::IDC_LAN), plat::BST_UNCHECKED);

        // The message box is scripted, so its answer has to be queued before the click that shows
        // it.
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_TRUE(test::Click(&d, plat::IDOK)); // no password
        test::Type(&d, Dlg::IDC_USER, QString());
        test::Type(&d, Dlg::IDC_PASSWORD, QStringLiteral("s3cret"));
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_TRUE(test::Click(&d, plat::IDOK)); // no user name
        // Password is checked first: with both fields empty, the password message is the one
        // shown.
        EXPECT_EQ(test::MessageTexts(), (QStringList{u"Password cannot be empty."_qs, u"User name name cannot be empty."_qs}));
        EXPECT_EQ(server.Requests().size(), 0u);
        EXPECT_TRUE(d.isVisible());

        test::Type(&d, Dlg::IDC_USER, QStringLiteral("me@example.com"));
        // LAN is chosen before OK; after the answer arrives the stored address is the LAN one, not
        // the WAN one.
        EXPECT_TRUE(test::Click(&d, Dlg::IDC_LAN));
        EXPECT_TRUE(test::Click(&d, plat::IDOK));
        // The import finishes asynchronously, and the dialog hides itself when it succeeds, so the
        // test pumps events until it is hidden.
        test::PumpUntil([&] { return !d.isVisible(); });
        return d.result();
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(server.Requests().size(), 1u);
    ASSERT_EQ(Count(ET_POVYIL), 1u);
    std::vector<uint32_t> ids;
    doc.GetElementsByType(ET_POVYIL, ids);
    const auto* pStat = doc.GetPovYilData(ids[0]);
    EXPECT_EQ(pStat->strName, u"Lobby");
    EXPECT_EQ(pStat->addr.sin_addr.s_addr, inet_addr("192.168.1.21")); // the LAN address, chosen before the answer
    EXPECT_EQ(pStat->strPassword, u"s3cret");
    // Once DoModal returns, the password field reads empty, though the stored element still keeps
    // the password.
    EXPECT_EQ(plat::GetDlgItemText(&dlg, Dlg::IDC_PASSWORD), u"");
}

// A reply that has no route fails the import: the single message is shown, the password is
// cleared, OK is enabled again, and the dialog only closes on Cancel.
TEST_F(ImportDlgTest, AFailedImportStaysOpenWithThePasswordEmptied)
{
    strBody = "<remoteLogin/>";
    Dlg dlg(true);
    dlg.GetImport().m_strUser = QStringLiteral("me@example.com");
    dlg.GetImport().m_strPassword = QStringLiteral("s3cret");
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(plat::GetDlgItemText(&d, Dlg::IDC_PASSWORD), u"s3cret");
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_TRUE(test::Click(&d, plat::IDOK));
        // Pumping stops once the message has been recorded, and 50 ms more lets any later updates
        // land before the dialog's state is read.
        EXPECT_TRUE(test::PumpUntil([&] { return !test::MessageTexts().isEmpty(); }));
        test::PumpFor(50);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(plat::GetDlgItemText(&d, Dlg::IDC_PASSWORD), u"");
        EXPECT_TRUE(plat::GetDlgItem(&d, plat::IDOK)->isEnabled());
        EXPECT_TRUE(test::Click(&d, plat::IDCANCEL));
        return d.result();
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(test::MessageTexts(), QStringList{u"No devices found on server."_qs});
    EXPECT_TRUE(dlg.IsRefreshOnly());
    EXPECT_TRUE(dlg.GetImport().m_bRefreshOnly);
}

// While the answer is awaited OK starts nothing more, and closing the
// dialog cancels the transfer: nothing arrives afterwards.
TEST_F(ImportDlgTest, ClosedDuringATransfer)
{
    bSlow = true;
    {
        Dlg dlg;
        dlg.GetImport().m_strUser = QStringLiteral("me@example.com");
        dlg.GetImport().m_strPassword = QStringLiteral("s3cret");
        plat::script::PushModalAction([&](QDialog& d) {
            EXPECT_TRUE(test::Click(&d, plat::IDOK));
            // Waits until the server has really received the request, so the second OK click
            // happens mid-transfer.
            EXPECT_TRUE(server.WaitForRequests(1));
            EXPECT_FALSE(test::Click(&d, plat::IDOK)); // disabled while the answer is awaited
            EXPECT_TRUE(test::Click(&d, plat::IDCANCEL));
            return d.result();
        });
        EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
        // The transfer has stopped by the time DoModal returns.
        EXPECT_FALSE(dlg.GetImport().IsRunning());
        // Long enough for the whole answer, had the transfer gone on.
        test::PumpFor(1500);
    }
    // Pumping continues after the dialog is destroyed, and afterwards there are no messages, no
    // new elements and still just the one request.
    test::PumpFor(100);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(test::MessageTexts().isEmpty());
    EXPECT_EQ(Count(ET_LOCATION | ET_POVYIL), 0u);
}
