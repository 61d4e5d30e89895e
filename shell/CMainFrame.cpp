/*
 * Runs the program's main window. It builds the toolbars, the status bar, four docked monitor bars
 * and a splitter that holds the tree on the left and a set of switchable right views, and it
 * registers itself as the global frame, trace sink and frame host. Work from controller threads
 * and other windows arrives as posted messages, and the message map passes each one to the bars,
 * the proxy, the log or the vacation manager. Going online queues the root elements and builds
 * their connections one batch per turn of the event loop. A command is tried by the active right
 * view first, then by the frame, then by the application. Closing runs OnClose, a posted
 * WMU_CLOSE_FRAME, OnCloseFrame and DestroyWindow in that order, and only then may the window
 * itself close.
 */
#include "shell/CMainFrame.h"

#include "comm/ControllerMessages.h"
#include "comm/CProxy.h"
#include "comm/SCommandRequest.h"
#include "dialogs/CCheckForUpdatesDlg.h"
#include "dialogs/CFirmwareUpdateDlg.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/PovYilValue.h"
#include "model/SControllerData.h"
#include "model/SPovYilData.h"
#include "model/SWebRelayData.h"
#include "model/Utilities.h"
#include "platform/CJovSettings.h"
#include "platform/CmdUI.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/MessageMap.h"
#include "platform/OpenUrl.h"
#include "platform/RepaintPacer.h"
#include "platform/SystemClock.h"
#include "platform/SystemInfo.h"
#include "platform/TraceLog.h"
#include "platform/UserEdits.h"
#include "res/Bitmaps.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "shell/CJovApp.h"
#include "shell/CJovDialogBar.h"
#include "shell/CJovStatusBar.h"
#include "shell/CLeftView.h"
#include "shell/CMonitorBarController.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CMonitorBarRelay.h"
#include "shell/CMonitorBarStat.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "shell/CShellDocHost.h"
#include "shell/CShellFrameHost.h"
#include "shell/CTraceConsoleLog.h"
#include "shell/HelpPages.h"
#include "shell/RightViewTable.h"
#include "uicore/ServiceAddresses.h"
#include "uicore/WindowMessages.h"
#include "views/CRightView.h"

#include <optional>
#include <QAction>
#include <QMenuBar>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>

namespace {

// Set by Create and cleared by the destructor only while it still points at that frame, so
// GetMainFrame returns null before Create and after destruction.
CMainFrame* g_pMainFrame = nullptr;

} // namespace

// The proxy and the clock watch are given the frame's window handle, so the replies and clock
// notices they post come back through this frame's message map.
CMainFrame::CMainFrame(CJovDoc* pDoc)
    : m_pDoc(pDoc)
    , m_pProxy(std::make_unique<CProxy>(GetSafeHwnd()))
    , m_pClockWatch(std::make_unique<plat::SystemClockWatch>(GetSafeHwnd()))
    , m_pHost(std::make_unique<CShellDocHost>(this))
    , m_pFrameHost(std::make_unique<CShellFrameHost>(this))
    , m_pVacationManager(std::make_unique<CVacationManager>(static_cast<CVacationHost*>(this)))
{
    setObjectName(QStringLiteral("CMainFrame"));
    // With delete-on-close off, the close() at the end of DestroyWindow hides the frame without
    // deleting this object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    new plat::RepaintPacer(this, REPAINT_INTERVAL_MS);
    if (m_pDoc)
        m_pDoc->SetHost(m_pHost.get());
    // Console windows float over the frame; the proxy owns them.
    m_pProxy->SetConsoleFactory([this](plat::HWND) { return std::make_unique<CTraceConsoleLog>(this); });
}

CMainFrame::~CMainFrame()
{
    // Each global registration is undone only while it still points at this frame's object, so a
    // registration made by another frame is not cleared.
    if (g_pMainFrame == this)
        g_pMainFrame = nullptr;
    if (&FrameHost() == m_pFrameHost.get())
        SetFrameHost(nullptr);
    if (GetTraceSink() == &m_log)
        SetTraceSink(nullptr);
    if (m_pDoc && m_pDoc->GetHost() == m_pHost.get())
        m_pDoc->SetHost(nullptr);
    // The tables save their layouts while the frame still stands.
    delete m_pSplitter;
    m_pSplitter = nullptr;
    m_pLeftView = nullptr;
}

CMainFrame* CMainFrame::GetMainFrame()
{
    return g_pMainFrame;
}

