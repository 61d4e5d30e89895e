#pragma once
// The program's only top-level window: menus and bars, the four device
// tables, the splitter with the element tree and the right-hand views. It
// receives the private messages of controller threads, views and dialogs,
// runs the start-up sequence once it exists, drives the vacation timer and
// closes the program in a fixed order.
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "comm/CVacationManager.h"
#include "platform/MessageTarget.h"
#include "shell/CFrameLog.h"

class CJovDoc;
class CLeftView;
class CRightView;
class CMultiViewSplitterWnd;
class CJovStatusBar;
class CJovDialogBar;
class CMonitorBar;
class CMonitorBarController;
class CMonitorBarRelay;
class CMonitorBarStat;
class CMonitorBarPovYil;
class CShellDocHost;
class CShellFrameHost;
class CProxy;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace plat {
class CCmdUI;
class SystemClockWatch;
}

class CMainFrame : public QMainWindow, public plat::MessageTarget, private CVacationHost
{
public:
    static constexpr plat::UINT_PTR TIMER_VACATION = 10042;
    static constexpr plat::UINT VACATION_PERIOD_MS = 15000;
    static constexpr int AFX_IDW_TOOLBAR = 0xE800;
    static constexpr int AFX_IDW_STATUS_BAR = 0xE801;
    static constexpr int AFX_IDW_REBAR = 0xE804;
    static constexpr int AFX_IDW_PANE_FIRST = 0xE900;
    static constexpr int TREE_WIDTH = 200;
    static constexpr int TREE_MIN_WIDTH = 20;
    // Free space below which the start-up warns, in megabytes.
    static constexpr int REQUIRED_DISK_MB = 10;
    // Connections built in one turn of the event loop when going online: a
    // thread each, so a large project hands the loop back between turns.
    static constexpr size_t CONNECTIONS_PER_TURN = 20;
    // The shortest time between two paints of the window: a screen's frame.
    static constexpr int REPAINT_INTERVAL_MS = 16;

    explicit CMainFrame(CJovDoc* pDoc);
    ~CMainFrame() override;

    // Creates bars, tables and the client area, shows the splash and posts
    // WMU_JOV_READY; false when a part could not be created.
    bool Create();

    // The main window of the program; null before it is created.
    static CMainFrame* GetMainFrame();

    CJovDoc* GetDocument() const { return m_pDoc; }
    CProxy& GetProxy() const { return *m_pProxy; }
    // What tells the frame that the machine's clock was set.
    plat::SystemClockWatch& GetClockWatch() const { return *m_pClockWatch; }
    CVacationManager& GetVacationManager() const { return *m_pVacationManager; }
    CLeftView* GetLeftView() const;
    CRightView* GetActiveRightView() const;
    CMultiViewSplitterWnd* GetSplitter() const { return m_pSplitter; }
    CJovStatusBar* GetStatusBar() const { return m_pStatusBar; }
    CJovDialogBar* GetShortcutBar() const { return m_pShortcutBar; }
    QToolBar* GetToolBar() const { return m_pToolBar; }
    CMonitorBarController* GetControllerBar() const { return m_pControllerBar; }
    CMonitorBarRelay* GetRelayBar() const { return m_pRelayBar; }
    CMonitorBarStat* GetStatBar() const { return m_pStatBar; }
    CMonitorBarPovYil* GetPovYilBar() const { return m_pPovYilBar; }
    CFrameLog& GetLog() { return m_log; }

    void AddTraceEvent(int nLevel, const QString& strText, const QString& strSource);
    void SetWorkOffline(bool bOffline) override;
    void RedrawAll();
    // Edits the shown view has not stored count as changes to the project, so
    // the save question comes before the project is closed or replaced.
    void MarkModifiedWhenViewDirty();
    void RefreshAll();
    // The document's update of all views, shown or hidden: -1 everything, or
    // the id of the element whose record changed.
    void UpdateAllViews(std::uint32_t dwHint) override;
    void ClearContent();
    void ApplyPollingSettings();
    // The shown view shown again for its element, keeping what the user has
    // changed and not applied (a thermostat that came back).
    void ReloadRightView(int nIndex, uint32_t dwID);
    void EnableVacationTimer(bool bOn) override;
    // The menu bar built from the menu table, with the bars' button images.
    QMenuBar* BuildOwnerDrawMenu();

    // Docking layout in the profile.
    bool IsBarStateValid();
    void SaveBarState();
    bool LoadBarState();
    // Window placement in the profile.
    void SaveWindowPlacement();
    bool RestoreWindowPlacement();
    bool CheckForSufficientDiskSpace();

    // Commands: the shown view first, then the frame, then the application.
    // True when one of them handled it.
    bool OnCmdMsg(unsigned nID);
    void UpdateCmdUI(plat::CCmdUI& cmdUI);
    bool HasCommandHandler(unsigned nID) const;
    // The program's local help page of a topic ("file", "view", ...).
    void OpenHelpPage(const QString& strTopic);

