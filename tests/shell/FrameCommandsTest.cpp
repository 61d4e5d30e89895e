// Every command of the main menu, the keys and the shortcut bar, sent the way
// the user sends it (the menu entry, the key's action or the button), reaches
// its handler, and takes its enable rule from the frame's update handler; the
// device tasks against simulated devices.
#include "SerialTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QListWidget>
#include <QToolButton>
#include <QWhatsThis>
#include <functional>
#include <map>
#include <set>

#include "common/LineTimes.h"
#include "common/LoopbackStat.h"
#include "common/QtPrinters.h"
#include "common/UiActions.h"
#include "dialogs/CChooseParentDlg.h"
#include "dialogs/CChooseSourceDlg.h"
#include "dialogs/CChooseTargetDlg.h"
#include "dialogs/CClockSyncDlg.h"
#include "dialogs/CSendAllThermostatsDlg.h"
#include "dialogs/CSendSchedulesDlg.h"
#include "dialogs/CCloudConnectSettingsDlg.h"
#include "dialogs/CFirmwareUpdateDlg.h"
#include "dialogs/CImportPovYilDlg.h"
#include "dialogs/CNewLocationDlg.h"
#include "dialogs/CSetupPollingIntervalsDlg.h"
#include "dialogs/CSetupRetryIntervalsDlg.h"
#include "dialogs/CTechSupportDlg.h"
#include "model/SControllerRelayData.h"
#include "model/SPovYilConfigBasicData.h"
#include "platform/CmdUI.h"
#include "platform/DlgItem.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/OpenUrl.h"
#include "res/CommandIds.h"
#include "shell/CJovDialogBar.h"
#include "shell/CJovStatusBar.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CMonitorBarRelay.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "shell/CSplashScreenEx.h"
#include "sim/PovYilServer.h"
#include "sim/WebRelaySim.h"
#include "views/WebRelayTestProject.h"

using plat::script::MessageBoxes;
using plat::script::ModalDialogs;

namespace {

class FrameCommandsTest : public stest::SerialTest
{
protected:
    // The entry of the main menu (any depth) with that command id.
    QAction* MenuEntry(unsigned nID) const
    {
        return Frame()->menuBar()->findChild<QAction*>(QString::number(nID));
    }
    // The frame's action of a key without a menu entry.
    QAction* KeyAction(unsigned nID) const
    {
        for (QAction* pAction : Frame()->actions())
            if (pAction->data().toUInt() == nID)
                return pAction;
        return nullptr;
    }
    bool Enabled(unsigned nID) const
    {
        plat::CCmdUI cmdUI(nID);
        Frame()->UpdateCmdUI(cmdUI);
        return cmdUI.m_bEnabled;
    }
    int Checked(unsigned nID) const
    {
        plat::CCmdUI cmdUI(nID);
        Frame()->UpdateCmdUI(cmdUI);
        return cmdUI.m_bCheckSet ? cmdUI.m_nCheck : -1;
    }
    // Sends the command as the user would: its menu entry, else its key,
    // else its shortcut-bar button. False when there is none, or it is off.
    bool Send(unsigned nID)
    {
        m_pApp->OnIdle(0);
        if (QAction* pAction = MenuEntry(nID)) {
            if (!pAction->isEnabled())
                return false;
            pAction->trigger();
            return true;
        }
        if (QAction* pAction = KeyAction(nID)) {
            if (!pAction->isEnabled())
                return false;
            pAction->trigger();
            return true;
        }
        if (QToolButton* pButton = Frame()->GetShortcutBar()->GetButton(nID)) {
            if (!pButton->isEnabled())
                return false;
            pButton->click();
            return true;
        }
        return false;
    }
    // The template id of the last modal dialog.
    QString LastDialog() const { return ModalDialogs().isEmpty() ? QString() : ModalDialogs().last().strObjectName; }
    QString LastBox() const { return MessageBoxes().isEmpty() ? QString() : MessageBoxes().last().strText; }
};

QString Id(int nIDD)
{
    return QString::number(nIDD);
}

// What a command is seen to do, and whether it is offered in two states of
// the program: a new, empty project while working offline, and a changed
// project of two locations (thermostats, a web relay, a custom web page)
// while online.
struct SCommandRow
{
    unsigned nID;
    bool bEmpty;  // offered in the empty project, offline
    bool bSample; // offered in the sample project, online
    enum Kind {
        Dialog,    // the modal dialog of strWhat's template id
        Box,       // the message box of text strWhat
        Help,      // the local help page of topic strWhat
        File,      // a file dialog
        Bar,       // shows or hides its bar
        Offline,   // toggles working offline
        Split,     // the keyboard split
        Pane,      // the keyboard to the other pane
        WhatsThis, // context help
        Splash,    // the About window
        Nothing,   // offered, shows nothing
        Never,     // never offered here
    } kind;
    QString strWhat = {};
    QString strBox = {}; // a box the dialog shows while it opens
    bool bOffline = false; // sent while working offline
};

} // namespace

