// The frame's commands of the menus, keys and shortcut bar, and their update
// rules: one row each, so the frame, its update handler and the menus all
// read the same table.
#include "shell/CMainFrame.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWhatsThis>
#include <vector>

#include "dialogs/CChooseParentDlg.h"
#include "dialogs/CChooseSourceDlg.h"
#include "dialogs/PovYilCopyTask.h"
#include "model/SPovYilData.h"
#include "dialogs/CCloudConnectSettingsDlg.h"
#include "dialogs/CImportPovYilDlg.h"
#include "dialogs/CSetupOptionsDlg.h"
#include "dialogs/CSetupPollingIntervalsDlg.h"
#include "dialogs/CSetupRetryIntervalsDlg.h"
#include "dialogs/CTechSupportDlg.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/PovYilValue.h"
#include "model/SLocationData.h"
#include "platform/CJovSettings.h"
#include "platform/CmdUI.h"
#include "platform/MessageBox.h"
#include "res/CommandIds.h"
#include "res/MainMenu.h"
#include "shell/CJovDialogBar.h"
#include "shell/CJovStatusBar.h"
#include "shell/CLeftView.h"
#include "shell/CMonitorBarController.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CMonitorBarRelay.h"
#include "shell/CMonitorBarStat.h"
#include "shell/CMultiViewSplitterWnd.h"

namespace {

// Values of the temperature-scale write.
constexpr int32_t kScaleCelsius = 1;
// Only these two scales have commands; the Kelvin entry has no handler and is always greyed by
// OnUpdateDisabled.
constexpr int32_t kScaleFahrenheit = 2;

} // namespace

