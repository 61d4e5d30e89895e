// A walk through the import and cloud-connect dialogs in the running program
// with real widgets and message boxes, saving a picture at each step. Runs
// only when CORVANE_DIALOG_SHOTS names a folder, under Xvfb (one command line):
//   CORVANE_DIALOG_SHOTS=/tmp/shots QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
//   xvfb-run -a -s "-screen 0 1400x900x24" build/test/tests/test_dialogs --gtest_filter='CloudDialogsWalkthrough*'
// (the X11 platform's D-Bus library keeps a buffer the leak checker reports).
// Every server is on loopback.
#include "shell/ShellTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include "comm/CProxy.h"
#include "common/TestEnvironment.h"
#include "common/UiActions.h"
#include "dialogs/CCloudConnectSettingsDlg.h"
#include "dialogs/CImportPovYilDlg.h"
#include "platform/DlgItem.h"
#include "shell/CMonitorBarPovYil.h"
#include "sim/HttpSimServer.h"
#include "sim/PovYilServer.h"

namespace {

class CloudDialogsWalkthrough : public stest::ShellTest
{
protected:
    void Shot(QWidget* pWidget, const char* pszName)
    {
        test::PumpFor(150);
        EXPECT_TRUE(pWidget->grab().save(m_strShots + u'/' + QString::fromLatin1(pszName)));
    }

    // Pictures and closes the next message box; the button press that opens
    // it runs the box's own loop, in which this timer fires.
    void AnswerNextBox(const char* pszName)
    {
        auto* pTimer = new QTimer;
        pTimer->setInterval(50);
        QObject::connect(pTimer, &QTimer::timeout, [this, pTimer, strName = QString::fromLatin1(pszName)] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!pBox || !pBox->isVisible())
                return;
            pTimer->stop();
            pTimer->deleteLater();
            m_boxes << pBox->text();
            pBox->grab().save(m_strShots + u'/' + strName);
            pBox->buttons().first()->click();
        });
        pTimer->start();
    }

    QString m_strShots;
    QStringList m_boxes;
};

} // namespace