// Every command id of the menus (with the maintenance entries that
// technical-support access adds), the keys and the shortcut bar is a row of
// this table: each one, sent through every menu entry, key and button that
// carries it, is offered as its rule says and reaches its handler.
TEST_F(FrameCommandsTest, EveryCommandOfTheMenusKeysAndBarReachesItsHandler)
{
    using R = SCommandRow;
    const QString strSave = u"Changes to the project and/or tree positions have been made.\n\nSave changes Untitled?"_qs;
    const SCommandRow rows[] = {
        // File
        {ID_FILE_NEW, true, true, R::Box, strSave},
        {ID_FILE_OPEN, true, true, R::File, {}},
        {ID_FILE_IMPORT_CSV, true, false, R::File, {}, {}, true},
        {ID_FILE_SAVE, false, true, R::File, {}},
        {ID_FILE_SAVE_AS, true, true, R::File, {}},
        {ID_FILE_CLOSE_PROJECT, true, true, R::Box, strSave},
        {ID_FILE_MRU_FILE1, false, false, R::Never, {}},
        {ID_FILE_WORK_OFFLINE, true, true, R::Offline, {}},
        {ID_APP_EXIT, true, true, R::Box, strSave},
        // Edit: the shown view's, and no view is shown.
        {ID_EDIT_UNDO, false, false, R::Never, {}},
        {ID_EDIT_CUT, false, false, R::Never, {}},
        {ID_EDIT_COPY, false, false, R::Never, {}},
        {ID_EDIT_PASTE, false, false, R::Never, {}},
        // View
        {ID_VIEW_POVYIL_TABLE, true, true, R::Bar, {}},
        {ID_VIEW_RELAY_TABLE, true, true, R::Bar, {}},
        {ID_VIEW_STATUS_BAR, true, true, R::Bar, {}},
        {ID_VIEW_SHORTCUT_BAR, true, true, R::Bar, {}},
        {ID_WINDOW_SPLIT, true, true, R::Split, {}},
        // Project
        {ID_PROJECT_NEW_LOCATION, true, true, R::Dialog, Id(CNewLocationDlg::IDD)},
        {ID_PROJECT_NEW_POVYIL, true, true, R::Dialog, Id(CChooseParentDlg::IDD)},
        {ID_PROJECT_NEW_RELAY, true, true, R::Dialog, Id(CChooseParentDlg::IDD)},
        {ID_PROJECT_NEW_CUSTOM_URL, true, true, R::Dialog, Id(CChooseParentDlg::IDD)},
        // Tasks
        {ID_TASKS_SET_POVYIL_CLOCKS, false, true, R::Dialog, Id(CChooseTargetDlg::IDD)},
        {ID_TASKS_SET_RELAY_CLOCK, false, true, R::Dialog, Id(CClockSyncDlg::IDD),
         u"Unable to sync clock when device not connected."_qs},
        {ID_TASKS_SET_DEMAND_RESPONSE, false, true, R::Dialog, Id(CChooseTargetDlg::IDD)},
        {ID_TASKS_SET_POVYIL_VACATION, false, true, R::Dialog, Id(CChooseTargetDlg::IDD)},
        {ID_TASKS_COPY_THERMOSTATS, false, true, R::Dialog, Id(CChooseSourceDlg::IDD)},
        {ID_TASKS_IMPORT_LOCATION, true, true, R::Dialog, Id(CImportPovYilDlg::IDD)},
        {ID_TASKS_REFRESH_ADDRESSES, true, true, R::Box,
         u"Please save project and then go 'offline' to refresh thermostat addresses."_qs},
        // Setup; the writes of the scale are tried against thermostats below.
        {ID_SETUP_POLLING_INTERVALS, true, true, R::Dialog, Id(CSetupPollingIntervalsDlg::IDD)},
        {ID_SETUP_SCALE_FAHRENHEIT, true, true, R::Nothing, {}},
        {ID_SETUP_SCALE_CELSIUS, true, true, R::Nothing, {}},
        {ID_TASKS_FIRMWARE_UPDATE, true, true, R::Box, u"Must be working offline to update firmware"_qs},
        {ID_SETUP_RETRY_INTERVALS, true, true, R::Dialog, Id(CSetupRetryIntervalsDlg::IDD)},
        {ID_SETUP_CLOUD_CONNECT, true, true, R::Dialog, Id(CCloudConnectSettingsDlg::IDD)},
        // Help
        {ID_HELP_TOPIC_FILE, true, true, R::Help, u"file"_qs},
        {ID_HELP_TOPIC_VIEW, true, true, R::Help, u"view"_qs},
        {ID_HELP_TOPIC_PROJECT, true, true, R::Help, u"project"_qs},
        {ID_HELP_TOPIC_TASKS, true, true, R::Help, u"tasks"_qs},
        {ID_HELP_TOPIC_SETUP, true, true, R::Help, u"setup"_qs},
        {ID_HELP_TOPIC_SHORTCUTS, true, true, R::Help, u"shortcuts"_qs},
        {ID_HELP_TOPIC_PAGES, true, true, R::Box, u"Specific Help Topics are found using the Help button on each page."_qs},
        {ID_HELP_CHECK_UPDATES, true, true, R::Box,
         u"Please save your changes to the open project before\nchecking for updates."_qs},
        {ID_HELP_HOME_PAGE, true, true, R::Box, u"No home page address is configured."_qs},
        {ID_APP_ABOUT, true, true, R::Splash, {}},
        // Keys without an entry
        {ID_HELP, true, true, R::Help, u"file"_qs},
        {ID_CONTEXT_HELP, true, true, R::WhatsThis, {}},
        {ID_NEXT_PANE, true, true, R::Pane, {}},
        {ID_PREV_PANE, true, true, R::Pane, {}},
        {ID_VIEW_DIAGNOSTIC_LOG, true, true, R::Nothing, {}},
        {ID_HELP_TECH_SUPPORT, true, true, R::Box, u"Tech Support features are already enabled."_qs},
    };

    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(g_bWorkOffline);
    // The start-up splash goes first: About shows the same window.
    ASSERT_TRUE(test::PumpUntil([] { return CSplashScreenEx::Instances().isEmpty(); }));
    QApplication::setActiveWindow(pFrame);
    // Technical-support access first, so its entries are on the menu.
    plat::script::PushModalAction([](QDialog& d) {
        test::Type(&d, CTechSupportDlg::IDC_CODE, u"kobrastempu"_qs);
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    ASSERT_TRUE(Send(ID_HELP_TECH_SUPPORT));
    ASSERT_EQ(LastDialog(), Id(CTechSupportDlg::IDD));

    // Where the user finds each command: its menu entries, keys and buttons.
    std::map<unsigned, std::vector<QObject*>> places;
    for (QAction* pAction : pFrame->menuBar()->findChildren<QAction*>())
        if (!pAction->isSeparator() && !pAction->menu())
            places[pAction->data().toUInt()].push_back(pAction);
    for (QAction* pAction : pFrame->actions())
        places[pAction->data().toUInt()].push_back(pAction);
    for (QToolButton* pButton : pFrame->GetShortcutBar()->findChildren<QToolButton*>())
        if (pButton->objectName() != u"qt_toolbar_ext_button") // the toolbar's own, for buttons that do not fit
            places[pButton->objectName().toUInt()].push_back(pButton);
    // Every entry, key and button carries a command id.
    EXPECT_EQ(places.count(0), 0u);
    places.erase(0);
    std::set<unsigned> listed;
    for (const SCommandRow& row : rows) {
        EXPECT_TRUE(places.count(row.nID)) << "a row for no entry, key or button: " << row.nID;
        EXPECT_TRUE(listed.insert(row.nID).second) << "twice: " << row.nID;
    }
    for (const auto& [nID, where] : places)
        EXPECT_TRUE(listed.count(nID)) << "no row for command " << nID;

    auto offered = [&](QObject* pPlace) {
        if (auto* pAction = qobject_cast<QAction*>(pPlace))
            return pAction->isEnabled();
        return static_cast<QWidget*>(pPlace)->isEnabled();
    };
    auto offeredAsRuled = [&](bool SCommandRow::*pState) {
        m_pApp->OnIdle(0);
        for (const SCommandRow& row : rows)
            for (QObject* pPlace : places[row.nID])
                EXPECT_EQ(offered(pPlace), row.*pState) << row.nID << " " << pPlace->metaObject()->className();
    };
    offeredAsRuled(&SCommandRow::bEmpty);
    AddSampleProject();
    g_bWorkOffline = false;
    offeredAsRuled(&SCommandRow::bSample);

    for (const SCommandRow& row : rows) {
        for (QObject* pPlace : places[row.nID]) {
            SCOPED_TRACE(testing::Message() << row.nID << " " << pPlace->metaObject()->className());
            g_bWorkOffline = row.bOffline;
            m_pApp->OnIdle(0);
            if (row.kind == SCommandRow::Never) {
                EXPECT_FALSE(offered(pPlace));
                continue;
            }
            const qsizetype nDialogs = ModalDialogs().size();
            const qsizetype nBoxes = MessageBoxes().size();
            const qsizetype nFiles = plat::script::FileDialogs().size();
            const qsizetype nOpened = plat::script::OpenedFiles().size();
            QWidget* pBar = nullptr;
            switch (row.nID) {
            case ID_VIEW_POVYIL_TABLE: pBar = pFrame->GetPovYilBar(); break;
            case ID_VIEW_RELAY_TABLE: pBar = pFrame->GetRelayBar(); break;
            case ID_VIEW_STATUS_BAR: pBar = pFrame->GetStatusBar(); break;
            case ID_VIEW_SHORTCUT_BAR: pBar = pFrame->GetShortcutBar(); break;
            default: break;
            }
            const bool bShown = pBar && !pBar->isHidden();
            if (row.kind == SCommandRow::Pane) {
                QApplication::setActiveWindow(pFrame);
                pFrame->GetLeftView()->setFocus();
            }
            QWidget* pFocus = QApplication::focusWidget();
            switch (row.kind) {
            case SCommandRow::Dialog: plat::script::PushModalResult(plat::IDCANCEL); break;
            case SCommandRow::Box:
                // Asked to save, the user cancels, so the project stays as it is.
                plat::script::PushMessageBoxAnswer(row.strWhat == strSave ? plat::IDCANCEL : plat::IDOK);
                break;
            case SCommandRow::File: plat::script::PushFileDialogAnswer(QString()); break;
            default: break;
            }
            if (!row.strBox.isEmpty())
                plat::script::PushMessageBoxAnswer(plat::IDOK);

            if (auto* pAction = qobject_cast<QAction*>(pPlace))
                pAction->trigger();
            else
                static_cast<QToolButton*>(pPlace)->click();

            switch (row.kind) {
            case SCommandRow::Dialog:
                ASSERT_EQ(ModalDialogs().size(), nDialogs + 1);
                EXPECT_EQ(ModalDialogs().last().strObjectName, row.strWhat);
                break;
            case SCommandRow::Box:
                // Leaving the program asks once its close message is handled.
                ASSERT_TRUE(test::PumpUntil([&] { return MessageBoxes().size() > nBoxes; }));
                EXPECT_EQ(LastBox(), row.strWhat);
                break;
            case SCommandRow::Help:
                ASSERT_EQ(plat::script::OpenedFiles().size(), nOpened + 1);
                EXPECT_EQ(plat::script::OpenedFiles().last(),
                          QCoreApplication::applicationDirPath() + u"/PC-HelpPages/help-"_qs + row.strWhat
                              + u"-tab.html"_qs);
                break;
            case SCommandRow::File: EXPECT_EQ(plat::script::FileDialogs().size(), nFiles + 1); break;
            case SCommandRow::Bar: EXPECT_EQ(!pBar->isHidden(), !bShown); break;
            case SCommandRow::Offline: EXPECT_EQ(bool(g_bWorkOffline), !row.bOffline); break;
            case SCommandRow::Split: {
                EXPECT_TRUE(pFrame->GetSplitter()->IsTracking());
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, u"\x1b"_qs);
                QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : pFrame, &escape);
                EXPECT_FALSE(pFrame->GetSplitter()->IsTracking());
                break;
            }
            case SCommandRow::Pane:
                ASSERT_NE(pFocus, nullptr);
                EXPECT_NE(QApplication::focusWidget(), pFocus);
                break;
            case SCommandRow::WhatsThis:
                EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
                QWhatsThis::leaveWhatsThisMode();
                break;
            case SCommandRow::Splash:
                EXPECT_EQ(CSplashScreenEx::Instances().size(), 1);
                for (CSplashScreenEx* pSplash : CSplashScreenEx::Instances())
                    pSplash->close();
                test::PumpUntil([] { return CSplashScreenEx::Instances().isEmpty(); });
                break;
            case SCommandRow::Nothing:
            case SCommandRow::Never: break;
            }
            if (row.kind != SCommandRow::Dialog) {
                EXPECT_EQ(ModalDialogs().size(), nDialogs);
            }
            if (row.kind != SCommandRow::Box && row.strBox.isEmpty()) {
                EXPECT_EQ(MessageBoxes().size(), nBoxes);
            }
            if (!row.strBox.isEmpty()) {
                EXPECT_EQ(LastBox(), row.strBox);
            }
            if (pBar && !pBar->isHidden() != bShown)
                pBar->setVisible(bShown);
        }
    }
    // Each bar is where it was, and nothing left the project.
    g_bWorkOffline = true;
    EXPECT_TRUE(Doc()->GetPovYilData(m_dwLobby));
}

