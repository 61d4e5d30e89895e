// The cloud-connect dialog on the IP-thermostat table: its list, its
// subscription, and reading and writing one simulated thermostat through it.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <array>
#include <map>

#include "comm/CProxy.h"
#include "comm/ControllerMessages.h"
#include "common/FrameRecorder.h"
#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "common/UiActions.h"
#include "dialogs/CCloudConnectSettingsDlg.h"
#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/SLocationData.h"
#include "model/SPovYilData.h"
#include "platform/CJovSettings.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/UiScript.h"
#include "res/StringIds.h"
#include "shell/CMonitorBarPovYil.h"
#include "sim/PovYilServer.h"

using Dlg = CCloudConnectSettingsDlg;

namespace {

// The document tells the table of every completed command, as the program's host does.
struct TableHost : CJovDocHost
{
    CMonitorBarPovYil* pTable = nullptr;
    void OnCommandResult(uint32_t dwID, const SCommandResult* pResult) override { pTable->OnCommandResult(dwID, pResult); }
};

class CloudConnectDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = {g_nResponseDelay, g_nRetryInterval, g_nRetryCount};
        g_nResponseDelay = 300;
        g_nRetryInterval = 20;
        g_nRetryCount = 2;
        CJovDoc::SetDoc(&doc);
        doc.SetHost(&host);
        host.pTable = &table;
        auto pLocation = std::make_unique<Elements::SLocationData>(doc.NewElementID());
        pLocation->strName = QStringLiteral("Plant");
        const uint32_t dwLocation = pLocation->dwID;
        ASSERT_TRUE(doc.AddElement(std::move(pLocation)));
        for (const char* pszName : {"Lobby", "annex", "Boiler"}) {
            auto p = std::make_unique<Elements::SPovYilData>(doc.NewElementID());
            p->strName = QString::fromLatin1(pszName);
            p->dwParentID = dwLocation;
            ids[pszName] = p->dwID;
            ASSERT_TRUE(doc.AddElement(std::move(p)));
        }
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(proxy.BuildNewController(ids["Lobby"], 1, CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"),
                                             sim.Port()));
        ASSERT_TRUE(test::PumpUntil([&] { return !frame.connected.empty(); }));
        doc.GetPovYilData(ids["Lobby"])->nConnectionStatus = IDS_CONN_ESTABLISHED;
    }

    void TearDown() override
    {
        proxy.FreeAllControllers();
        sim.Stop();
        CJovDoc::SetDoc(nullptr);
        g_nResponseDelay = m_saved[0];
        g_nRetryInterval = m_saved[1];
        g_nRetryCount = m_saved[2];
    }

    static QListWidget* List(QDialog& d) { return qobject_cast<QListWidget*>(plat::GetDlgItem(&d, Dlg::IDC_LIST)); }

    static void Select(QDialog& d, const QString& strName)
    {
        for (QListWidgetItem* pItem : List(d)->findItems(strName, Qt::MatchExactly))
            pItem->setSelected(true);
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& box : plat::script::MessageBoxes())
            texts << box.strText;
        return texts;
    }

    CJovDoc doc;
    TableHost host;
    test::FrameRecorder frame;
    CProxy proxy{frame.GetSafeHwnd()};
    CMonitorBarPovYil table;
    sim::PovYilServer sim;
    std::map<std::string, uint32_t> ids;
    std::array<int, 3> m_saved{};
};

} // namespace

TEST_F(CloudConnectDlgTest, ListsEveryThermostatAndHearsTheTableWhileOpen)
{
    plat::HWND hDlg = 0;
    {
        Dlg dlg(table);
        hDlg = dlg.GetSafeHwnd();
        EXPECT_TRUE(table.IsSubscribed(hDlg));
        plat::script::PushModalAction([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), u"Cloud Connect Configuration");
            QListWidget* pList = List(d);
            QStringList names;
            for (int i = 0; i < pList->count(); ++i) {
                names << pList->item(i)->text();
                EXPECT_EQ(pList->item(i)->data(Qt::UserRole).toUInt(), ids[names.last().toStdString()]);
            }
            EXPECT_EQ(names, (QStringList{u"annex"_qs, u"Boiler"_qs, u"Lobby"_qs}));
            EXPECT_EQ(plat::GetWindowText(plat::GetDlgItem(&d, plat::IDCANCEL)), u"Close");
            EXPECT_TRUE(test::Click(&d, plat::IDCANCEL));
            return d.result();
        });
        EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    }
    EXPECT_FALSE(table.IsSubscribed(hDlg));
}

TEST_F(CloudConnectDlgTest, ReadsAndWritesTheSelectedThermostat)
{
    Dlg dlg(table);
    plat::script::PushModalAction([&](QDialog& d) {
        Select(d, u"Lobby"_qs);
        EXPECT_TRUE(test::Click(&d, Dlg::IDC_READ));
        EXPECT_TRUE(test::PumpUntil([&] { return !plat::GetDlgItemText(&d, Dlg::IDC_TIMEOUT).isEmpty(); }));
        EXPECT_EQ(plat::GetDlgItemText(&d, Dlg::IDC_SERVER), u"cloud.example.com");
        EXPECT_EQ(plat::GetDlgItemText(&d, Dlg::IDC_PORT), u"443");
        EXPECT_EQ(plat::GetDlgItemText(&d, Dlg::IDC_INTERVAL), u"60");
        EXPECT_EQ(plat::GetDlgItemText(&d, Dlg::IDC_TIMEOUT), u"30");

        test::Type(&d, Dlg::IDC_SERVER, QStringLiteral("cloud.test"));
        test::Type(&d, Dlg::IDC_INTERVAL, QStringLiteral("90"));
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_TRUE(test::Click(&d, Dlg::IDC_UPDATE));
        EXPECT_FALSE(plat::GetDlgItem(&d, Dlg::IDC_READ)->isEnabled());
        EXPECT_FALSE(plat::GetDlgItem(&d, Dlg::IDC_UPDATE)->isEnabled());
        EXPECT_TRUE(test::PumpUntil([&] { return !Messages().isEmpty(); }));
        EXPECT_TRUE(plat::GetDlgItem(&d, Dlg::IDC_UPDATE)->isEnabled());

        // Out of range, or a thermostat that is not connected: nothing is sent.
        test::Type(&d, Dlg::IDC_TIMEOUT, QStringLiteral("300"));
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_TRUE(test::Click(&d, Dlg::IDC_UPDATE));
        test::Type(&d, Dlg::IDC_TIMEOUT, QStringLiteral("30"));
        Select(d, u"annex"_qs);
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_TRUE(test::Click(&d, Dlg::IDC_UPDATE));
        EXPECT_TRUE(test::Click(&d, plat::IDCANCEL));
        return d.result();
    });
    dlg.DoModal();
    EXPECT_EQ(Messages(), (QStringList{u"Setting 1 thermostat: COMPLETED"_qs,
                                       u"Timeout must be a number from 0 to 255."_qs,
                                       u"Selected thermostat annex not connected"_qs}));
    EXPECT_EQ(sim.With([](sim::PovYilThermostat& t) { return t.Get("cloud.server"); }), "cloud.test");
    EXPECT_EQ(sim.With([](sim::PovYilThermostat& t) { return t.Get("cloud.interval"); }), "90");
    int nWrites = 0;
    for (const std::string& line : sim.Lines())
        nWrites += line.rfind("WCC", 0) == 0;
    EXPECT_EQ(nWrites, 2);
}