PLAT_MESSAGE_MAP(CMainFrame, plat::MessageTarget,
    plat::On(WMU_JOV_READY, &CMainFrame::OnJovReady),
    plat::On(WMU_CLOSE_FRAME, &CMainFrame::OnCloseFrame),
    plat::On(WMU_CLEAR_CONTENT, &CMainFrame::OnClearContent),
    plat::On(WMU_BUILD_CONNECTIONS, &CMainFrame::OnBuildConnections),
    plat::On(WMU_OPEN_DOCUMENT, &CMainFrame::OnOpenDocumentMessage),
    plat::On(WMU_SHOW_RIGHT_VIEW, &CMainFrame::OnShowRightView),
    plat::On(WMU_LOG_MESSAGE, &CMainFrame::OnLogMessage),
    plat::On(WMU_CONTROLLER_CONNECTED, &CMainFrame::OnControllerConnected),
    plat::On(WMU_CONNECTION_STATUS, &CMainFrame::OnConnectionStatus),
    plat::On(WMU_SHOW_CONSOLE, &CMainFrame::OnShowConsole),
    plat::On(WMU_TRACE_LINE, &CMainFrame::OnTraceLine),
    plat::On(WMU_INJECT_COMMAND, &CMainFrame::OnInjectCommand),
    // Replies to the vacation scheduler's commands, which name the frame as reply window.
    plat::OnEach({CMD_WDM, CMD_WAS, CMD_WCS}, &CMainFrame::OnVacationReply),
    plat::On(WM_KICKIDLE, &CMainFrame::OnKickIdle),
    plat::On(plat::WM_TIMECHANGE, &CMainFrame::OnTimeChange))

// ---------------------------------------------------------------- creation

bool CMainFrame::Create()
{
    // The registrations come first, so OnCreateClient and OnCreate already run with GetMainFrame
    // returning this frame and with this frame as trace sink.
    g_pMainFrame = this;
    SetFrameHost(m_pFrameHost.get());
    SetTraceSink(&m_log);
    if (!OnCreateClient())
        return false;
    return OnCreate();
}

bool CMainFrame::OnCreate()
{
    setWindowIcon(QIcon(res::ProgramIcon(32)));
    // Toolbar 128: created, never shown.
    m_pToolBar = new QToolBar(QStringLiteral("Standard"), this);
    // The numeric object name is one of the ids that SaveBarState stores and IsBarStateValid
    // checks, and restoreState matches bars by object name.
    m_pToolBar->setObjectName(QString::number(AFX_IDW_TOOLBAR));
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    m_pShortcutBar = new CJovDialogBar(this);
    m_pShortcutBar->SetCommandHandler([this](unsigned nID) { OnCmdMsg(nID); });
    addToolBar(Qt::TopToolBarArea, m_pShortcutBar);
    m_pStatusBar = new CJovStatusBar(this);
    setStatusBar(m_pStatusBar);

    m_pControllerBar = new CMonitorBarController(this);
    m_pRelayBar = new CMonitorBarRelay(this);
    m_pStatBar = new CMonitorBarStat(this);
    m_pPovYilBar = new CMonitorBarPovYil(this);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    for (CMonitorBar* pBar : std::initializer_list<CMonitorBar*>{m_pControllerBar, m_pRelayBar, m_pStatBar, m_pPovYilBar})
        addDockWidget(Qt::BottomDockWidgetArea, pBar, Qt::Vertical);

    // A saved layout is used only when every bar it names still exists; otherwise only the
    // thermostat bar is shown and all four bars get the same height.
    if (IsBarStateValid()) {
        LoadBarState();
    } else {
        m_pControllerBar->hide();
        m_pRelayBar->hide();
        m_pStatBar->hide();
        m_pPovYilBar->show();
        // The tables start low, leaving the tree and the views the room.
        resizeDocks({m_pControllerBar, m_pRelayBar, m_pStatBar, m_pPovYilBar}, {150, 150, 150, 150}, Qt::Vertical);
    }
    // Hidden after any restore, so a saved layout cannot bring the toolbar back.
    m_pToolBar->hide();

    // Only the exact text "PC" selects the PC clock; an empty or unknown setting falls back to
    // NTP.
    g_nClockSyncSource = settings::ClockSyncSource.Read() == u"PC"
                             ? ID_SETUP_CLOCK_SOURCE_PC
                             : ID_SETUP_CLOCK_SOURCE_NTP;
    CJovApp::ShowSplash(this, false);
    // Posted rather than called, so the start-up work in OnJovReady runs after creation returns
    // and the event loop is running.
    plat::PostMessage(GetSafeHwnd(), WMU_JOV_READY);
    return true;
}