// The enable and check rules in the states that change them.
TEST_F(FrameCommandsTest, EnableRules)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // Commands that are always there, project or not.
    for (unsigned nID : {ID_PROJECT_NEW_LOCATION, ID_PROJECT_NEW_POVYIL, ID_PROJECT_NEW_RELAY, ID_PROJECT_NEW_CUSTOM_URL,
                         ID_TASKS_IMPORT_LOCATION, ID_TASKS_REFRESH_ADDRESSES, ID_SETUP_POLLING_INTERVALS,
                         ID_TASKS_FIRMWARE_UPDATE, ID_VIEW_DIAGNOSTIC_LOG, ID_HELP_TECH_SUPPORT, ID_HELP_TOPIC_PAGES,
                         ID_SETUP_RETRY_INTERVALS, ID_SETUP_CLOUD_CONNECT})
        EXPECT_TRUE(Enabled(nID)) << nID;
    // Undo has no handler; Kelvin is never offered.
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(ID_SETUP_SCALE_KELVIN));

    // Import CSV: offline and without a file only.
    EXPECT_TRUE(Enabled(ID_FILE_IMPORT_CSV));
    Doc()->SetPathName(m_dir.filePath(u"Plant.zantrelip"_qs));
    EXPECT_FALSE(Enabled(ID_FILE_IMPORT_CSV));
    Doc()->SetPathName(QString());
    g_bWorkOffline = false;
    EXPECT_FALSE(Enabled(ID_FILE_IMPORT_CSV));
    g_bWorkOffline = true;

    // Save: only with changes.
    EXPECT_FALSE(Enabled(ID_FILE_SAVE));
    AddSampleProject();
    EXPECT_TRUE(Enabled(ID_FILE_SAVE));

    // Temperature scale: neither entry while no thermostat has told its scale.
    EXPECT_EQ(Checked(ID_SETUP_SCALE_FAHRENHEIT), 0);
    EXPECT_EQ(Checked(ID_SETUP_SCALE_CELSIUS), 0);

    // Allow changes and the clock source, which no menu offers.
    const bool bAllow = g_bAllowChanges;
    EXPECT_EQ(Checked(ID_EDIT_ALLOW_CHANGES), bAllow ? 1 : 0);
    EXPECT_TRUE(pFrame->OnCmdMsg(ID_EDIT_ALLOW_CHANGES));
    EXPECT_EQ(g_bAllowChanges, !bAllow);
    EXPECT_TRUE(pFrame->OnCmdMsg(ID_SETUP_CLOCK_SOURCE_NTP));
    EXPECT_EQ(settings::ClockSyncSource.Read(), u"NTP");
    EXPECT_EQ(Checked(ID_SETUP_CLOCK_SOURCE_NTP), 1);
    EXPECT_EQ(Checked(ID_SETUP_CLOCK_SOURCE_PC), 0);
    EXPECT_TRUE(pFrame->OnCmdMsg(ID_SETUP_CLOCK_SOURCE_PC));
    EXPECT_EQ(settings::ClockSyncSource.Read(), u"PC");
    EXPECT_EQ(Checked(ID_SETUP_CLOCK_SOURCE_PC), 1);
}