    // The element under which a new one goes, among the document's elements
    // of the types: without any, strNone in a box; with one, that one; with
    // more, the user's choice. 0 when there is none or the user cancelled.
    uint32_t ChooseParent(uint32_t dwTypeMask, const QString& strPrompt, const QString& strNone);
    // Appends the targets of a command among the candidates: with none
    // nothing, with one that one without asking, with more those the user
    // chooses in a list. False when none was chosen.
    bool ChooseTargets(const std::vector<uint32_t>& candidates, const QString& strPrompt, std::vector<uint32_t>& ids);
    // The same over the locations, for a task; none defined gives a message.
    bool SelectLocations(std::vector<uint32_t>& ids);
    // Starts or stops the clock scheduler of the controllers and relay
    // modules the user chooses.
    void SetClockScheduler(bool bOn);
    // The same among candidates the caller names (id and shown name).
    uint32_t ChooseParent(const std::vector<std::pair<uint32_t, QString>>& candidates, const QString& strPrompt,
                          const QString& strNone);
    // The cloud import in a dialog: of a location's account (0: none given),
    // importing thermostats or refreshing the addresses of those there.
    void OpenImportDialog(uint32_t dwLocationID, bool bRefresh);

    // A command of the menus, keys or shortcut bar that the frame handles: its
    // handler, its update rule (null: always enabled) or the local help page
    // it opens.
    struct SFrameCommand
    {
        unsigned nID;
        void (CMainFrame::*pfnCommand)();
        void (CMainFrame::*pfnUpdate)(plat::CCmdUI&);
        const char16_t* pszHelpTopic = nullptr;
    };
    // Its row; null for commands the frame does not handle.
    static const SFrameCommand* FindFrameCommand(unsigned nID);
    // Project > New Thermostat: a new IP thermostat under a location.
    void OnProjectNewPovYil();

    // The close sequence's steps (WM_CLOSE, WMU_CLOSE_FRAME, destruction).
    void OnClose();
    plat::LRESULT OnCloseFrame();
    void DestroyWindow();
    bool IsDestroyed() const { return m_bDestroyed; }

    // Message handlers.
    plat::LRESULT OnJovReady();
    plat::LRESULT OnShowRightView(plat::WPARAM wParam, plat::LPARAM lParam);
    void ShowRightView(int nIndex, uint32_t dwID, bool bReload);

