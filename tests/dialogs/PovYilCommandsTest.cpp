// Adding an IP thermostat through Project > New Thermostat and its shortcut
// button, and editing one from the tree's menu, through the whole program.
#include "res/CommandIds.h"
#include "shell/ShellTestSupport.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QToolButton>
#include <arpa/inet.h>

#include "common/QtPrinters.h"
#include "common/LoopbackStat.h"
#include "common/UiActions.h"
#include "comm/CProxy.h"
#include "dialogs/CChooseParentDlg.h"
#include "dialogs/CNewPovYilDlg.h"
#include "ippages/settings/CRightViewPOVYILStatus.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/OpenUrl.h"
#include "platform/PopupMenu.h"
#include "shell/CJovDialogBar.h"
#include "sim/PovYilServer.h"

namespace {

using D = CNewPovYilDlg;

// Every test in this fixture starts the whole program in SetUp, so test bodies can use Frame() and
// Doc() directly; a null from Start ends the test before its body runs.
class PovYilCommandsTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NE(Start(), nullptr);
    }
    // The next thermostat dialog gets an address, a port and credentials.
    static void ScriptThermostat(const QStringList& address, const QString& strPort)
    {
        // The queued action runs when the next modal dialog opens: it fills the address, port,
        // user and password, presses OK and hands back whatever result the dialog holds
        // afterwards, so a dialog that refused a field and stayed open reports that instead.
        plat::script::PushModalAction([address, strPort](QDialog& d) {
            // The address control is reached through its dialog ID and cast; SetFields takes the
            // four parts as separate strings, as in {"192", "168", "0", "20"}.
            static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(&d, D::IDC_ADDRESS))->SetFields(address);
            test::Type(&d, D::IDC_PORT, strPort);
            test::Type(&d, D::IDC_USER, u"admin"_qs);
            test::Type(&d, D::IDC_PASSWORD, u"admin"_qs);
            test::Click(&d, plat::IDOK);
            return d.result();
        });
    }
    // Asks the document for the location's children of the thermostat type and returns a fresh
    // vector on each call, so a test can call it twice and compare the counts.
    std::vector<uint32_t> Thermostats(uint32_t dwLocation)
    {
        std::vector<uint32_t> ids;
        Doc()->GetChildren(dwLocation, ET_POVYIL, ids);
        return ids;
    }
    void NewThermostatFromMenu()
    {
        // The menu entry is found by its object name, which is the command ID written as decimal
        // text; if the menu has no such entry the test stops here instead of crashing on
        // trigger().
        QAction* pEntry = Frame()->menuBar()->findChild<QAction*>(QString::number(ID_PROJECT_NEW_POVYIL));
        ASSERT_NE(pEntry, nullptr);
        pEntry->trigger();
    }
    // Right-click on the element's item.
    void RightClick(uint32_t dwID)
    {
        // Selecting the element in the tree first makes currentIndex() point at its item, so the
        // right-click below lands on that item and not on whatever was selected before.
        CLeftView* pTree = Frame()->GetLeftView();
        pTree->ShowInTree(dwID);
        // The click point is the centre of the item's rectangle, so the handler receives a
        // position that hits the item.
        pTree->OnNMRclick(pTree->visualRect(pTree->currentIndex()).center());
    }
    // The same, choosing an entry of the menu (0 dismisses it).
    void Menu(uint32_t dwID, int nEntry)
    {
        // The choice has to be queued before the click, because the popup opens inside RightClick
        // and takes the first queued choice.
        plat::script::PushPopupMenuChoice(nEntry);
        RightClick(dwID);
    }
};

} // namespace