bool CMainFrame::OnCreateClient()
{
    m_pSplitter = new CMultiViewSplitterWnd(0, this);
    m_pLeftView = new CLeftView(this);
    // If the splitter cannot take the tree, the tree is deleted and creation fails before any
    // right view is added.
    if (!m_pSplitter->Create(m_pLeftView, nullptr, true, AFX_IDW_PANE_FIRST)) {
        delete m_pLeftView;
        m_pLeftView = nullptr;
        return false;
    }
    // One right view is added per table entry, in table order; that order is the nIndex used by
    // ShowRightView.
    for (const SRightViewClass& viewClass : g_rightViewClasses)
        m_pSplitter->AddView(viewClass.pfnCreate);
    m_pSplitter->ShowView(0);
    m_pSplitter->SetColumnInfo(0, TREE_WIDTH, TREE_MIN_WIDTH);
    setCentralWidget(m_pSplitter);
    return true;
}

// ---------------------------------------------------------------- views

CLeftView* CMainFrame::GetLeftView() const
{
    return m_pLeftView;
}

CRightView* CMainFrame::GetActiveRightView() const
{
    // Pane (0, 1) is the right-hand column, which holds whichever right view is shown.
    CRightView* pView = m_pSplitter ? dynamic_cast<CRightView*>(m_pSplitter->GetPane(0, 1)) : nullptr;
    if (!pView)
        TraceLog(4, u"CMainFrame::GetActiveRightView()  CMultiViewSplitterWnd::GetPane() returns NULL");
    return pView;
}

plat::LRESULT CMainFrame::OnShowRightView(plat::WPARAM wParam, plat::LPARAM lParam)
{
    // wParam carries the view index and lParam the element id; a posted request never counts as a
    // reload.
    ShowRightView(static_cast<int>(wParam), static_cast<uint32_t>(lParam), false);
    return 0;
}

void CMainFrame::ReloadRightView(int nIndex, uint32_t dwID)
{
    ShowRightView(nIndex, dwID, true);
}

// Switches the right column to view nIndex showing element dwNewID. The old view stops refreshing
// first, and both views are cleared unless the user's edits are being kept.
void CMainFrame::ShowRightView(int nIndex, uint32_t dwNewID, bool bReload)
{
    CRightView* pOld = GetActiveRightView();
    // A reload of the shown element (its thermostat came back) keeps what the
    // user changed and has not applied, and their place on the page.
    const bool bKeep = bReload && pOld && pOld == m_pSplitter->GetView(nIndex) && pOld->dwID == dwNewID
                       && pOld->KeepsUserEdits() && pOld->HasUserEdits();
    std::optional<plat::ui::RefillScope> refill;
    if (bKeep)
        refill.emplace();
    if (pOld) {
        pOld->StopRefresh();
        if (!bKeep)
            pOld->ClearViewAndEdits();
    }
    m_pSplitter->ShowView(nIndex);
    if (CRightView* pNew = GetActiveRightView()) {
        if (!bKeep)
            pNew->ClearViewAndEdits();
        // The id is set before UpdateView, so the first fill and the refresh that follows read the
        // new element.
        pNew->dwID = dwNewID;
        pNew->UpdateView(true);
        pNew->StartRefresh();
    }
}

void CMainFrame::AddTraceEvent(int nLevel, const QString& strText, const QString& strSource)
{
    m_log.AddTraceEvent(nLevel, strText, strSource);
}

// Only repaints the tree, the bars and the right view and renames the consoles; it does not ask
// the views to reload.
void CMainFrame::RedrawAll()
{
    if (m_pLeftView)
        m_pLeftView->viewport()->update();
    for (CMonitorBar* pBar : std::initializer_list<CMonitorBar*>{m_pControllerBar, m_pRelayBar, m_pStatBar, m_pPovYilBar})
        if (pBar)
            pBar->Invalidate();
    if (CRightView* pView = GetActiveRightView())
        pView->viewport()->update();
    m_pProxy->UpdateConsoleTitles();
}

void CMainFrame::RefreshAll()
{
    // Each view first gets an update with hint -1, then the dialog controls are updated and
    // everything is repainted.
    for (int i = 0; m_pSplitter && i < m_pSplitter->GetViewCount(); ++i)
        m_pSplitter->GetView(i)->OnUpdate(nullptr, -1, nullptr);
    if (CRightView* pView = GetActiveRightView())
        pView->UpdateDialogControls();
    RedrawAll();
}

