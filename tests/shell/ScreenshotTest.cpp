// Saves pictures of the main window for the README: a small sample project,
// and the status page of a simulated thermostat. Runs only when
// CORVANE_SCREENSHOT (the sample project) or CORVANE_STATUS_SCREENSHOT (the
// status page) names the file to write, for example under Xvfb (one command line):
//   CORVANE_SCREENSHOT=docs/screenshot.png QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x900x24"
//   build/test/tests/test_shell --gtest_filter='Screenshot*'
#include "ShellTestSupport.h"

#include <QPixmap>

#include "comm/CProxy.h"
#include "common/LoopbackStat.h"
#include "platform/CJovSettings.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CMonitorBarRelay.h"
#include "sim/PovYilServer.h"

namespace {
using ScreenshotTest = stest::ShellTest;
}

TEST_F(ScreenshotTest, MainWindowWithASampleProject)
{
    const QString strFile = qEnvironmentVariable("CORVANE_SCREENSHOT");
    if (strFile.isEmpty())
        GTEST_SKIP() << "CORVANE_SCREENSHOT is not set";
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    AddSampleProject();
    pFrame->GetRelayBar()->show();
    pFrame->resizeDocks({pFrame->GetRelayBar(), pFrame->GetPovYilBar()}, {120, 160}, Qt::Vertical);
    pFrame->GetLeftView()->SelectItemByID(m_dwLobby);
    pFrame->resize(1200, 780);
    pFrame->show();
    test::PumpFor(600);
    m_pApp->OnIdle(0);
    test::PumpFor(200);
    const QPixmap picture = pFrame->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(strFile));
}

TEST_F(ScreenshotTest, StatusPageOfASimulatedThermostat)
{
    const QString strFile = qEnvironmentVariable("CORVANE_STATUS_SCREENSHOT");
    if (strFile.isEmpty())
        GTEST_SKIP() << "CORVANE_STATUS_SCREENSHOT is not set";
    sim::PovYilServer server;
    ASSERT_TRUE(server.Start());
    server.With([](sim::PovYilThermostat& t) {
        t.Set("stage", "1");
        t.Set("override.left", "0:15");
        t.Set("readings", "71,44,40,65,NA,NA,0");
        t.Set("led.yellow", "ON");
        return 0;
    });
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    auto pLocation = std::make_unique<Elements::SLocationData>(Doc()->NewElementID());
    pLocation->strName = QStringLiteral("Head Office");
    const uint32_t dwLocation = pLocation->dwID;
    ASSERT_TRUE(CElementFactory::AddLocation(std::move(pLocation)));
    const uint32_t dwStat = CElementFactory::CreatePovYil(test::LoopbackStat(QStringLiteral("Lobby"), server.Port()), dwLocation);
    pFrame->resize(1280, 860);
    pFrame->show();
    pFrame->GetLeftView()->SelectItemByID(dwStat);
    pFrame->SetWorkOffline(false);
    // Logged in, read, and the page's own reads answered.
    ASSERT_TRUE(test::PumpUntil([&] { return !Doc()->GetPovYilData(dwStat)->lstStatus.empty(); }));
    test::PumpFor(1500);
    m_pApp->OnIdle(0);
    test::PumpFor(200);
    const QPixmap picture = pFrame->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(strFile));
    pFrame->GetProxy().FreeAllControllers();
    server.Stop();
}