// Returns the row for a command id by a linear scan of a function-local static table, which is
// built on the first call. An id with no row gives nullptr, and then RunFrameCommand and
// UpdateFrameCommand both report the id as not handled here.
const CMainFrame::SFrameCommand* CMainFrame::FindFrameCommand(unsigned nID)
{
    using F = CMainFrame;
    // Each row holds the id, the handler that RunFrameCommand calls, the update handler that
    // UpdateFrameCommand calls and, for some rows, a help topic. A null update handler means the
    // entry is always enabled. Rows that share one update handler, such as the view bars, the
    // panes and the scales, are told apart inside that handler by cmdUI.m_nID.
    static const SFrameCommand kCommands[] = {
        {ID_FILE_IMPORT_CSV, &F::OnFileImportCsv, &F::OnUpdateFileImportCsv},
        {ID_FILE_SAVE, &F::OnFileSave, &F::OnUpdateFileSave},
        {ID_FILE_SAVE_AS, &F::OnFileSaveAs, nullptr},
        {ID_FILE_WORK_OFFLINE, &F::OnFileWorkOffline, &F::UpdateWorkOffline},
        {ID_VIEW_POVYIL_TABLE, &F::OnViewPovYilTable, &F::OnUpdateViewBar},
        {ID_VIEW_RELAY_TABLE, &F::OnViewRelayTable, &F::OnUpdateViewBar},
        {ID_VIEW_CONTROLLER_TABLE, &F::OnViewControllerTable, &F::OnUpdateViewBar},
        {ID_VIEW_STAT_TABLE, &F::OnViewStatTable, &F::OnUpdateViewBar},
        {ID_VIEW_SHORTCUT_BAR, &F::OnViewShortcutBar, &F::OnUpdateViewBar},
        {ID_VIEW_STATUS_BAR, &F::OnViewStatusBar, &F::OnUpdateViewBar},
        {ID_VIEW_DIAGNOSTIC_LOG, &F::OnNothing, nullptr},
        {ID_WINDOW_SPLIT, &F::OnWindowSplit, &F::OnUpdateWindowSplit},
        {ID_NEXT_PANE, &F::OnNextPane, &F::OnUpdatePane},
        {ID_PREV_PANE, &F::OnPrevPane, &F::OnUpdatePane},
        {ID_PROJECT_NEW_LOCATION, &F::OnProjectNewLocation, nullptr},
        {ID_PROJECT_NEW_POVYIL, &F::OnProjectNewPovYil, nullptr},
        {ID_PROJECT_NEW_RELAY, &F::OnProjectNewRelay, nullptr},
        {ID_PROJECT_NEW_CUSTOM_URL, &F::OnProjectNewCustomUrl, nullptr},
        {ID_PROJECT_NEW_CONTROLLER, &F::OnProjectNewController, nullptr},
        {ID_PROJECT_NEW_THERMOSTAT, &F::OnProjectNewThermostat, nullptr},
        {ID_PROJECT_NEW_SCHEDULE, &F::OnProjectNewSchedule, nullptr},
        {ID_PROJECT_NEW_GLOBAL_SCHEDULE, &F::OnProjectNewGlobalSchedule, nullptr},
        {ID_TASKS_SET_POVYIL_CLOCKS, &F::OnTasksSetPovYilClocks, &F::OnUpdatePovYilTask},
        {ID_TASKS_SET_DEMAND_RESPONSE, &F::OnTasksSetDemandResponse, &F::OnUpdatePovYilTask},
        {ID_TASKS_SET_POVYIL_VACATION, &F::OnTasksSetPovYilVacation, &F::OnUpdatePovYilTask},
        {ID_TASKS_SET_RELAY_CLOCK, &F::OnTasksSetRelayClock, &F::OnUpdateTasksSetRelayClock},
        {ID_TASKS_SET_CONTROLLER_CLOCK, &F::OnTasksSetControllerClock, &F::OnUpdateTasksSetControllerClock},
        {ID_TASKS_SET_ALL_THERMOSTATS, &F::OnTasksSetAllThermostats, nullptr},
        {ID_TASKS_SEND_SCHEDULES, &F::OnTasksSendSchedules, nullptr},
        {ID_TASKS_START_CLOCK_SCHEDULER, &F::OnTasksStartClockScheduler, nullptr},
        {ID_TASKS_STOP_CLOCK_SCHEDULER, &F::OnTasksStopClockScheduler, nullptr},
        {ID_TASKS_COPY_THERMOSTATS, &F::OnTasksCopyThermostats, &F::OnUpdatePovYilTask},
        {ID_TASKS_IMPORT_LOCATION, &F::OnTasksImportLocation, nullptr},
        {ID_TASKS_REFRESH_ADDRESSES, &F::OnTasksRefreshAddresses, nullptr},
        {ID_TASKS_FIRMWARE_UPDATE, &F::OnTasksFirmwareUpdate, nullptr},
        {ID_SETUP_POLLING_INTERVALS, &F::OnSetupPollingIntervals, nullptr},
        {ID_SETUP_SCALE_FAHRENHEIT, &F::OnSetupScaleFahrenheit, &F::OnUpdateSetupScale},
        {ID_SETUP_SCALE_CELSIUS, &F::OnSetupScaleCelsius, &F::OnUpdateSetupScale},
        {ID_SETUP_SCALE_KELVIN, nullptr, &F::OnUpdateDisabled},
        {ID_SETUP_RETRY_INTERVALS, &F::OnSetupRetryIntervals, nullptr},
        {ID_SETUP_CLOUD_CONNECT, &F::OnSetupCloudConnect, nullptr},
        {ID_SETUP_OPTIONS, &F::OnSetupOptions, nullptr},
        {ID_SETUP_CLOCK_SOURCE_PC, &F::OnSetupClockSourcePc, &F::OnUpdateSetupClockSource},
        {ID_SETUP_CLOCK_SOURCE_NTP, &F::OnSetupClockSourceNtp, &F::OnUpdateSetupClockSource},
        {ID_EDIT_ALLOW_CHANGES, &F::OnEditAllowChanges, &F::OnUpdateEditAllowChanges},
        {ID_HELP_TECH_SUPPORT, &F::OnHelpTechSupport, nullptr},
        {ID_HELP_TOPIC_FILE, nullptr, nullptr, res::HelpTopic(ID_HELP_TOPIC_FILE)},
        {ID_HELP_TOPIC_VIEW, nullptr, nullptr, res::HelpTopic(ID_HELP_TOPIC_VIEW)},
        {ID_HELP_TOPIC_PROJECT, nullptr, nullptr, res::HelpTopic(ID_HELP_TOPIC_PROJECT)},
        {ID_HELP_TOPIC_TASKS, nullptr, nullptr, res::HelpTopic(ID_HELP_TOPIC_TASKS)},
        {ID_HELP_TOPIC_SETUP, nullptr, nullptr, res::HelpTopic(ID_HELP_TOPIC_SETUP)},
        {ID_HELP_TOPIC_SHORTCUTS, nullptr, nullptr, res::HelpTopic(ID_HELP_TOPIC_SHORTCUTS)},
        {ID_HELP_TOPIC_PAGES, &F::OnHelpTopicPages, nullptr},
        {ID_HELP_FINDER, &F::OnNothing, nullptr},
        {ID_HELP, nullptr, nullptr, res::HelpTopic(ID_HELP)},
        {ID_CONTEXT_HELP, &F::OnContextHelp, nullptr},
    };
    // The first matching row wins, so a second row with the same id would never be reached.
    for (const SFrameCommand& command : kCommands)
        if (command.nID == nID)
            return &command;
    return nullptr;
}