// Empties the window for another project. The tree, bars and queues are cleared before the
// controllers are freed.
void CMainFrame::ClearContent()
{
    if (m_pLeftView)
        m_pLeftView->DeleteAllTreeItems();
    if (m_pSplitter)
        m_pSplitter->ShowView(0);
    for (CMonitorBar* pBar : std::initializer_list<CMonitorBar*>{m_pControllerBar, m_pRelayBar, m_pStatBar, m_pPovYilBar})
        if (pBar) {
            pBar->DeleteAllRows();
            pBar->ForgetPollRounds();
        }
    if (m_pStatBar)
        m_pStatBar->ResetRoundRobin();
    // Before the controllers go: what they answer while stopping belongs to
    // this project.
    m_pVacationManager->ForgetSends();
    if (m_pPovYilBar)
        m_pPovYilBar->ForgetCopies();
    // Clearing the queue also ends a build in progress: the next turn computes an end of 0, runs
    // no element and empties the list.
    m_pendingConnections.clear();
    m_pProxy->FreeAllControllers();
}

plat::LRESULT CMainFrame::OnClearContent()
{
    ClearContent();
    return 0;
}

void CMainFrame::ApplyPollingSettings()
{
    m_pControllerBar->SetPolling(g_bControllerPollingEnable, g_nControllerPollingInterval);
    m_pRelayBar->SetPolling(g_bRelayPollingEnable, g_nRelayPollingInterval);
    m_pStatBar->SetPolling(g_bThermostatPollingEnable, g_nThermostatPollingInterval);
    // Both thermostat bars follow the same thermostat polling setting.
    m_pPovYilBar->SetPolling(g_bThermostatPollingEnable, g_nThermostatPollingInterval);
}

void CMainFrame::EnableVacationTimer(bool bOn)
{
    if (bOn)
        SetTimer(TIMER_VACATION, VACATION_PERIOD_MS);
    else
        KillTimer(TIMER_VACATION);
}

void CMainFrame::OnTimer(plat::UINT_PTR nIDEvent)
{
    // Each vacation tick runs the vacation manager's check of its schedules.
    if (nIDEvent == TIMER_VACATION)
        m_pVacationManager->CheckVacationSchedules();
}

// Switches the global offline flag and drops any queued connections either way. Going offline
// frees every controller and resets element state; going online queues all four root kinds and
// builds the first batch at once.
void CMainFrame::SetWorkOffline(bool bOffline)
{
    g_bWorkOffline = bOffline;
    m_pendingConnections.clear();
    if (bOffline) {
        m_pPovYilBar->ForgetCopies();
        m_pProxy->FreeAllControllers();
        if (m_pDoc)
            m_pDoc->ResetAllElements();
        if (CRightView* pView = GetActiveRightView())
            pView->ClearViewAndEdits();
        for (CMonitorBar* pBar : std::initializer_list<CMonitorBar*>{m_pControllerBar, m_pRelayBar, m_pStatBar, m_pPovYilBar}) {
            pBar->ForgetPollRounds();
            pBar->Invalidate();
        }
    } else if (m_pDoc) {
        m_pDoc->GetElementsByType(ET_CONTROLLER_KAZ | ET_CONTROLLER_DAX | ET_WEB_RELAY | ET_POVYIL,
                                  m_pendingConnections);
        m_nNextConnection = 0;
        OnBuildConnections();
    }
    RefreshAll();
}

// Builds up to CONNECTIONS_PER_TURN queued connections per call and posts itself for the rest. If
// the constant were 10, 25 queued ids would be built as 0–9, 10–19 and 20–24, and the list would
// then be cleared.
plat::LRESULT CMainFrame::OnBuildConnections()
{
    // The flag is cleared on entry, because the post that may have brought this turn has now been
    // used up.
    m_bBuildPosted = false;
    const size_t nEnd = std::min(m_pendingConnections.size(), m_nNextConnection + CONNECTIONS_PER_TURN);
    for (; m_nNextConnection < nEnd; ++m_nNextConnection) {
        const uint32_t dwID = m_pendingConnections[m_nNextConnection];
        // Each id is built by whichever lookup finds it; an id that has since been removed, or
        // that is of another kind, is skipped.
        if (auto* pKaz = m_pDoc->GetControllerKazData(dwID))
            CElementFactory::BuildControllerConnection(*pKaz);
        else if (auto* pDax = m_pDoc->GetControllerDaxData(dwID))
            CElementFactory::BuildControllerConnection(*pDax);
        else if (auto* pRelay = m_pDoc->GetWebRelayData(dwID))
            CElementFactory::BuildWebRelayConnection(*pRelay);
        else if (auto* pPovYil = m_pDoc->GetPovYilData(dwID))
            CElementFactory::BuildPovYilConnection(*pPovYil);
    }
    if (m_nNextConnection < m_pendingConnections.size()) {
        // Behind what is queued already: replies and input wait one turn at most.
        if (!m_bBuildPosted)
            m_bBuildPosted = plat::PostMessage(GetSafeHwnd(), WMU_BUILD_CONNECTIONS);
    } else {
        m_pendingConnections.clear();
    }
    return 0;
}