TEST_F(CloudDialogsWalkthrough, EveryButtonOnce)
{
    m_strShots = qEnvironmentVariable("CORVANE_DIALOG_SHOTS");
    if (m_strShots.isEmpty())
        GTEST_SKIP() << "CORVANE_DIALOG_SHOTS is not set";
    QDir().mkpath(m_strShots);
    test::TestEnvironment::ScriptUi(false);

    sim::PovYilServer thermostat;
    ASSERT_TRUE(thermostat.Start());
    // It takes the cloud account's login, which the import gives it.
    thermostat.With([](sim::PovYilThermostat& t) {
        t.SetCredentials("me@example.com", "s3cret");
        return 0;
    });
    const std::string route = "<route><deviceName>Lobby</deviceName><MACaddress>00:1A:2B:00:00:01</MACaddress>"
                              "<IPaddress>127.0.0.1</IPaddress><portNumber>"
                              + std::to_string(thermostat.Port())
                              + "</portNumber><httpPortNum>80</httpPortNum><WANaddress>203.0.113.10</WANaddress>"
                                "<location>Head Office</location></route>";
    std::atomic<int> nStatus{200};
    sim::HttpSimServer cloud([&](const sim::HttpSimRequest&) {
        auto response = sim::HttpSimResponse::Text(nStatus, "<remoteLogin>" + route + "</remoteLogin>", "text/xml");
        response.nPieceSize = 64;
        response.nPieceDelayMs = 150;
        return response;
    });
    settings::CloudHost.Write(QStringLiteral("http://127.0.0.1:%1").arg(cloud.Port()));

    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    pFrame->resize(1100, 700);
    pFrame->show();

    // Import: the checks, a transfer, its result in the tree.
    {
        CImportPovYilDlg dlg(false, pFrame);
        dlg.show();
        Shot(&dlg, "01-import.png");
        AnswerNextBox("02-import-no-user.png");
        EXPECT_TRUE(test::Click(&dlg, plat::IDOK));
        test::Type(&dlg, CImportPovYilDlg::IDC_USER, QStringLiteral("me@example.com"));
        test::Type(&dlg, CImportPovYilDlg::IDC_PASSWORD, QStringLiteral("s3cret"));
        EXPECT_TRUE(test::Click(&dlg, CImportPovYilDlg::IDC_LAN));
        EXPECT_TRUE(test::Click(&dlg, plat::IDOK));
        Shot(&dlg, "03-import-running.png");
        EXPECT_TRUE(test::PumpUntil([&] { return !dlg.isVisible(); }));
        EXPECT_EQ(dlg.result(), plat::IDOK);
    }
    Shot(pFrame, "04-after-import.png");

    // Closed while the answer is on its way, then a server failure.
    {
        CImportPovYilDlg dlg(true, pFrame);
        dlg.GetImport().m_strUser = QStringLiteral("me@example.com");
        dlg.GetImport().m_strPassword = QStringLiteral("s3cret");
        dlg.show();
        EXPECT_TRUE(test::Click(&dlg, CImportPovYilDlg::IDC_INTERNET));
        EXPECT_TRUE(test::Click(&dlg, plat::IDOK));
        EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
        EXPECT_EQ(dlg.result(), plat::IDCANCEL);
        test::PumpFor(1500);
    }
    {
        nStatus = 500;
        CImportPovYilDlg dlg(false, pFrame);
        dlg.GetImport().m_strUser = QStringLiteral("me@example.com");
        dlg.GetImport().m_strPassword = QStringLiteral("s3cret");
        dlg.show();
        AnswerNextBox("05-import-server-error.png");
        EXPECT_TRUE(test::Click(&dlg, plat::IDOK));
        EXPECT_TRUE(test::PumpUntil([&] { return m_boxes.size() == 2; }));
        Shot(&dlg, "06-import-after-failure.png");
        EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
    }

    // Cloud connect: the imported thermostat goes online, is read and written.
    pFrame->SetWorkOffline(false);
    std::vector<uint32_t> stats;
    Doc()->GetElementsByType(ET_POVYIL, stats);
    ASSERT_EQ(stats.size(), 1u);
    ASSERT_TRUE(test::PumpUntil([&] { return Doc()->GetPovYilData(stats[0])->IsEstablished(); }));
    {
        CCloudConnectSettingsDlg dlg(*pFrame->GetPovYilBar(), pFrame);
        dlg.show();
        Shot(&dlg, "07-cloud-connect.png");
        AnswerNextBox("08-cloud-connect-nothing-selected.png");
        EXPECT_TRUE(test::Click(&dlg, CCloudConnectSettingsDlg::IDC_READ));
        qobject_cast<QListWidget*>(dlg.GetDlgItem(CCloudConnectSettingsDlg::IDC_LIST))->item(0)->setSelected(true);
        EXPECT_TRUE(test::Click(&dlg, CCloudConnectSettingsDlg::IDC_READ));
        EXPECT_TRUE(test::PumpUntil(
            [&] { return !dlg.GetDlgItemText(CCloudConnectSettingsDlg::IDC_TIMEOUT).isEmpty(); }));
        Shot(&dlg, "09-cloud-connect-read.png");
        test::Type(&dlg, CCloudConnectSettingsDlg::IDC_SERVER, QStringLiteral("cloud.test"));
        AnswerNextBox("10-cloud-connect-updated.png");
        EXPECT_TRUE(test::Click(&dlg, CCloudConnectSettingsDlg::IDC_UPDATE));
        EXPECT_TRUE(test::PumpUntil([&] { return m_boxes.size() == 4; }));
        EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(m_boxes, (QStringList{u"User name name cannot be empty."_qs,
                                    u"The cloud service could not answer (HTTP status 500)."_qs,
                                    u"Please select only one thermostat before using the Read button."_qs,
                                    u"Setting 1 thermostat: COMPLETED"_qs}));

    pFrame->GetProxy().FreeAllControllers();
    thermostat.Stop();
    settings::CloudHost.Write(QString());
    test::TestEnvironment::ScriptUi(true);
}