    // Test hook: the document of the open action of WMU_OPEN_DOCUMENT.
    void OpenDocument(const QString& strPath);

protected:
    const plat::MessageMap* GetMessageMap() const override;
    void OnTimer(plat::UINT_PTR nIDEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    // The vacation scheduler's needs of its frame.
    int SendCommand(int nCommand, std::uint32_t dwID, std::unique_ptr<SPovYilValue> pData) override;
    plat::LRESULT OnVacationReply(plat::UINT nMsg, plat::WPARAM wParam, plat::LPARAM lParam);

    bool OnCreate();
    bool OnCreateClient();
    void ToggleBar(QWidget* pBar);
    void OnTasksFirmwareUpdate();
    // The bulk tasks over the IP thermostats of chosen locations.
    void OnTasksSetPovYilClocks();
    void OnTasksSetDemandResponse();
    void OnTasksSetPovYilVacation();
    template <class Dlg> void RunLocationTask();
    bool CanRunPovYilTasks() const;
    // The devices of the types whose clocks the program sets: web relays, and
    // KAZ controllers that own their line.
    std::vector<uint32_t> ClockTargets(uint32_t dwTypeMask) const;
    // The task for each target the user chooses among the candidates, in turn.
    void ForEachChosen(const std::vector<uint32_t>& candidates, const QString& strPrompt,
                       const std::function<void(uint32_t)>& fnTask);
    // The clock dialog for each of those devices the user chooses, in turn.
    void RunClockSync(uint32_t dwTypeMask, const QString& strPrompt);
    void OnTasksSetRelayClock();
    void OnUpdateTasksSetRelayClock(plat::CCmdUI& cmdUI);
    void OnTasksSetControllerClock();
    void OnUpdateTasksSetControllerClock(plat::CCmdUI& cmdUI);
    void OnTasksSetAllThermostats();
    void OnTasksSendSchedules();
    void OnTasksStartClockScheduler();
    void OnTasksStopClockScheduler();
    bool RunFrameCommand(unsigned nID);
    bool UpdateFrameCommand(plat::CCmdUI& cmdUI);
    // A menu entry of a command of the command table, which sends it to the frame.
    QAction* AddCommandEntry(QMenu* pMenu, unsigned nID);
    void OnFileImportCsv();
    void OnUpdateFileImportCsv(plat::CCmdUI& cmdUI);
    void OnFileSave();
    void OnUpdateFileSave(plat::CCmdUI& cmdUI);
    void OnFileSaveAs();
    void OnFileWorkOffline();
    // Also shows the state on the shortcut bar and the status bar.
    void UpdateWorkOffline(plat::CCmdUI& cmdUI);
    void OnViewPovYilTable();
    void OnViewRelayTable();
    void OnViewControllerTable();
    void OnViewStatTable();
    void OnViewShortcutBar();
    void OnViewStatusBar();
    // Checked while the bar shows; the shortcut bar's tips say what a click does.
    void OnUpdateViewBar(plat::CCmdUI& cmdUI);
    void OnWindowSplit();
    void OnUpdateWindowSplit(plat::CCmdUI& cmdUI);
    void OnNextPane();
    void OnPrevPane();
    void OnUpdatePane(plat::CCmdUI& cmdUI);
    void OnProjectNewLocation();
    void OnProjectNewRelay();
    void OnProjectNewCustomUrl();
    void OnProjectNewController();
    void OnProjectNewThermostat();
    void OnProjectNewSchedule();
    void OnProjectNewGlobalSchedule();
    // Enabled while online with at least one IP thermostat.
    void OnUpdatePovYilTask(plat::CCmdUI& cmdUI);
    // "Location : Thermostat", as the copy's source choice lists it.
    QString CopySourceName(uint32_t dwID) const;
    void OnTasksCopyThermostats();
    void OnTasksImportLocation();
    void OnTasksRefreshAddresses();
    void OnSetupPollingIntervals();
    // Writes the scale to every IP thermostat with a basic-configuration page.
    void SetPovYilScale(int32_t nScale);
    void OnSetupScaleFahrenheit();
    void OnSetupScaleCelsius();
    void OnUpdateSetupScale(plat::CCmdUI& cmdUI);
    void OnUpdateDisabled(plat::CCmdUI& cmdUI);
    void OnSetupRetryIntervals();
    void OnSetupCloudConnect();
    void OnSetupOptions();
    void OnSetupClockSourcePc();
    void OnSetupClockSourceNtp();
    void OnUpdateSetupClockSource(plat::CCmdUI& cmdUI);
    void OnEditAllowChanges();
    void OnUpdateEditAllowChanges(plat::CCmdUI& cmdUI);
    void OnHelpTechSupport();
    void OnContextHelp();
    void OnHelpTopicPages();
    void OnNothing();
    void UpdateShortcutBar();
    // Menu entries and keys that carry a command id take its update rule's
    // state; the others are left alone.
    void UpdateCommandActions(const QList<QAction*>& actions);
    QList<QWidget*> AllBars() const;

    plat::LRESULT OnOpenDocumentMessage(plat::WPARAM wParam);
    plat::LRESULT OnLogMessage(plat::WPARAM wParam);
    plat::LRESULT OnControllerConnected(plat::WPARAM wParam);
    plat::LRESULT OnConnectionStatus(plat::WPARAM wParam, plat::LPARAM lParam);
    plat::LRESULT OnShowConsole(plat::WPARAM wParam, plat::LPARAM lParam);
    plat::LRESULT OnTraceLine(plat::WPARAM wParam);
    plat::LRESULT OnInjectCommand(plat::WPARAM wParam, plat::LPARAM lParam);
    plat::LRESULT OnClearContent();
    // Builds the next turn's connections of going online; posts the turn
    // after it while some remain.
    plat::LRESULT OnBuildConnections();
    plat::LRESULT OnKickIdle(plat::WPARAM wParam, plat::LPARAM lParam);
    plat::LRESULT OnTimeChange();

    CJovDoc* m_pDoc;
    // The scale the IP thermostats agree on, kept while a pass over the
    // command entries lasts: each scale entry asks it of every thermostat.
    bool m_bCommandPass = false;
    std::optional<int> m_passScale;
    std::unique_ptr<CProxy> m_pProxy;
    std::unique_ptr<plat::SystemClockWatch> m_pClockWatch;
    std::unique_ptr<CShellDocHost> m_pHost;
    std::unique_ptr<CShellFrameHost> m_pFrameHost;
    std::unique_ptr<CVacationManager> m_pVacationManager;
    CFrameLog m_log;
    bool m_bTechSupport = false;
    CJovStatusBar* m_pStatusBar = nullptr;
    QToolBar* m_pToolBar = nullptr;
    CJovDialogBar* m_pShortcutBar = nullptr;
    CMonitorBarController* m_pControllerBar = nullptr;
    CMonitorBarRelay* m_pRelayBar = nullptr;
    CMonitorBarStat* m_pStatBar = nullptr;
    CMonitorBarPovYil* m_pPovYilBar = nullptr;
    CMultiViewSplitterWnd* m_pSplitter = nullptr;
    CLeftView* m_pLeftView = nullptr;
    std::set<uint32_t> m_refreshQueue;
    // The connection roots still to connect after going online, in the
    // document's order; emptied by going offline and by a new project.
    std::vector<uint32_t> m_pendingConnections;
    size_t m_nNextConnection = 0;
    bool m_bBuildPosted = false;
    bool m_bDestroyed = false;
};