int CMainFrame::SendCommand(int nCommand, std::uint32_t dwID, std::unique_ptr<SPovYilValue> pData)
{
    // Replies to the command are addressed to this frame's window.
    return m_pProxy->SendCommand(nCommand, dwID, GetSafeHwnd(), pData);
}

void CMainFrame::UpdateAllViews(std::uint32_t dwHint)
{
    for (int i = 0; m_pSplitter && i < m_pSplitter->GetViewCount(); ++i)
        m_pSplitter->GetView(i)->OnUpdate(nullptr, static_cast<intptr_t>(dwHint), nullptr);
    if (CRightView* pView = GetActiveRightView())
        pView->UpdateDialogControls();
}

plat::LRESULT CMainFrame::OnVacationReply(plat::UINT nMsg, plat::WPARAM wParam, plat::LPARAM)
{
    // The request object is taken from wParam; the message number itself is the command id the
    // message map matched.
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    if (!pRequest)
        return 0;
    switch (nMsg) {
    case CMD_WDM: m_pVacationManager->OnCmd_WDM(std::move(pRequest)); break;
    case CMD_WAS: m_pVacationManager->OnCmd_WAS(std::move(pRequest)); break;
    case CMD_WCS: m_pVacationManager->OnCmd_WCS(std::move(pRequest)); break;
    default: break;
    }
    return 0;
}

// ---------------------------------------------------------------- start-up

plat::LRESULT CMainFrame::OnJovReady()
{
    // The build information is logged once at start-up.
    TraceLog(1, u"%S()  %s", "CMainFrame::DisplayBuildInfo", plat::Format(u"Build type: %s %s", u"Release", u"Unicode"));
    CheckForSufficientDiskSpace();
    ApplyPollingSettings();
    EnableVacationTimer(true);
    const QString strDataFolder = GetDataFolder();
    // The data folder is created after the disk-space check, which measures that same path.
    if (!QDir(strDataFolder).exists())
        QDir().mkpath(strDataFolder);
    QString strConnection;
    if (plat::InternetGetConnectedState(strConnection)) {
        TraceLog(1, u"%S()  connected to the internet using \"%s\"", "CMainFrame::OnJovReady", strConnection);
        const QString strFeed = GetUpdateFeedAddress();
        if (strFeed.isEmpty()) {
            TraceLog(1, u"%S()  no update feed is configured; the update check is skipped", "CMainFrame::OnJovReady");
        } else {
            TraceLog(2, u"%S()  checking for new version at %s", "CMainFrame::OnJovReady", strFeed);
            // Hidden, and owned by this window so its worker never outlives the program.
            auto* pDlg = new CCheckForUpdatesDlg(this);
            pDlg->Create();
            pDlg->SetSilent(true);
            pDlg->StartCheck();
        }
    } else {
        TraceLog(1, u"%S()  not connected to the internet", "CMainFrame::OnJovReady");
    }
    // Set only after all the start-up work above has run.
    g_bReady = true;
    return 0;
}

// Returns false only when the free space cannot be read. Low space shows a warning and still
// returns true.
bool CMainFrame::CheckForSufficientDiskSpace()
{
    plat::DiskSpace space;
    if (!plat::GetDiskFreeSpaceEx(GetDataFolder(), space)) {
        TraceLog(4, u"CMainFrame::CheckForSufficientDiskSpace()  unable to get free space (error = %lu)", errno);
        return false;
    }
    constexpr std::uint64_t kMegabyte = 1048576;
    TraceLog(1,
             u"CMainFrame::CheckForSufficientDiskSpace()  userfree = %I64u MB  sysfree = %I64u MB  total = %I64u MB  "
             u"required = %d MB",
             space.nUserFree / kMegabyte, space.nTotalFree / kMegabyte, space.nTotal / kMegabyte, REQUIRED_DISK_MB);
    // The multiplication is done in 64 bits; 524288000 free bytes divide by 1048576 to 500 MB in
    // the log and the warning.
    if (space.nUserFree < static_cast<std::uint64_t>(REQUIRED_DISK_MB) * kMegabyte) {
        plat::MessageBox(this,
                         plat::Format(u"The system is critically low on disk space!\nThe hard disk has only %I64u MB "
                                      u"free, but at least %d MB is required for normal operation.",
                                      space.nUserFree / kMegabyte, REQUIRED_DISK_MB),
                         QStringLiteral("Disk Free Space Warning"), plat::MB_OK | plat::MB_ICONEXCLAMATION);
    }
    return true;
}