// Ctrl+Alt+T asks for the code; once given, the three maintenance commands
// join the end of the Setup menu for the rest of the run, and asking again
// only says so.
TEST_F(FrameCommandsTest, TechSupportAccessAddsTheMaintenanceCommandsOnce)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(MenuEntry(ID_TASKS_FIRMWARE_UPDATE), nullptr);

    plat::script::PushModalResult(plat::IDCANCEL);
    ASSERT_TRUE(Send(ID_HELP_TECH_SUPPORT));
    EXPECT_EQ(MenuEntry(ID_SETUP_RETRY_INTERVALS), nullptr);

    plat::script::PushModalAction([](QDialog& d) {
        test::Type(&d, CTechSupportDlg::IDC_CODE, u"kobrastempu"_qs);
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    ASSERT_TRUE(Send(ID_HELP_TECH_SUPPORT));
    QMenu* pSetup = pFrame->menuBar()->actions().at(5)->menu();
    ASSERT_NE(pSetup, nullptr);
    QStringList tail;
    for (QAction* pAction : pSetup->actions().mid(pSetup->actions().size() - 3))
        tail << pAction->text();
    EXPECT_EQ(tail, (QStringList{u"Firmware Update..."_qs, u"Retry Intervals..."_qs, u"Cloud Connect Settings..."_qs}));

    const qsizetype nDialogs = ModalDialogs().size();
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(Send(ID_HELP_TECH_SUPPORT));
    EXPECT_EQ(LastBox(), u"Tech Support features are already enabled.");
    EXPECT_EQ(ModalDialogs().size(), nDialogs);
    // Polling Intervals, the Temperature Scale submenu and the three: nothing twice.
    EXPECT_EQ(pSetup->actions().size(), 5);

    // The new entries reach their dialogs.
    const struct
    {
        unsigned nID;
        int nIDD;
    } added[] = {{ID_TASKS_FIRMWARE_UPDATE, CFirmwareUpdateDlg::IDD},
                 {ID_SETUP_RETRY_INTERVALS, CSetupRetryIntervalsDlg::IDD},
                 {ID_SETUP_CLOUD_CONNECT, CCloudConnectSettingsDlg::IDD}};
    for (const auto& a : added) {
        plat::script::PushModalResult(plat::IDCANCEL);
        ASSERT_TRUE(Send(a.nID)) << a.nID;
        EXPECT_EQ(LastDialog(), Id(a.nIDD));
    }
}

// Refreshing addresses asks, offline only, for each location's account in
// turn, with the location's own user name and password filled in.
TEST_F(FrameCommandsTest, RefreshAddressesImportsEveryLocationInTurn)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(Send(ID_TASKS_REFRESH_ADDRESSES));
    EXPECT_EQ(LastBox(), u"No locations to refresh.");

    const uint32_t dwOffice = AddSampleProject();
    std::vector<uint32_t> locations;
    Doc()->GetElementsByType(ET_LOCATION, locations);
    ASSERT_EQ(locations.size(), 2u);
    for (uint32_t dwID : locations) {
        Doc()->GetLocationData(dwID)->strUser = Doc()->GetElementName(dwID) + u"@example.org"_qs;
        Doc()->GetLocationData(dwID)->strPassword = u"pw "_qs + QString::number(dwID);
    }
    g_bWorkOffline = false;
    const qsizetype nDialogs = ModalDialogs().size();
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(Send(ID_TASKS_REFRESH_ADDRESSES));
    EXPECT_EQ(LastBox(), u"Please save project and then go 'offline' to refresh thermostat addresses.");
    EXPECT_EQ(ModalDialogs().size(), nDialogs);
    g_bWorkOffline = true;

    // The first location's refresh succeeds, the second is cancelled.
    QStringList accounts;
    auto answer = [&accounts](int nResult) {
        plat::script::PushModalAction([&accounts, nResult](QDialog& d) {
            auto& dlg = static_cast<CImportPovYilDlg&>(d);
            EXPECT_TRUE(dlg.IsRefreshOnly());
            accounts << dlg.GetDlgItemText(CImportPovYilDlg::IDC_USER) + u'/'
                            + dlg.GetDlgItemText(CImportPovYilDlg::IDC_PASSWORD);
            return nResult;
        });
    };
    answer(plat::IDOK);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    answer(plat::IDCANCEL);
    const qsizetype nBoxes = MessageBoxes().size();
    ASSERT_TRUE(Send(ID_TASKS_REFRESH_ADDRESSES));
    std::sort(locations.begin(), locations.end());
    EXPECT_EQ(accounts, (QStringList{Doc()->GetElementName(locations[0]) + u"@example.org/pw "_qs
                                         + QString::number(locations[0]),
                                     Doc()->GetElementName(locations[1]) + u"@example.org/pw "_qs
                                         + QString::number(locations[1])}));
    ASSERT_EQ(MessageBoxes().size(), nBoxes + 1);
    EXPECT_EQ(LastBox(), u"Thermostats refreshed");

    // Importing: no account to offer among two locations; with one, its own.
    accounts.clear();
    plat::script::PushModalAction([&accounts](QDialog& d) {
        auto& dlg = static_cast<CImportPovYilDlg&>(d);
        EXPECT_FALSE(dlg.IsRefreshOnly());
        accounts << dlg.GetDlgItemText(CImportPovYilDlg::IDC_USER);
        return plat::IDCANCEL;
    });
    ASSERT_TRUE(Send(ID_TASKS_IMPORT_LOCATION));
    EXPECT_EQ(accounts, QStringList{QString()});
    CElementFactory::RemoveLocation(locations[0] == dwOffice ? locations[1] : locations[0]);
    plat::script::PushModalAction([&accounts](QDialog& d) {
        accounts << static_cast<CImportPovYilDlg&>(d).GetDlgItemText(CImportPovYilDlg::IDC_USER);
        return plat::IDCANCEL;
    });
    ASSERT_TRUE(Send(ID_TASKS_IMPORT_LOCATION));
    EXPECT_EQ(accounts.last(), u"Head Office@example.org");
}