// Returns true when the id has a row that acts. The help topic is checked first, so a row with
// both a topic and a handler opens the page and never calls the handler. The Kelvin row has
// neither, so it returns false just as an unknown id does.
bool CMainFrame::RunFrameCommand(unsigned nID)
{
    const SFrameCommand* pCommand = FindFrameCommand(nID);
    if (pCommand && pCommand->pszHelpTopic)
        OpenHelpPage(QString::fromUtf16(pCommand->pszHelpTopic));
    else if (pCommand && pCommand->pfnCommand)
        (this->*pCommand->pfnCommand)();
    else
        return false;
    return true;
}

// Fills cmdUI for an id in the table and returns true. For an id not in the table it returns false
// and leaves cmdUI untouched. Rows without an update handler, the help-topic rows among them, are
// simply enabled.
bool CMainFrame::UpdateFrameCommand(plat::CCmdUI& cmdUI)
{
    const SFrameCommand* pCommand = FindFrameCommand(cmdUI.m_nID);
    if (!pCommand)
        return false;
    if (pCommand->pfnUpdate)
        (this->*pCommand->pfnUpdate)(cmdUI);
    else
        cmdUI.Enable(true);
    return true;
}

// ---------------------------------------------------------------- File

void CMainFrame::OnFileImportCsv()
{
    if (m_pDoc)
        m_pDoc->ImportCsv();
}

// All three conditions must hold: working offline, a document exists, and that document has no
// path yet. Once the project has been saved to a file, the entry is greyed.
void CMainFrame::OnUpdateFileImportCsv(plat::CCmdUI& cmdUI)
{
    // Imported thermostats join a project that is not yet a file, without
    // connecting while they are sorted out.
    cmdUI.Enable(g_bWorkOffline && m_pDoc && m_pDoc->GetPathName().isEmpty());
}

void CMainFrame::OnFileSave()
{
    if (m_pDoc)
        m_pDoc->DoFileSave();
}

void CMainFrame::OnUpdateFileSave(plat::CCmdUI& cmdUI)
{
    // Save is enabled only when a document exists and reports changes, so an unmodified project
    // greys the entry.
    cmdUI.Enable(m_pDoc && m_pDoc->IsModified());
}

void CMainFrame::OnFileSaveAs()
{
    // An empty path is passed to DoSave, while Save uses DoFileSave instead.
    if (m_pDoc)
        m_pDoc->DoSave(QString());
}