// ---------------------------------------------------------------- controller threads

plat::LRESULT CMainFrame::OnLogMessage(plat::WPARAM wParam)
{
    // An empty payload is ignored; otherwise the log entry keeps its level, text and element id.
    if (std::unique_ptr<SLogMessage> pLog = plat::TakePayload<SLogMessage>(wParam))
        m_log.OnLogMessage(pLog->nLevel, pLog->strText, pLog->dwID);
    return 0;
}

plat::LRESULT CMainFrame::OnControllerConnected(plat::WPARAM wParam)
{
    const auto dwID = static_cast<uint32_t>(wParam);
    // Kaz controllers tell three bars that their line is up. Web relays and IP thermostats notify
    // only their own bar, and other kinds, Dax controllers among them, notify none.
    switch (m_pDoc ? m_pDoc->GetElementType(dwID) : 0) {
    case ET_CONTROLLER_KAZ:
        // The line serves the controllers, relay modules and thermostats behind it.
        for (CMonitorBar* pBar : std::initializer_list<CMonitorBar*>{m_pControllerBar, m_pRelayBar, m_pStatBar})
            pBar->OnRootConnected(dwID);
        m_pControllerBar->OnConnectionEstablished(dwID);
        break;
    case ET_WEB_RELAY: m_pRelayBar->OnConnectionEstablished(dwID); break;
    case ET_POVYIL: m_pPovYilBar->OnConnectionEstablished(dwID); break;
    default: break;
    }
    return 0;
}

plat::LRESULT CMainFrame::OnConnectionStatus(plat::WPARAM wParam, plat::LPARAM lParam)
{
    const auto dwID = static_cast<uint32_t>(wParam);
    // Status changes are dropped while closing and for elements that no longer exist.
    if (g_bClosing || !m_pDoc || !m_pDoc->ElementExists(dwID))
        return 0;
    const int nStatus = static_cast<int>(lParam);
    switch (m_pDoc->GetElementType(dwID)) {
    case ET_CONTROLLER_KAZ:
    case ET_CONTROLLER_DAX: m_pControllerBar->OnConnectionStatusChange(dwID, nStatus); break;
    case ET_WEB_RELAY: m_pRelayBar->OnConnectionStatusChange(dwID, nStatus); break;
    case ET_POVYIL: m_pPovYilBar->OnConnectionStatusChange(dwID, nStatus); break;
    default: break;
    }
    return 0;
}

plat::LRESULT CMainFrame::OnShowConsole(plat::WPARAM wParam, plat::LPARAM lParam)
{
    // wParam carries the element id and lParam the show command.
    m_pProxy->ShowConsole(static_cast<plat::DWORD>(wParam), static_cast<int>(lParam));
    return 0;
}

plat::LRESULT CMainFrame::OnTraceLine(plat::WPARAM wParam)
{
    // A trace line is added to the console of the element it names, with an empty source.
    if (std::unique_ptr<STraceLine> pLine = plat::TakePayload<STraceLine>(wParam))
        m_pProxy->AddTrace(pLine->dwID, pLine->nKind, pLine->strText, QString());
    return 0;
}

plat::LRESULT CMainFrame::OnInjectCommand(plat::WPARAM wParam, plat::LPARAM lParam)
{
    // The proxy owns the text from here on.
    m_pProxy->InjectCommand(static_cast<plat::DWORD>(lParam), plat::TakePayload<QString>(wParam));
    return 0;
}

// ---------------------------------------------------------------- opening

plat::LRESULT CMainFrame::OnOpenDocumentMessage(plat::WPARAM wParam)
{
    // The path arrives as a payload in wParam; if no path can be taken, nothing is opened.
    std::unique_ptr<QString> pPath = plat::TakePayload<QString>(wParam);
    if (pPath)
        OpenDocument(*pPath);
    return 0;
}