// Copy Thermostats offers, as sources, the thermostats that are logged in,
// newest first, with the one owning the tree's selection chosen.
TEST_F(FrameCommandsTest, CopyThermostatsOffersLoggedInSources)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    g_bWorkOffline = false;
    EXPECT_FALSE(Enabled(ID_TASKS_COPY_THERMOSTATS)) << "no thermostat";
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    pFrame->OnCmdMsg(ID_TASKS_COPY_THERMOSTATS);
    EXPECT_EQ(LastBox(), u"No thermostats are configured.");

    AddSampleProject();
    EXPECT_TRUE(Enabled(ID_TASKS_COPY_THERMOSTATS));
    g_bWorkOffline = true;
    EXPECT_FALSE(Enabled(ID_TASKS_COPY_THERMOSTATS));
    g_bWorkOffline = false;
    Doc()->GetPovYilData(m_dwLobby)->nLoginState = 4;
    Doc()->GetPovYilData(m_dwDock)->nLoginState = 4;
    Doc()->GetPovYilData(m_dwConference)->nLoginState = 2;
    pFrame->GetLeftView()->SelectItemByID(m_dwDock);

    QStringList listed;
    QString strChosen;
    plat::script::PushModalAction([&](QDialog& d) {
        auto* pList = static_cast<QListWidget*>(plat::GetDlgItem(&d, CChooseSourceDlg::IDC_LIST));
        for (int i = 0; i < pList->count(); ++i)
            listed << pList->item(i)->text();
        strChosen = pList->currentItem() ? pList->currentItem()->text() : QString();
        return plat::IDCANCEL;
    });
    ASSERT_TRUE(Send(ID_TASKS_COPY_THERMOSTATS));
    EXPECT_EQ(listed, (QStringList{u"Head Office : Lobby"_qs, u"Warehouse : Loading Dock"_qs}));
    EXPECT_EQ(strChosen, u"Warehouse : Loading Dock");
    EXPECT_EQ(LastDialog(), Id(CChooseSourceDlg::IDD));

    CElementFactory::RemovePovYil(m_dwConference);
    CElementFactory::RemovePovYil(m_dwDock);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(Send(ID_TASKS_COPY_THERMOSTATS));
    EXPECT_EQ(LastBox(), u"Only one thermostat is configured.");
    g_bWorkOffline = true;
}

