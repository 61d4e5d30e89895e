// Saves a picture of the main window with a small sample project, for the
// README. Runs only when CORVANE_SCREENSHOT names the file to write, for
// example under Xvfb (one command line):
//   CORVANE_SCREENSHOT=docs/screenshot.png QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x900x24"
//   build/test/tests/test_shell --gtest_filter='Screenshot*'
#include "ShellTestSupport.h"

#include <QPixmap>

#include "shell/CMonitorBarPovYil.h"
#include "shell/CMonitorBarRelay.h"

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
    test::PumpUntil([] { return false; }, 600);
    m_pApp->OnIdle(0);
    test::PumpFor(200);
    const QPixmap picture = pFrame->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(strFile));
}