TEST_F(PovYilCommandsTest, NewThermostatGoesUnderTheOnlyLocationOrTheChosenOne)
{
    // The command is enabled even with no locations: the refusal comes later, as a message box,
    // once the command actually runs.
    plat::CCmdUI ui(ID_PROJECT_NEW_POVYIL);
    Frame()->UpdateCmdUI(ui);
    EXPECT_TRUE(ui.m_bEnabled);

    // No location: nothing to add to.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // The queued OK answers the "No Parent Available" box; because the command stops there, no
    // modal dialog may have been recorded.
    NewThermostatFromMenu();
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strCaption, u"No Parent Available");
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText,
              u"There is no place to add a new thermostat because\nthere are no locations defined.");
    EXPECT_TRUE(plat::script::ModalDialogs().isEmpty());

    // One location: no choice to make. The thermostat is named by its
    // address, gets its pages, and is selected and shown.
    const uint32_t dwOffice = AddLocation(u"Head Office"_qs);
    ScriptThermostat({"192", "168", "0", "20"}, u"10001"_qs);
    NewThermostatFromMenu();
    ASSERT_EQ(plat::script::ModalDialogs().size(), 1);
    EXPECT_EQ(plat::script::ModalDialogs()[0].strTitle, u"New Pov-Yil Thermostat");
    // Exactly one thermostat under the only location shows that no picker was needed to choose a
    // parent.
    ASSERT_EQ(Thermostats(dwOffice).size(), 1u);
    const uint32_t dwStat = Thermostats(dwOffice).front();
    const Elements::SPovYilData& stat = *Doc()->GetPovYilData(dwStat);
    EXPECT_EQ(stat.strName, u"192.168.0.20 : 10001");
    // The stored address is compared in network byte order, while the port on the next line is
    // compared with 10001 as typed, without any byte-order conversion.
    EXPECT_EQ(stat.addr.sin_addr.s_addr, htonl(0xC0A80014));
    EXPECT_EQ(stat.addr.sin_port, 10001);
    EXPECT_EQ(stat.strUser, u"admin");
    // The new thermostat already has its DIP-switch page as a child, which shows that creating it
    // also built its pages.
    EXPECT_NE(Doc()->GetChild(dwStat, ET_POVYIL_DIP_SWITCHES), 0u);
    EXPECT_EQ(Frame()->GetLeftView()->GetSelectedID(), dwStat);
    EXPECT_TRUE(Frame()->GetLeftView()->IsItemExpanded(dwStat));
    EXPECT_NE(dynamic_cast<CRightViewPOVYILStatus*>(Frame()->GetActiveRightView()), nullptr);

    // Two locations: the picker lists them by name; the shortcut button
    // does the same as the menu.
    const uint32_t dwAnnex = AddLocation(u"annex"_qs);
    // Filled by reference from inside the modal action, so it can only be checked once the command
    // has returned.
    QStringList listed;
    // Queued before the thermostat action, so it answers the first dialog the command opens (the
    // parent picker); the next queued action then answers the thermostat dialog.
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u"Choose Parent");
        EXPECT_EQ(plat::GetDlgItemText(&d, CChooseParentDlg::IDC_PROMPT),
                  u"Please choose where you would like to add a new thermostat");
        auto* pList = static_cast<QListWidget*>(plat::GetDlgItem(&d, CChooseParentDlg::IDC_LIST));
        for (int i = 0; i < pList->count(); ++i)
            listed << pList->item(i)->text();
        // The first row is preselected, so OK without a click adds the thermostat to "annex".
        EXPECT_EQ(pList->currentRow(), 0);
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    ScriptThermostat({"10", "0", "0", "7"}, u"10001"_qs);
    Frame()->GetShortcutBar()->GetButton(ID_PROJECT_NEW_POVYIL)->click();
    // "annex" is listed before "Head Office" even though 'H' comes before 'a' in character codes,
    // so the names are not sorted by raw character values.
    EXPECT_EQ(listed, (QStringList{u"annex"_qs, u"Head Office"_qs}));
    ASSERT_EQ(Thermostats(dwAnnex).size(), 1u);
    EXPECT_EQ(Doc()->GetElementName(Thermostats(dwAnnex).front()), u"10.0.0.7 : 10001");

    // Cancel in the picker or in the dialog adds nothing.
    plat::script::PushModalResult(plat::IDCANCEL);
    // The first cancel answers the picker; nothing may be added.
    NewThermostatFromMenu();
    // This time OK is pressed in the picker, and the cancel queued next answers the thermostat
    // dialog that opens after it.
    plat::script::PushModalAction([](QDialog& d) {
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    plat::script::PushModalResult(plat::IDCANCEL);
    NewThermostatFromMenu();
    // The total is still the two thermostats added above: neither cancel path created one.
    EXPECT_EQ(Thermostats(dwOffice).size() + Thermostats(dwAnnex).size(), 2u);
}

TEST_F(PovYilCommandsTest, EditingFromTheTreeReconnectsAndKeepsTheName)
{
    // Two simulated thermostat servers: the thermostat first connects to one, and the edit moves
    // it to the other.
    sim::PovYilServer first, second;
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    // The three timing globals are saved here and restored at the end of the test, because the
    // test shortens the response and retry timing to keep its waits short.
    const std::array<int, 3> saved{g_nResponseDelay, g_nRetryInterval, g_nRetryCount};
    g_nResponseDelay = test::kAnswerCeilingMs;
    g_nRetryInterval = 20;
    g_nRetryCount = 1;
    const uint32_t dwOffice = AddLocation(u"Head Office"_qs);
    // The record built by LoopbackStat is named "Lobby" and points at the first server's port; it
    // is created under the location.
    const uint32_t dwStat = CElementFactory::CreatePovYil(test::LoopbackStat(u"Lobby"_qs, first.Port()), dwOffice);
    // Going online starts the connections; PumpUntil then runs the event loop until the
    // thermostat's login state reaches the value this test waits for.
    Frame()->SetWorkOffline(false);
    ASSERT_TRUE(test::PumpUntil([&] { return Doc()->GetPovYilData(dwStat)->nLoginState == 4; }));
    // Clearing the modified flag here means the IsModified check later can only pass because of
    // the edit.
    Doc()->SetModifiedFlag(false);

    // The dialog opens in edit mode with the thermostat's connection.
    plat::script::PushModalAction([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u"Edit Pov-Yil Thermostat");
        EXPECT_EQ(static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(&d, D::IDC_ADDRESS))->GetText(), u"127.0.0.1");
        EXPECT_EQ(plat::GetDlgItemText(&d, D::IDC_PORT), QString::number(first.Port()));
        test::Type(&d, D::IDC_PORT, QString::number(second.Port()));
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    // Menu queues the popup choice, and the right-click opens the popup; that choice leads into
    // the edit dialog, which the modal action above answers.
    Menu(dwStat, 236);
    ASSERT_EQ(plat::script::PopupMenus().size(), 1);
    const QList<plat::PopupMenuItem>& items = plat::script::PopupMenus()[0].items;
    ASSERT_GE(items.size(), 2);
    // The first popup entry is the thermostat's own name, shown greyed.
    EXPECT_EQ(items[0].strText, u"Lobby");
    EXPECT_FALSE(items[0].bEnabled);
    // A reference into the document's record: later reads, such as the port check after the
    // cancel, see any change made to the record after this line.
    const Elements::SPovYilData& stat = *Doc()->GetPovYilData(dwStat);
    EXPECT_EQ(stat.addr.sin_port, second.Port());
    // The name stays "Lobby" although the dialog itself names records by address and port.
    EXPECT_EQ(stat.strName, u"Lobby");
    EXPECT_TRUE(Doc()->IsModified());
    // The connection was built again to the new port: the second one is asked.
    ASSERT_TRUE(test::PumpUntil([&] { return !second.Lines().empty(); }))
        << m_log.mid(std::max<qsizetype>(0, m_log.size() - 40)).join(u'\n').toStdString();
    // rfind with position 0 is a starts-with test on the first line the second server logged.
    EXPECT_TRUE(second.Lines().front().rfind("WMLS1D", 0) == 0) << second.Lines().front();

    // Cancel changes nothing.
    plat::script::PushModalResult(plat::IDCANCEL);
    Menu(dwStat, 236);
    EXPECT_EQ(stat.addr.sin_port, second.Port());

    // The web interface: the HTTP port's; none without one.
    Doc()->GetPovYilData(dwStat)->wHttpPort = 0;
    Menu(dwStat, 239);
    Doc()->GetPovYilData(dwStat)->wHttpPort = 8080;
    Menu(dwStat, 239);
    EXPECT_EQ(plat::script::OpenedUrls(), (QStringList{u"http://127.0.0.1:8080"_qs}));

    // Controllers are freed before the servers stop, and the saved timing values are put back
    // afterwards.
    Frame()->GetProxy().FreeAllControllers();
    first.Stop();
    second.Stop();
    g_nResponseDelay = saved[0];
    g_nRetryInterval = saved[1];
    g_nRetryCount = saved[2];
}

TEST_F(PovYilCommandsTest, OfflineGreysAThermostatsConnectionEntriesAndItsPagesHaveNoMenu)
{
    const uint32_t dwOffice = AddLocation(u"Head Office"_qs);
    Elements::SPovYilData record;
    record.strName = u"Lobby"_qs;
    const uint32_t dwStat = CElementFactory::CreatePovYil(record, dwOffice);
    // No SetWorkOffline(false) call is made in this test, so the program is expected to still be
    // offline here.
    ASSERT_TRUE(g_bWorkOffline);
    // Choice 0 dismisses the menu, but the menu's entries are still recorded and can be checked.
    Menu(dwStat, 0);
    ASSERT_EQ(plat::script::PopupMenus().size(), 1);
    QStringList entries, greyed;
    for (const plat::PopupMenuItem& item : plat::script::PopupMenus()[0].items) {
        // Separators are skipped, so both lists hold only text entries, in menu order.
        if (item.bSeparator)
            continue;
        entries << item.strText;
        if (!item.bEnabled)
            greyed << item.strText;
    }
    EXPECT_EQ(entries, (QStringList{u"Lobby"_qs, u"Edit Connection"_qs, u"Web Interface"_qs, u"Show Console"_qs,
                                    u"Copy"_qs, u"Rename"_qs, u"Remove"_qs}));
    EXPECT_EQ(greyed, (QStringList{u"Lobby"_qs, u"Web Interface"_qs, u"Show Console"_qs}));

    // A page of the thermostat has no menu.
    RightClick(Doc()->GetChild(dwStat, ET_POVYIL_DIP_SWITCHES));
    EXPECT_EQ(plat::script::PopupMenus().size(), 1);
}