void CMainFrame::OpenDocument(const QString& strPath)
{
    // The application's opening is preferred; the document is opened directly only when there is
    // no application object.
    if (CJovApp* pApp = CJovApp::GetApp())
        pApp->OpenDocumentFile(strPath);
    else if (m_pDoc)
        m_pDoc->OnOpenDocument(strPath);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // Only drags that carry URLs are accepted.
    if (pEvent->mimeData()->hasUrls())
        pEvent->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* pEvent)
{
    const auto urls = pEvent->mimeData()->urls();
    // Only the first local file is opened; the other URLs are ignored, and a drop with no local
    // file is not accepted.
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            pEvent->acceptProposedAction();
            OpenDocument(url.toLocalFile());
            return;
        }
    }
}

// ---------------------------------------------------------------- closing

void CMainFrame::closeEvent(QCloseEvent* pEvent)
{
    // DestroyWindow sets this flag just before its own close(), so only that call is let through.
    if (m_bDestroyed) {
        pEvent->accept();
        return;
    }
    // The window goes only through the close sequence.
    pEvent->ignore();
    OnClose();
}

void CMainFrame::OnClose()
{
    // The question is asked only when schedules have not been sent; answering No cancels the whole
    // close.
    if (m_pDoc && m_pDoc->HasUnsentSchedules()) {
        const int nAnswer = plat::MessageBox(this,
                                             QStringLiteral("Schedules have changed since last downloaded to the "
                                                            "controller.\n\nAre you sure you want to quit without "
                                                            "sending schedules?"),
                                             QString(), plat::MB_YESNO | plat::MB_ICONEXCLAMATION);
        if (nAnswer == plat::IDNO)
            return;
    }
    MarkModifiedWhenViewDirty();
    // Until OnCloseFrame finishes, the flag makes OnConnectionStatus ignore status changes.
    g_bClosing = true;
    CJovSettings::SaveSettings();
    // Posted, so the save prompt and teardown run after this handler and the message box have
    // returned.
    plat::PostMessage(GetSafeHwnd(), WMU_CLOSE_FRAME);
}

void CMainFrame::MarkModifiedWhenViewDirty()
{
    CRightView* pView = GetActiveRightView();
    if (pView && m_pDoc && pView->IsViewDirty())
        m_pDoc->SetModifiedFlag();
}

plat::LRESULT CMainFrame::OnCloseFrame()
{
    // The vacation timer is stopped while the save prompt is open and is started again only if the
    // close is cancelled.
    KillTimer(TIMER_VACATION);
    // The framework's close: ask to save, then close the document and the window.
    if (!m_pDoc || m_pDoc->SaveModified()) {
        if (m_pDoc)
            m_pDoc->OnCloseDocument();
        DestroyWindow();
    } else {
        // Cancelled: the program goes on, and so do the vacation checks.
        EnableVacationTimer(true);
    }
    // Cleared on both paths, so a cancelled close leaves status updates working.
    g_bClosing = false;
    return 0;
}

void CMainFrame::DestroyWindow()
{
    // A second call does nothing once the frame has been destroyed.
    if (m_bDestroyed)
        return;
    plat::SettingsBatch batch;
    // Bar state and window placement are saved while the bars and the splitter still exist.
    SaveBarState();
    SaveWindowPlacement();
    // The destroy handler: the splitter saves its panes as it goes.
    if (m_pLeftView)
        m_pLeftView->DeleteAllTreeItems();
    delete m_pSplitter;
    m_pSplitter = nullptr;
    m_pLeftView = nullptr;
    m_bDestroyed = true;
    KillTimer(TIMER_VACATION);
    close();
}

// ---------------------------------------------------------------- bar state