void CMainFrame::OnFileWorkOffline()
{
    // This only flips the flag through SetWorkOffline. The menu check and both bars catch up the
    // next time UpdateWorkOffline runs.
    SetWorkOffline(!g_bWorkOffline);
}

// Besides checking the entry, this handler pushes the offline state into the shortcut bar and the
// status bar. Each update pass therefore keeps those two in step with g_bWorkOffline, and both
// bars must exist whenever it runs.
void CMainFrame::UpdateWorkOffline(plat::CCmdUI& cmdUI)
{
    cmdUI.SetCheck(g_bWorkOffline ? 1 : 0);
    m_pShortcutBar->SetOffline(g_bWorkOffline);
    m_pStatusBar->SetWorkingOffline(g_bWorkOffline);
}

// ---------------------------------------------------------------- View

void CMainFrame::OnViewPovYilTable()
{
    // All six View commands go through ToggleBar. Their check marks come back through
    // OnUpdateViewBar, which reads isVisible.
    ToggleBar(m_pPovYilBar);
}

void CMainFrame::OnViewRelayTable()
{
    ToggleBar(m_pRelayBar);
}

void CMainFrame::OnViewControllerTable()
{
    ToggleBar(m_pControllerBar);
}

void CMainFrame::OnViewStatTable()
{
    ToggleBar(m_pStatBar);
}

void CMainFrame::OnViewShortcutBar()
{
    ToggleBar(m_pShortcutBar);
}

void CMainFrame::OnViewStatusBar()
{
    ToggleBar(m_pStatusBar);
}

// One handler serves the six View rows and picks its case by id. For the four table bars it also
// tells the shortcut bar whether that table is showing, so its tips match the menu's check mark.
// The shortcut and status bars only get a check, and any other id leaves cmdUI unchanged.
void CMainFrame::OnUpdateViewBar(plat::CCmdUI& cmdUI)
{
    switch (cmdUI.m_nID) {
    case ID_VIEW_POVYIL_TABLE:
        cmdUI.SetCheck(m_pPovYilBar->isVisible());
        m_pShortcutBar->SetPovYilTableTip(m_pPovYilBar->isVisible());
        break;
    case ID_VIEW_RELAY_TABLE:
        cmdUI.SetCheck(m_pRelayBar->isVisible());
        m_pShortcutBar->SetRelayTableTip(m_pRelayBar->isVisible());
        break;
    case ID_VIEW_CONTROLLER_TABLE:
        cmdUI.SetCheck(m_pControllerBar->isVisible());
        m_pShortcutBar->SetControllerTableTip(m_pControllerBar->isVisible());
        break;
    case ID_VIEW_STAT_TABLE:
        cmdUI.SetCheck(m_pStatBar->isVisible());
        m_pShortcutBar->SetStatTableTip(m_pStatBar->isVisible());
        break;
    case ID_VIEW_SHORTCUT_BAR: cmdUI.SetCheck(m_pShortcutBar->isVisible()); break;
    case ID_VIEW_STATUS_BAR: cmdUI.SetCheck(m_pStatusBar->isVisible()); break;
    default: break;
    }
}

void CMainFrame::OnWindowSplit()
{
    // Without a splitter nothing happens, and OnUpdateWindowSplit greys the entry in that case.
    if (m_pSplitter)
        m_pSplitter->DoKeyboardSplit();
}

void CMainFrame::OnUpdateWindowSplit(plat::CCmdUI& cmdUI)
{
    // The entry is disabled while the splitter is already tracking, so a keyboard split cannot be
    // started again during one in progress.
    cmdUI.Enable(m_pSplitter && !m_pSplitter->IsTracking());
}

void CMainFrame::OnNextPane()
{
    // False steps to the next pane and true to the previous one; both commands share OnUpdatePane.
    if (m_pSplitter)
        m_pSplitter->ActivateNext(false);
}