// The device tasks take their targets by one rule: with no candidate nothing
// happens, one is taken without asking, among more the user chooses. Against
// a simulated line (its owner, a controller behind it and a relay module)
// and a simulated web relay.
TEST_F(FrameCommandsTest, DeviceTasksTakeTheirTargetsByOneChoiceRule)
{
    CMainFrame* pFrame = StartOnline(1717243200);
    ASSERT_NE(pFrame, nullptr);
    settings::SchedulerPause.Write(5);
    const unsigned kDeviceTasks[] = {ID_TASKS_SET_RELAY_CLOCK, ID_TASKS_SET_CONTROLLER_CLOCK,
                                     ID_TASKS_SET_ALL_THERMOSTATS, ID_TASKS_START_CLOCK_SCHEDULER,
                                     ID_TASKS_STOP_CLOCK_SCHEDULER};
    for (unsigned nID : kDeviceTasks) {
        SCOPED_TRACE(nID);
        EXPECT_TRUE(pFrame->OnCmdMsg(nID));
        EXPECT_TRUE(ModalDialogs().isEmpty());
        EXPECT_TRUE(MessageBoxes().isEmpty());
    }
    EXPECT_FALSE(Enabled(ID_TASKS_SET_RELAY_CLOCK));
    EXPECT_FALSE(Enabled(ID_TASKS_SET_CONTROLLER_CLOCK));

    const uint32_t dwPlant = AddLineOwner(u"Plant"_qs);
    StopPolling();
    {
        std::lock_guard lock(m_device.Kaz().Mutex());
        m_device.Kaz().Unit(2);
        m_device.Kaz().Unit(64).relayModule = true;
    }
    AddSlave(u"Wing"_qs, dwPlant, 2);
    // The controller table initialises it (its scheduler among the rest);
    // its poll comes last.
    ASSERT_TRUE(WaitForFrame(">2RNA"));
    Elements::SControllerRelayData module(Doc()->NewElementID());
    module.strName = u"Pumps"_qs;
    module.dwParentID = dwPlant;
    module.wNetworkAddress = 64;
    ASSERT_TRUE(Doc()->AddControllerRelay(module));
    sim::WebRelaySim relay;
    const uint32_t dwBoiler =
        test::AddSimulatedWebRelay(*Doc(), relay.Port(), [](Elements::SWebRelayData& r) { r.strName = u"Boiler"_qs; });
    ASSERT_TRUE(test::PumpUntil([&] { return Doc()->GetWebRelayData(dwBoiler)->IsEstablished(); }));
    pFrame->GetRelayBar()->SetPolling(false, 60);
    test::PumpFor(200);
    EXPECT_TRUE(Enabled(ID_TASKS_SET_RELAY_CLOCK));
    EXPECT_TRUE(Enabled(ID_TASKS_SET_CONTROLLER_CLOCK));
    g_bWorkOffline = true;
    EXPECT_FALSE(Enabled(ID_TASKS_SET_RELAY_CLOCK));
    EXPECT_FALSE(Enabled(ID_TASKS_SET_CONTROLLER_CLOCK));
    g_bWorkOffline = false;

    // What the user saw: the picker's prompt and entries, each task dialog
    // with the element it was opened for.
    QStringList seen;
    auto picker = [&](const QStringList& choose) {
        plat::script::PushModalAction([&seen, choose](QDialog& d) {
            auto* pList = static_cast<QListWidget*>(plat::GetDlgItem(&d, CChooseTargetDlg::IDC_LIST));
            QStringList names;
            for (int i = 0; i < pList->count(); ++i) {
                names << pList->item(i)->text();
                pList->item(i)->setSelected(choose.contains(pList->item(i)->text()));
            }
            seen << plat::GetDlgItemText(&d, CChooseTargetDlg::IDC_PROMPT) + u": "_qs + names.join(u", "_qs);
            if (choose.isEmpty())
                return plat::IDCANCEL;
            test::Click(&d, plat::IDOK);
            return d.result();
        });
    };
    auto clock = [&] {
        plat::script::PushModalAction([&seen, this](QDialog& d) {
            seen << u"clock "_qs + Doc()->GetElementName(dynamic_cast<CClockSyncDlg&>(d).m_dwID);
            return plat::IDCANCEL;
        });
    };
    struct SStep
    {
        unsigned nID;
        std::function<void()> answer;
        QStringList seen;
    };
    const SStep steps[] = {
        // One web relay: its clock at once.
        {ID_TASKS_SET_RELAY_CLOCK, [&] { clock(); }, {u"clock Boiler"_qs}},
        // The line owner and the web relay; the controller behind the owner is no candidate.
        {ID_TASKS_SET_CONTROLLER_CLOCK, [&] { picker({}); },
         {u"Please choose which devices you want to use: Boiler, Plant"_qs}},
        {ID_TASKS_SET_CONTROLLER_CLOCK,
         [&] {
             picker({u"Plant"_qs, u"Boiler"_qs});
             clock();
             clock();
         },
         {u"Please choose which devices you want to use: Boiler, Plant"_qs, u"clock Boiler"_qs, u"clock Plant"_qs}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.nID);
        seen.clear();
        step.answer();
        // A command with a menu entry is sent through it.
        ASSERT_TRUE(MenuEntry(step.nID) ? Send(step.nID) : pFrame->OnCmdMsg(step.nID));
        EXPECT_EQ(seen, step.seen);
    }

    // Set All Thermostats for the one line owner: its dialog, which finds no
    // thermostat there.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushModalAction([](QDialog& d) {
        EXPECT_TRUE(test::PumpUntil([&] { return static_cast<CDeviceDialog&>(d).IsClosed(); }));
        return d.result();
    });
    ASSERT_TRUE(pFrame->OnCmdMsg(ID_TASKS_SET_ALL_THERMOSTATS));
    EXPECT_EQ(ModalDialogs().last().strObjectName, Id(CSendAllThermostatsDlg::IDD));
    EXPECT_EQ(LastBox(), u"There are no Online thermostats attached to the controller \"Plant\"");
    plat::script::PushModalResult(plat::IDCANCEL);
    ASSERT_TRUE(pFrame->OnCmdMsg(ID_TASKS_SEND_SCHEDULES));
    EXPECT_EQ(LastDialog(), Id(CSendSchedulesDlg::IDD));

    // The clock scheduler of every controller and relay module chosen, on or off.
    ASSERT_TRUE(Drain(dwPlant));
    NewFrames();
    seen.clear();
    picker({u"Plant"_qs, u"Pumps"_qs});
    ASSERT_TRUE(pFrame->OnCmdMsg(ID_TASKS_START_CLOCK_SCHEDULER));
    EXPECT_EQ(seen, QStringList{u"Please choose which controllers and relays you want to use: Plant, Pumps, Wing"_qs});
    ASSERT_TRUE(WaitForFrame(">1WCSD1"));
    ASSERT_TRUE(WaitForFrame(">64WCSD1"));
    picker({u"Wing"_qs});
    ASSERT_TRUE(pFrame->OnCmdMsg(ID_TASKS_STOP_CLOCK_SCHEDULER));
    ASSERT_TRUE(WaitForFrame(">2WCSD0"));
    // Whatever else the tasks asked for is in too.
    ASSERT_TRUE(Drain(dwPlant));
    std::vector<std::string> schedulerFrames;
    for (const std::string& frame : NewFrames())
        if (frame.find("WCS") != std::string::npos)
            schedulerFrames.push_back(frame);
    EXPECT_EQ(schedulerFrames, (std::vector<std::string>{">1WCSD1", ">64WCSD1", ">2WCSD0"}));
    pFrame->GetProxy().FreeAllControllers();
}

