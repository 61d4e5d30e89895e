// The cloud-connect dialog on the IP-thermostat table: its list, its
// subscription, and reading and writing one simulated thermostat through it.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <map>
#include <string_view>

#include "common/MessageTexts.h"
#include "common/PovYilFleet.h"
#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "common/UiActions.h"
#include "dialogs/CCloudConnectSettingsDlg.h"
#include "model/CJovDocHost.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/UiScript.h"
#include "shell/CMonitorBarPovYil.h"

using Dlg = CCloudConnectSettingsDlg;

namespace {

// The document tells the table of every completed command, as the program's host does.
struct TableHost : CJovDocHost
{
    CMonitorBarPovYil* pTable = nullptr;
    // Forwards every completed command to the table, so a dialog subscribed to the table can hear
    // it.
    void OnCommandResult(uint32_t dwID, const SCommandResult* pResult) override { pTable->OnCommandResult(dwID, pResult); }
};

// Three simulated thermostats. Only Lobby is added with the flag true, and the update test expects
// annex to be reported as not connected.
class CloudConnectDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.pTable = &table;
        for (const char* pszName : {"Lobby", "annex", "Boiler"})
            ids[pszName] = fleet.Add(QString::fromLatin1(pszName), std::string_view(pszName) == "Lobby");
        ASSERT_TRUE(ids["Lobby"] && ids["annex"] && ids["Boiler"]);
    }

    static QListWidget* List(QDialog& d) { return qobject_cast<QListWidget*>(plat::GetDlgItem(&d, Dlg::IDC_LIST)); }

    // Marks every item whose text equals strName exactly as selected; does nothing when no item
    // matches.
    static void Select(QDialog& d, const QString& strName)
    {
        for (QListWidgetItem* pItem : List(d)->findItems(strName, Qt::MatchExactly))
            pItem->setSelected(true);
    }

    TableHost host;
    test::PovYilFleet fleet{&host};
    CMonitorBarPovYil table;
    std::map<std::string, uint32_t> ids;
};

} // namespace

TEST_F(CloudConnectDlgTest, ListsEveryThermostatAndHearsTheTableWhileOpen)
{
    // Declared outside the block so the subscription can be checked after the dialog is destroyed.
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
            // Sorted without regard to case; each item carries its thermostat id under
            // Qt::UserRole.
            EXPECT_EQ(names, (QStringList{u"annex"_qs, u"Boiler"_qs, u"Lobby"_qs}));
            EXPECT_EQ(plat::GetWindowText(plat::GetDlgItem(&d, plat::IDCANCEL)), u"Close");
            EXPECT_TRUE(test::Click(&d, plat::IDCANCEL));
            return d.result();
        });
        EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    }
    // Destroying the dialog must end its subscription.
    EXPECT_FALSE(table.IsSubscribed(hDlg));
}

TEST_F(CloudConnectDlgTest, ReadsAndWritesTheSelectedThermostat)
{
    Dlg dlg(table);
    plat::script::PushModalAction([&](QDialog& d) {
        Select(d, u"Lobby"_qs);
        EXPECT_TRUE(test::Click(&d, Dlg::IDC_READ));
        // The read's answer arrives later, so the test waits for the timeout field to fill as the
        // sign that it has come.
        EXPECT_TRUE(test::PumpUntil([&] { return !plat::GetDlgItemText(&d, Dlg::IDC_TIMEOUT).isEmpty(); }));
        EXPECT_EQ(plat::GetDlgItemText(&d, Dlg::IDC_SERVER), u"cloud.example.com");
        EXPECT_EQ(plat::GetDlgItemText(&d, Dlg::IDC_PORT), u"443");
        EXPECT_EQ(plat::GetDlgItemText(&d, Dlg::IDC_INTERVAL), u"60");
        EXPECT_EQ(plat::GetDlgItemText(&d, Dlg::IDC_TIMEOUT), u"30");

        test::Type(&d, Dlg::IDC_SERVER, QStringLiteral("cloud.test"));
        test::Type(&d, Dlg::IDC_INTERVAL, QStringLiteral("90"));
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        // While the write is pending, Read and Update are both disabled; Update comes back once
        // the result box has been shown.
        EXPECT_TRUE(test::Click(&d, Dlg::IDC_UPDATE));
        EXPECT_FALSE(plat::GetDlgItem(&d, Dlg::IDC_READ)->isEnabled());
        EXPECT_FALSE(plat::GetDlgItem(&d, Dlg::IDC_UPDATE)->isEnabled());
        EXPECT_TRUE(test::PumpUntil([&] { return !test::MessageTexts().isEmpty(); }));
        EXPECT_TRUE(plat::GetDlgItem(&d, Dlg::IDC_UPDATE)->isEnabled());

        // Out of range, or a thermostat that is not connected: nothing is sent.
        test::Type(&d, Dlg::IDC_TIMEOUT, QStringLiteral("300"));
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        // The expected box text gives the range, 0 to 255, which 300 is above.
        EXPECT_TRUE(test::Click(&d, Dlg::IDC_UPDATE));
        test::Type(&d, Dlg::IDC_TIMEOUT, QStringLiteral("30"));
        // annex was added not connected, so this update stops with a box that names it.
        Select(d, u"annex"_qs);
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_TRUE(test::Click(&d, Dlg::IDC_UPDATE));
        EXPECT_TRUE(test::Click(&d, plat::IDCANCEL));
        return d.result();
    });
    dlg.DoModal();
    // One box per update, in order: the completed write, the range error and the unconnected
    // thermostat.
    EXPECT_EQ(test::MessageTexts(), (QStringList{u"Setting 1 thermostat: COMPLETED"_qs,
                                       u"Timeout must be a number from 0 to 255."_qs,
                                       u"Selected thermostat annex not connected"_qs}));
    EXPECT_EQ(fleet.Sim(ids["Lobby"]).With([](sim::PovYilThermostat& t) { return t.Get("cloud.server"); }), "cloud.test");
    EXPECT_EQ(fleet.Sim(ids["Lobby"]).With([](sim::PovYilThermostat& t) { return t.Get("cloud.interval"); }), "90");
    // Counts the lines sent to Lobby that begin with WCC. The test expects two, all from the one
    // update that went through.
    int nWrites = 0;
    for (const std::string& line : fleet.Sim(ids["Lobby"]).Lines())
        nWrites += line.rfind("WCC", 0) == 0;
    EXPECT_EQ(nWrites, 2);
}