void CMainFrame::OnPrevPane()
{
    if (m_pSplitter)
        m_pSplitter->ActivateNext(true);
}

void CMainFrame::OnUpdatePane(plat::CCmdUI& cmdUI)
{
    cmdUI.Enable(m_pSplitter != nullptr);
}

// ---------------------------------------------------------------- Project

void CMainFrame::OnProjectNewLocation()
{
    // No parent is chosen here; unlike the other New commands, the factory gets no id.
    CElementFactory::SetupNewLocation();
}

void CMainFrame::OnProjectNewRelay()
{
    // ChooseParent returns 0 in three cases: there is no location, the user cancels, or the chosen
    // location vanished while the dialog ran. So 0 means do nothing. With exactly one location,
    // that location is taken without asking.
    const uint32_t dwLocation =
        ChooseParent(ET_LOCATION, QStringLiteral("Please choose where you would like to add a new relay module"),
                     QStringLiteral("There is no place to add a new relay module because\nthere are no locations defined."));
    if (dwLocation != 0)
        CElementFactory::SetupNewRelay(dwLocation);
}

void CMainFrame::OnProjectNewCustomUrl()
{
    const uint32_t dwLocation =
        ChooseParent(ET_LOCATION, QStringLiteral("Please choose where you would like to add a new Custom URL"),
                     QStringLiteral("There is no place to add a new Custom URL because\nthere are no locations defined."));
    // The Custom URL is added through the tree view rather than the element factory, so without a
    // left view the command does nothing.
    if (dwLocation != 0 && m_pLeftView)
        m_pLeftView->AddCustomUrl(dwLocation);
}

void CMainFrame::OnProjectNewController()
{
    // The factory is passed 0 as the parent, because no parent is chosen for a controller.
    CElementFactory::SetupNewController(0);
}

void CMainFrame::OnProjectNewThermostat()
{
    // Only KAZ controllers are offered as parents of a thermostat.
    const uint32_t dwController =
        ChooseParent(ET_CONTROLLER_KAZ, QStringLiteral("Please choose where you would like to add a new Thermostat"),
                     QStringLiteral("There is no place to add a new Thermostat because\nthere are no Controllers defined."));
    if (dwController != 0)
        CElementFactory::SetupNewThermostat(dwController);
}

void CMainFrame::OnProjectNewSchedule()
{
    // The candidates are built here so that each label can show its kind; the mask overload of
    // ChooseParent shows names only.
    std::vector<std::pair<uint32_t, QString>> candidates;
    std::vector<uint32_t> ids;
    if (m_pDoc)
        m_pDoc->GetElementsByType(ET_CONTROLLER_RELAY | ET_WEB_RELAY | ET_THERMOSTAT, ids);
    for (uint32_t dwID : ids) {
        // Relays get two tabs against the thermostat's one so that the names start at about the
        // same column, for example "Thermostat:\tHall" and "Relay:\t\tPump".
        const QString strFormat = m_pDoc->GetElementType(dwID) == ET_THERMOSTAT ? QStringLiteral("Thermostat:\t%1")
                                                                                 : QStringLiteral("Relay:\t\t%1");
        candidates.emplace_back(dwID, strFormat.arg(m_pDoc->GetElementName(dwID)));
    }
    const uint32_t dwOwner =
        ChooseParent(candidates, QStringLiteral("Please choose where you would like to add a new Schedule"),
                     QStringLiteral("There is no place to add a new Schedule because\nthere are no other types defined."));
    // The schedule is created under whichever element was chosen, thermostat or relay.
    if (dwOwner != 0)
        CElementFactory::SetupNewSchedule(dwOwner, false);
}

