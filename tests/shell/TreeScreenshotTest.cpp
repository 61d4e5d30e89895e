// Saves pictures of the tree's context menus and of the relay table, shown as
// the program shows them. Runs only when CORVANE_TREE_SCREENSHOTS names a
// folder, for example under Xvfb (one command line):
//   CORVANE_TREE_SCREENSHOTS=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x900x24"
//   build/test/tests/test_shell --gtest_filter='TreeScreenshot*'
#include "ShellTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QStandardItem>
#include <QTimer>

#include "common/TestEnvironment.h"
#include "comm/CProxy.h"
#include "common/Pump.h"
#include "platform/CJovSettings.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/SThermostatData.h"
#include "shell/CMonitorBarRelay.h"
#include "sim/WebRelaySim.h"
#include "views/WebRelayTestProject.h"

namespace {
using TreeScreenshotTest = stest::ShellTest;
}

TEST_F(TreeScreenshotTest, ContextMenusAndTheRelayTable)
{
    const QString strDir = qEnvironmentVariable("CORVANE_TREE_SCREENSHOTS");
    if (strDir.isEmpty())
        GTEST_SKIP() << "CORVANE_TREE_SCREENSHOTS is not set";
    QDir().mkpath(strDir);
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const uint32_t dwOffice = AddSampleProject();
    pFrame->GetRelayBar()->show();
    pFrame->resize(1200, 780);
    pFrame->show();
    test::PumpFor(300);
    CLeftView* pTree = pFrame->GetLeftView();
    pTree->ExpandAll(pTree->GetItemByID(dwOffice));
    // A serial controller of model 2 with a wired thermostat and a relay module.
    Elements::SControllerKazData kaz(Doc()->NewElementID());
    kaz.strName = QStringLiteral("Plant Room");
    kaz.nModel = 2;
    ASSERT_TRUE(CElementFactory::AddControllerKaz(kaz));
    Elements::SThermostatData stat(Doc()->NewElementID());
    stat.strName = QStringLiteral("Zone 1");
    stat.dwParentID = kaz.dwID;
    stat.strModel = QStringLiteral("HP32-BAXO");
    ASSERT_TRUE(CElementFactory::AddThermostat(stat));
    Elements::SControllerRelayData module(Doc()->NewElementID());
    module.strName = QStringLiteral("Pumps");
    module.dwParentID = kaz.dwID;
    module.wNetworkAddress = 64;
    ASSERT_TRUE(Doc()->AddControllerRelay(module));
    pTree->InsertItem(module.dwID, kaz.dwID);
    pTree->ExpandItemByID(kaz.dwID);
    test::PumpFor(100);

    // The menus run for real: the scripted seams are off while each shows.
    test::TestEnvironment::ScriptUi(false);
    const struct
    {
        const char* pszName;
        uint32_t dwID;
    } items[] = {{"empty", 0},           {"location", dwOffice}, {"thermostat", m_dwLobby},
                 {"customurl", m_dwUrl}, {"webrelay", m_dwRelay}, {"controller", kaz.dwID},
                 {"relaymodule", module.dwID}, {"wiredstat", stat.dwID}};
    for (const auto& item : items) {
        QPoint pt(5, pTree->viewport()->height() - 3);
        if (item.dwID)
            pt = pTree->visualRect(pTree->GetItemByID(item.dwID)->index()).center();
        QTimer::singleShot(300, [&] {
            if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                pMenu->grab().save(strDir + QStringLiteral("/menu-%1.png").arg(QLatin1String(item.pszName)));
                pFrame->grab().save(strDir + QStringLiteral("/frame-%1.png").arg(QLatin1String(item.pszName)));
                pMenu->close();
            }
        });
        pTree->OnNMRclick(pt);
    }
    test::TestEnvironment::ScriptUi(true);

    // The relay table with a live simulated web relay beside the sample's.
    sim::WebRelaySim relay;
    relay.SetValue("vin", "5.0");
    const uint32_t dwLive = test::AddSimulatedWebRelay(*Doc(), relay.Port(), [](Elements::SWebRelayData& r) {
        r.strName = QStringLiteral("Pump Relay");
        r.Relay1OnStateName = QStringLiteral("Running");
        r.Relay1OffStateName = QStringLiteral("Stopped");
        r.Input1OnStateName = QStringLiteral("Open");
        r.Input1OffStateName = QStringLiteral("Shut");
    });
    settings::WebRelayTimeout.Write(2);
    pFrame->SetWorkOffline(false);
    ASSERT_TRUE(test::PumpUntil([&] { return (Doc()->GetWebRelayData(dwLive)->status.nValidMask & 0x1001) == 0x1001; }));
    test::PumpFor(300);
    EXPECT_TRUE(pFrame->GetRelayBar()->grab().save(strDir + QStringLiteral("/relay-table.png")));
    pFrame->GetProxy().FreeAllControllers();
}