// Setup > Temperature Scale writes the scale to every IP thermostat with a
// basic-configuration page and marks the entry the thermostats agree on:
// against two simulated thermostats on loopback, one of which refuses.
TEST_F(FrameCommandsTest, TemperatureScaleIsWrittenToEveryThermostat)
{
    sim::PovYilServer lobby, annex;
    ASSERT_TRUE(lobby.Start());
    ASSERT_TRUE(annex.Start());
    test::ShortLineTimes times(test::kAnswerCeilingMs, 20, 2);
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const uint32_t dwLocation = AddLocation(u"Head Office"_qs);
    const uint32_t dwLobby = CElementFactory::CreatePovYil(test::LoopbackStat(u"Lobby"_qs, lobby.Port()), dwLocation);
    const uint32_t dwAnnex = CElementFactory::CreatePovYil(test::LoopbackStat(u"Annex"_qs, annex.Port()), dwLocation);
    auto scale = [this](uint32_t dwID) {
        return Doc()->GetPovYilConfigBasicData(Doc()->GetChild(dwID, ET_POVYIL_CONFIG_BASIC))->nScale;
    };
    // The scale is written to the basic configuration page: its requests count too.
    auto idle = [this](uint32_t dwID) {
        return Doc()->GetPovYilData(dwID)->setPending.empty()
            && Doc()->GetElement(Doc()->GetChild(dwID, ET_POVYIL_CONFIG_BASIC))->setPending.empty();
    };
    auto simScale = [](sim::PovYilServer& server) {
        return server.With([](sim::PovYilThermostat& t) { return t.Get("scale"); });
    };
    auto writes = [](sim::PovYilServer& server) {
        std::vector<std::string> lines;
        for (const std::string& line : server.Lines())
            if (line.rfind("WTS", 0) == 0)
                lines.push_back(line);
        return lines;
    };

    // Offline nothing is written, and nothing is known to mark.
    ASSERT_TRUE(Send(ID_SETUP_SCALE_CELSIUS));
    EXPECT_EQ(Checked(ID_SETUP_SCALE_CELSIUS), 0);
    EXPECT_EQ(Checked(ID_SETUP_SCALE_FAHRENHEIT), 0);

    pFrame->SetWorkOffline(false);
    ASSERT_TRUE(test::PumpUntil([&] { return scale(dwLobby) != 0 && scale(dwAnnex) != 0; }));
    EXPECT_EQ(Checked(ID_SETUP_SCALE_FAHRENHEIT), 1);
    EXPECT_EQ(Checked(ID_SETUP_SCALE_CELSIUS), 0);

    // Celsius: the lobby takes it, the annex answers with an error word.
    annex.With([](sim::PovYilThermostat& t) {
        t.Inject("WTS", sim::PovYilFault::MakeWord("ERROR"), -1);
        return 0;
    });
    ASSERT_TRUE(Send(ID_SETUP_SCALE_CELSIUS));
    ASSERT_TRUE(test::PumpUntil([&] { return scale(dwLobby) == 1 && !writes(annex).empty() && idle(dwAnnex); }));
    EXPECT_EQ(writes(lobby), std::vector<std::string>{"WTS1DC"});
    EXPECT_EQ(simScale(lobby), "Celsius");
    EXPECT_EQ(writes(annex).front(), "WTS1DC");
    EXPECT_EQ(simScale(annex), "Fahrenheit");
    EXPECT_EQ(scale(dwAnnex), 2);
    // They disagree now: neither entry is marked.
    EXPECT_EQ(Checked(ID_SETUP_SCALE_FAHRENHEIT), 0);
    EXPECT_EQ(Checked(ID_SETUP_SCALE_CELSIUS), 0);

    // Fahrenheit again, both taking it.
    annex.With([](sim::PovYilThermostat& t) {
        t.ClearFaults();
        return 0;
    });
    ASSERT_TRUE(Send(ID_SETUP_SCALE_FAHRENHEIT));
    ASSERT_TRUE(test::PumpUntil([&] {
        return scale(dwLobby) == 2 && writes(annex).back() == "WTS1DF" && idle(dwLobby) && idle(dwAnnex);
    }));
    EXPECT_EQ(writes(lobby), (std::vector<std::string>{"WTS1DC", "WTS1DF"}));
    EXPECT_EQ(writes(annex).back(), "WTS1DF");
    EXPECT_EQ(simScale(annex), "Fahrenheit");
    EXPECT_EQ(Checked(ID_SETUP_SCALE_FAHRENHEIT), 1);
    EXPECT_EQ(Checked(ID_SETUP_SCALE_CELSIUS), 0);
    pFrame->GetProxy().FreeAllControllers();
}