void CMainFrame::OnProjectNewGlobalSchedule()
{
    // The controller is chosen as for a new thermostat. The schedule is then created under that
    // controller with the same factory call and flag as OnProjectNewSchedule.
    const uint32_t dwController = ChooseParent(
        ET_CONTROLLER_KAZ, QStringLiteral("Please choose where you would like to add a new Global Schedule"),
        QStringLiteral("There is no place to add a new Global Schedule because\nthere are no Controllers defined."));
    if (dwController != 0)
        CElementFactory::SetupNewSchedule(dwController, false);
}

// ---------------------------------------------------------------- Tasks

void CMainFrame::OnUpdatePovYilTask(plat::CCmdUI& cmdUI)
{
    // Shared by the three location tasks and by thermostat copy: the entries are enabled only when
    // online and when at least one thermostat exists.
    cmdUI.Enable(CanRunPovYilTasks());
}

// This label is used both for the dialog's items and for the preselection, so the two are built
// the same way. For example, parent "Office" and name "Lobby" give "Office : Lobby". m_pDoc must
// be non-null.
QString CMainFrame::CopySourceName(uint32_t dwID) const
{
    return m_pDoc->GetParentName(dwID) + QStringLiteral(" : ") + m_pDoc->GetElementName(dwID);
}

void CMainFrame::OnTasksCopyThermostats()
{
    std::vector<uint32_t> ids;
    if (m_pDoc)
        m_pDoc->GetElementsByType(ET_POVYIL, ids);
    // Copying needs a source and at least one other thermostat, so zero or one thermostat ends
    // with a message and no dialog.
    if (ids.empty()) {
        plat::AfxMessageBox(QStringLiteral("No thermostats are configured."));
        return;
    }
    if (ids.size() == 1) {
        plat::AfxMessageBox(QStringLiteral("Only one thermostat is configured."));
        return;
    }
    // Only a thermostat that is logged in can be read for its settings.
    constexpr int32_t kLoggedIn = 4;
    CChooseSourceDlg dlg(this);
    // Items are added in reverse order of the ids. Only thermostats whose data exists and whose
    // login state equals kLoggedIn are offered, so the dialog can open with fewer items than there
    // are ids, or with none.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (const Elements::SPovYilData* pStat = m_pDoc->GetPovYilData(*it); pStat && pStat->nLoginState == kLoggedIn)
            dlg.AddItem(*it, CopySourceName(*it));
    // If the tree's selection lies under a thermostat, that thermostat's label is handed to the
    // dialog as the preselection, whether or not it was offered as an item.
    if (m_pLeftView)
        if (const uint32_t dwOwner = m_pLeftView->GetOwningPovYil(m_pLeftView->GetSelectedID()); dwOwner != 0)
            dlg.m_strPreselect = CopySourceName(dwOwner);
    if (dlg.DoModal() != plat::IDOK)
        return;
    // The dialog ran its own event loop: the thermostat may be gone by now.
    if (m_pDoc->GetPovYilData(dlg.GetSelectedId()))
        RunPovYilCopyTask(*m_pPovYilBar, dlg.GetSelectedId(), this);
}

// Opens the import dialog, prefilled with the user name and password of the given location when
// that location exists; an id of 0 or an unknown id opens it blank. bRefresh is passed to the
// dialog, and when it is true an OK result is confirmed by a message.
void CMainFrame::OpenImportDialog(uint32_t dwLocationID, bool bRefresh)
{
    CImportPovYilDlg dlg(bRefresh, this);
    if (const Elements::SLocationData* pLocation = m_pDoc ? m_pDoc->GetLocationData(dwLocationID) : nullptr) {
        dlg.GetImport().m_strUser = pLocation->strUser;
        dlg.GetImport().m_strPassword = pLocation->strPassword;
    }
    const int nResult = dlg.DoModal();
    if (bRefresh && nResult == plat::IDOK)
        plat::AfxMessageBox(QStringLiteral("Thermostats refreshed"));
}