QList<QWidget*> CMainFrame::AllBars() const
{
    // Only direct children are listed, so a toolbar or dock widget nested inside a bar is not
    // saved as a bar of its own.
    QList<QWidget*> bars;
    for (QToolBar* pBar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        bars.append(pBar);
    for (QDockWidget* pBar : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        bars.append(pBar);
    return bars;
}

void CMainFrame::SaveBarState()
{
    QStringList ids;
    for (QWidget* pBar : AllBars())
        ids.append(pBar->objectName());
    settings::BarStateBars.Write(ids.join(u','));
    settings::BarStateLayout.Write(saveState());
}

bool CMainFrame::IsBarStateValid()
{
    // For example, a saved list "a,b" is valid while bars named a, b and c exist, but "a,x" is
    // rejected and the defaults are used.
    const QStringList ids = settings::BarStateBars.Read().split(u',', Qt::SkipEmptyParts);
    if (ids.isEmpty() || settings::BarStateLayout.Read().isEmpty())
        return false;
    QStringList ours;
    for (QWidget* pBar : AllBars())
        ours.append(pBar->objectName());
    for (const QString& strID : ids)
        if (!ours.contains(strID))
            return false;
    return true;
}

bool CMainFrame::LoadBarState()
{
    return restoreState(settings::BarStateLayout.Read());
}

// ---------------------------------------------------------------- commands

bool CMainFrame::OnCmdMsg(unsigned nID)
{
    // The right view gets first refusal; a command it does not take is tried by the frame's own
    // table and then by the application.
    if (CRightView* pView = m_pSplitter ? dynamic_cast<CRightView*>(m_pSplitter->GetPane(0, 1)) : nullptr)
        if (pView->OnCmdMsg(nID))
            return true;
    if (RunFrameCommand(nID))
        return true;
    if (CJovApp* pApp = CJovApp::GetApp())
        return pApp->OnCmdMsg(nID);
    return false;
}

void CMainFrame::UpdateCmdUI(plat::CCmdUI& cmdUI)
{
    if (CRightView* pView = m_pSplitter ? dynamic_cast<CRightView*>(m_pSplitter->GetPane(0, 1)) : nullptr)
        if (pView->OnUpdateCmdUI(cmdUI))
            return;
    if (UpdateFrameCommand(cmdUI))
        return;
    if (CJovApp* pApp = CJovApp::GetApp(); pApp && pApp->OnUpdateCmdUI(cmdUI))
        return;
    // A command nobody handles is disabled.
    cmdUI.Enable(HasCommandHandler(cmdUI.m_nID));
}

bool CMainFrame::HasCommandHandler(unsigned nID) const
{
    // A frame command counts as handled when it has a handler function or a help topic.
    if (const SFrameCommand* pCommand = FindFrameCommand(nID))
        return pCommand->pfnCommand || pCommand->pszHelpTopic;
    CJovApp* pApp = CJovApp::GetApp();
    return pApp && pApp->HasCommandHandler(nID);
}

void CMainFrame::ToggleBar(QWidget* pBar)
{
    pBar->setVisible(!pBar->isVisible());
}

void CMainFrame::OnTasksFirmwareUpdate()
{
    // The transfers talk to the thermostats directly, so no connection of
    // the program may talk to them at the same time.
    if (!g_bWorkOffline) {
        plat::AfxMessageBox(QStringLiteral("Must be working offline to update firmware"), plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return;
    }
    CFirmwareUpdateDlg dlg(this);
    dlg.DoModal();
}

void CMainFrame::OpenHelpPage(const QString& strTopic)
{
    // Nothing is said when the page cannot be opened.
    plat::OpenLocalFile(FindHelpPage(QCoreApplication::applicationDirPath(), strTopic));
}

// Only buttons whose object name parses as an unsigned number are treated as commands; their check
// mark changes only when a handler set it.
void CMainFrame::UpdateShortcutBar()
{
    if (!m_pShortcutBar)
        return;
    for (QToolButton* pButton : m_pShortcutBar->findChildren<QToolButton*>()) {
        bool bOk = false;
        const unsigned nID = pButton->objectName().toUInt(&bOk);
        if (!bOk)
            continue;
        plat::CCmdUI cmdUI(nID);
        UpdateCmdUI(cmdUI);
        pButton->setEnabled(cmdUI.m_bEnabled);
        if (cmdUI.m_bCheckSet)
            pButton->setChecked(cmdUI.m_nCheck == 1);
    }
}

plat::LRESULT CMainFrame::OnTimeChange()
{
    // A change of the system clock re-arms the controller bar's clock-sync timer.
    if (m_pControllerBar)
        m_pControllerBar->ArmClockSyncTimer();
    return 0;
}

plat::LRESULT CMainFrame::OnKickIdle(plat::WPARAM wParam, plat::LPARAM lParam)
{
    // A key works only while its entry is enabled, and the entries of a menu
    // never opened would otherwise keep the state they were built with. Only
    // the main menu and the frame's keys carry command ids: the context menus
    // of the tree and the tables number their entries on their own.
    QList<QAction*> commands = menuBar() ? menuBar()->findChildren<QAction*>() : QList<QAction*>();
    commands += actions();
    UpdateCommandActions(commands);
    UpdateShortcutBar();
    // The idle tick is sent on to the right view synchronously, so its controls are updated in the
    // same pass.
    if (CRightView* pView = m_pSplitter ? dynamic_cast<CRightView*>(m_pSplitter->GetPane(0, 1)) : nullptr)
        plat::SendMessage(pView->GetSafeHwnd(), WM_KICKIDLE, wParam, lParam);
    return 0;
}