void CMainFrame::OnTasksImportLocation()
{
    std::vector<uint32_t> locations;
    if (m_pDoc)
        m_pDoc->GetElementsByType(ET_LOCATION, locations);
    // The account is prefilled only when the project has exactly one location. With none or
    // several, 0 is passed and the dialog starts blank.
    OpenImportDialog(locations.size() == 1 ? locations.front() : 0, false);
}

void CMainFrame::OnTasksRefreshAddresses()
{
    std::vector<uint32_t> locations;
    if (m_pDoc)
        m_pDoc->GetElementsByType(ET_LOCATION, locations);
    // A refresh needs at least one location and must run while offline; each failed check gives
    // its own message and stops.
    if (locations.empty()) {
        plat::AfxMessageBox(QStringLiteral("No locations to refresh."));
        return;
    }
    if (!g_bWorkOffline) {
        plat::AfxMessageBox(QStringLiteral("Please save project and then go 'offline' to refresh thermostat addresses."));
        return;
    }
    // The locations go into the member queue, which the loop below drains from its first entry;
    // each entry is erased before its dialog opens.
    m_refreshQueue.insert(locations.begin(), locations.end());
    // One import after another, each with its location's account; a location
    // removed meanwhile is passed over.
    while (!m_refreshQueue.empty()) {
        const uint32_t dwLocation = *m_refreshQueue.begin();
        m_refreshQueue.erase(m_refreshQueue.begin());
        if (m_pDoc && m_pDoc->GetLocationData(dwLocation))
            OpenImportDialog(dwLocation, true);
    }
}

// ---------------------------------------------------------------- Setup

void CMainFrame::OnSetupPollingIntervals()
{
    CSetupPollingIntervalsDlg dlg(this);
    // Only an OK result invalidates the stat bar, and only when that bar exists.
    if (dlg.DoModal() == plat::IDOK && m_pStatBar)
        m_pStatBar->Invalidate();
}

// Sends the scale to each thermostat that has a basic config page, skipping those without one,
// then calls RefreshAll once after the loop. The writes go through the thermostat bar's agent,
// which must exist whenever there are thermostats.
void CMainFrame::SetPovYilScale(int32_t nScale)
{
    std::vector<uint32_t> ids;
    if (m_pDoc)
        m_pDoc->GetElementsByType(ET_POVYIL, ids);
    for (uint32_t dwID : ids) {
        const uint32_t dwPage = m_pDoc->GetChild(dwID, ET_POVYIL_CONFIG_BASIC);
        if (dwPage == 0)
            continue;
        // A new record is made on each pass rather than reused.
        auto pScale = std::make_unique<SPovYilInt>();
        pScale->nValue = nScale;
        // A record that could not be sent is freed here.
        m_pPovYilBar->GetAgent().Write<CMD_WTS>(dwPage, pScale);
    }
    RefreshAll();
}

void CMainFrame::OnSetupScaleFahrenheit()
{
    SetPovYilScale(kScaleFahrenheit);
}

void CMainFrame::OnSetupScaleCelsius()
{
    SetPovYilScale(kScaleCelsius);
}

// Both scale entries share this handler. During a menu pass (m_bCommandPass, set by
// UpdateCommandActions), the document's common scale is fetched once and cached in m_passScale for
// the other entry; outside a pass it is fetched each time. Example: common scale 2 gives the
// Fahrenheit entry 2, which is cached and checked. The Celsius entry then reads the cached 2,
// compares it with 1 and stays unchecked.
void CMainFrame::OnUpdateSetupScale(plat::CCmdUI& cmdUI)
{
    const int32_t nScale = cmdUI.m_nID == ID_SETUP_SCALE_FAHRENHEIT ? kScaleFahrenheit : kScaleCelsius;
    std::optional<int> common = m_bCommandPass ? m_passScale : std::nullopt;
    if (!common) {
        // Without a document 0 is used, which matches neither scale, so neither entry is checked.
        common = m_pDoc ? m_pDoc->GetCommonPovYilScale() : 0;
        if (m_bCommandPass)
            m_passScale = common;
    }
    cmdUI.SetCheck(*common == nScale);
}

// Used by the Kelvin row, which has no command handler, so the entry stays greyed and
// RunFrameCommand would return false for it anyway.
void CMainFrame::OnUpdateDisabled(plat::CCmdUI& cmdUI)
{
    cmdUI.Enable(false);
}

void CMainFrame::OnSetupRetryIntervals()
{
    CSetupRetryIntervalsDlg dlg(this);
    dlg.DoModal();
}

void CMainFrame::OnSetupCloudConnect()
{
    // The cloud settings dialog is given the thermostat bar, which must exist.
    CCloudConnectSettingsDlg dlg(*m_pPovYilBar, this);
    dlg.DoModal();
}

void CMainFrame::OnSetupOptions()
{
    CSetupOptionsDlg dlg(this);
    dlg.DoModal();
}

void CMainFrame::OnSetupClockSourcePc()
{
    // The choice is saved to the setting and to the global alike. The global holds the command id
    // itself, which is what OnUpdateSetupClockSource compares against.
    settings::ClockSyncSource.Write(QStringLiteral("PC"));
    g_nClockSyncSource = ID_SETUP_CLOCK_SOURCE_PC;
}

void CMainFrame::OnSetupClockSourceNtp()
{
    settings::ClockSyncSource.Write(QStringLiteral("NTP"));
    g_nClockSyncSource = ID_SETUP_CLOCK_SOURCE_NTP;
}

void CMainFrame::OnUpdateSetupClockSource(plat::CCmdUI& cmdUI)
{
    // The entries get radio marks rather than checks. For example, with g_nClockSyncSource equal
    // to ID_SETUP_CLOCK_SOURCE_NTP, only the NTP entry is marked.
    cmdUI.SetRadio(g_nClockSyncSource == static_cast<int>(cmdUI.m_nID));
}

void CMainFrame::OnEditAllowChanges()
{
    g_bAllowChanges = !g_bAllowChanges;
    // RefreshAll runs after the flag flips, just as it does after a scale change.
    RefreshAll();
}

void CMainFrame::OnUpdateEditAllowChanges(plat::CCmdUI& cmdUI)
{
    cmdUI.SetCheck(g_bAllowChanges ? 1 : 0);
}

// ---------------------------------------------------------------- Help

void CMainFrame::OnHelpTechSupport()
{
    // Tech support can be enabled once per frame; later calls only show a message.
    if (m_bTechSupport) {
        plat::AfxMessageBox(QStringLiteral("Tech Support features are already enabled."));
        return;
    }
    CTechSupportDlg dlg(this);
    if (dlg.DoModal() != plat::IDOK)
        return;
    // The flag is set before the menu is checked. So even if the menu bar has no submenu at
    // kTechSupportMenu, the feature counts as enabled and no entries are added.
    m_bTechSupport = true;
    const QList<QAction*> menus = menuBar() ? menuBar()->actions() : QList<QAction*>();
    if (menus.size() <= int(res::kTechSupportMenu) || !menus[res::kTechSupportMenu]->menu())
        return;
    // AddCommandEntry returns null for ids without menu text, so such ids add nothing.
    for (unsigned nID : res::kTechSupportCommands)
        AddCommandEntry(menus[res::kTechSupportMenu]->menu(), nID);
}

void CMainFrame::OnContextHelp()
{
    // Qt's What's This mode: the next click on a widget shows its help text instead of acting.
    QWhatsThis::enterWhatsThisMode();
}

void CMainFrame::OnHelpTopicPages()
{
    plat::MessageBox(this, QStringLiteral("Specific Help Topics are found using the Help button on each page."), QString());
}

// The diagnostic log and help finder rows point here, so their commands count as handled and their
// entries are enabled, yet they do nothing.
void CMainFrame::OnNothing() {}
