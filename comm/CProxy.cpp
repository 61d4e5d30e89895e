/*
 * Runs the user-interface side of the controller threads. Each connection root id maps to a
 * CProxyData entry that owns its controller thread, its target and port, and its console log
 * window or buffered trace. BuildNewController checks the element type, makes a controller through
 * the factory, stores and starts it, then posts init and connect messages to its thread.
 * SendCommand wraps a command in an SCommandRequest and posts it to the root's notify window.
 * Stopping signals the abort event before posting quit, and a thread that outlasts 6000 ms is
 * moved to m_abandoned rather than deleted. m_index and m_consoleIDs are erased together with
 * m_controllers.
 */
#include "comm/CProxy.h"

#include <QThread>

#include "comm/CControllerDAX.h"
#include "comm/CControllerKAZ.h"
#include "comm/CController.h"
#include "comm/CLineController.h"
#include "comm/CProxyConsole.h"
#include "comm/CWebRelay.h"
#include "comm/ControllerMessages.h"
#include "comm/SCommandRequest.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SDataHeader.h"
#include "platform/Message.h"
#include "res/StringIds.h"
#include "platform/CJovSettings.h"
#include "platform/TraceEvent.h"
#include "platform/TraceLog.h"

// The proxy Get returns; the first constructed proxy sets it and its destructor clears it.
CProxy* CProxy::s_pCurrent = nullptr;

// DAX and POVYIL elements share one controller class; any other type yields null, which
// BuildNewController reports as a failure to start.
std::unique_ptr<CController> CreateControllerForType(uint32_t dwType)
{
    switch (dwType) {
    case ET_CONTROLLER_KAZ:
        return std::make_unique<CControllerKAZ>();
    case ET_CONTROLLER_RELAY:
        return std::make_unique<CControllerRelay>();
    case ET_CONTROLLER_DAX:
    case ET_POVYIL:
        return std::make_unique<CControllerDAX>();
    case ET_WEB_RELAY:
        return std::make_unique<CWebRelay>();
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- CProxyData

CProxyData::CProxyData() = default;

CProxyData::~CProxyData() = default;

// Without a factory, or when the factory yields no window, the result is false and the buffered
// events stay in the buffer. Otherwise they move into the new window in their original order,
// ahead of any later trace.
bool CProxyData::CreateConsole(const std::function<std::unique_ptr<CProxyConsole>(plat::HWND)>& fnFactory,
                               plat::HWND hParent)
{
    if (!fnFactory)
        return false;
    pConsole = fnFactory(hParent);
    if (!pConsole)
        return false;
    for (std::unique_ptr<TraceEvent>& pEvent : lstBuffered.TakeEvents())
        pConsole->AddEvent(std::move(pEvent));
    return true;
}

// Once a console exists, each event goes straight to it, and text for which CreateTraceEvent
// yields nothing is dropped. Before that, only kinds that IsTraceKind accepts are buffered,
// stamped as they arrive.
void CProxyData::AddTrace(int nKind, const QString& strSource, QStringView text)
{
    if (pConsole) {
        if (std::unique_ptr<TraceEvent> pEvent = CreateTraceEvent(nKind, strSource, text.toString()))
            pConsole->AddEvent(std::move(pEvent));
        return;
    }
    if (IsTraceKind(nKind))
        lstBuffered.Add(nKind, strSource, text, TraceStamp::Take());
}

// -------------------------------------------------------------------- CProxy

CProxy::CProxy(plat::HWND hMainWnd) : m_hMainWnd(hMainWnd), m_fnControllerFactory(&CreateControllerForType)
{
    // Only the first proxy registers itself as current and as the connection service; later
    // proxies are not registered.
    if (!s_pCurrent) {
        s_pCurrent = this;
        CConnectionService::SetCurrent(this);
    }
}

CProxy::~CProxy()
{
    // The window told of each connection's state goes with the proxy.
    StopAllControllers(false);
    // StopAllControllers may just have added threads here, so each abandoned thread gets one more
    // wait of up to 6000 ms.
    for (auto& pController : m_abandoned) {
        if (pController->Wait(6000))
            pController.reset();
        else
            (void)pController.release(); // still running: it cannot be deleted, and is never killed
    }
    // Unregisters only when this proxy is the registered one, so destroying another proxy leaves
    // the current one in place.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    if (CConnectionService::GetCurrent() == this)
        CConnectionService::SetCurrent(nullptr);
}

CProxy& CProxy::Get()
{
    if (s_pCurrent)
        return *s_pCurrent;
    // No main frame: an idle proxy with no controllers, so every send is refused.
    static CProxy* s_pIdle = [] {
        static CProxy idle;
        // Constructing the idle proxy registers it when no proxy is current, so that is undone at
        // once: s_pCurrent stays null and a real proxy made later still becomes current.
        if (s_pCurrent == &idle) {
            s_pCurrent = nullptr;
            CConnectionService::SetCurrent(nullptr);
        }
        return &idle;
    }();
    return *s_pIdle;
}

void CProxy::SetControllerFactory(ControllerFactory fnFactory)
{
    // An empty factory restores the default rather than leaving none, so BuildNewController can
    // always call it.
    m_fnControllerFactory = fnFactory ? std::move(fnFactory) : ControllerFactory(&CreateControllerForType);
}

void CProxy::SetRootResolver(RootResolver fnResolver)
{
    m_fnRootResolver = std::move(fnResolver);
}

// A resolver set through SetRootResolver takes precedence; otherwise the document supplies the
// root, and with no document the root is 0.
uint32_t CProxy::ResolveRoot(uint32_t dwID) const
{
    if (m_fnRootResolver)
        return m_fnRootResolver(dwID);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    return pDoc ? pDoc->GetConnectionRootID(dwID) : 0;
}

bool CProxy::BuildNewController(plat::DWORD dwID, uint16_t wMode, uint16_t wKind, const QString& strTarget,
                                int nPort)
{
    // Refuses id 0 and any id that already has an entry. The element type is checked before the
    // factory is called, so a custom factory only ever sees the five controller types.
    if (dwID == 0) {
        TraceLog(4, u"CProxy::BuildNewController()  cannot create new controller at dwID = %#x", dwID);
        return false;
    }
    if (Find(dwID)) {
        TraceLog(4, u"CProxy::BuildNewController()  element already exists at dwID = %#x", dwID);
        return false;
    }
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const uint32_t dwType = pDoc ? pDoc->GetElementType(dwID) : 0;
    switch (dwType) {
    case ET_CONTROLLER_KAZ:
    case ET_CONTROLLER_RELAY:
    case ET_CONTROLLER_DAX:
    case ET_POVYIL:
    case ET_WEB_RELAY:
        break;
    default:
        TraceLog(3, u"CProxy::BuildNewController()  unrecognized controller type %u", dwType);
        return false;
    }
    std::unique_ptr<CController> pController = m_fnControllerFactory(dwType);
    if (!pController) {
        TraceLog(4, u"CProxy::BuildNewController()  unable to start controller thread for dwID = %#x", dwID);
        return false;
    }
    // The thread is started inside AssignMap. The result of ControllerSetup is not looked at, so
    // true here means the thread was started, not that it received its init.
    if (!AssignMap(dwID, strTarget, nPort, std::move(pController))) {
        TraceLog(4, u"CProxy::BuildNewController()  unrecoverable error creating new controller for dwID = %#x",
                 dwID);
        return false;
    }
    ControllerSetup(dwID, wMode, wKind, strTarget, nPort);
    return true;
}

bool CProxy::AssignMap(plat::DWORD dwID, const QString& strTarget, int nPort, std::unique_ptr<CController> pController)
{
    if (!pController) {
        TraceLog(4, u"CProxy::AssignMap()  pController is NULL");
        return false;
    }
    auto pData = std::make_unique<CProxyData>();
    pData->pController = std::move(pController);
    pData->strTarget = strTarget;
    pData->nPort = nPort;
    // The raw pointer is taken before the entry is moved into the map. The entry is indexed and
    // stored before the thread starts, so lookups made from then on find it.
    CController* pThread = pData->pController.get();
    m_index.Set(dwID, pData.get());
    m_controllers[dwID] = std::move(pData);
    pThread->start(QThread::LowPriority);
    return true;
}

bool CProxy::ControllerSetup(plat::DWORD dwID, uint16_t wMode, uint16_t wKind, const QString& strTarget, int nPort)
{
    // GetThreadID gives 0 when the entry or its controller is missing, and posting to 0 then fails
    // all five attempts.
    const plat::DWORD idThread = GetThreadID(dwID);
    bool bPosted = false;
    // Right after start the thread may have no message queue yet, so the init post is tried up to
    // 5 times, 10 ms apart, which is about 50 ms at most. A new setup record is built for each
    // attempt.
    for (int nAttempt = 0; nAttempt < 5 && !bPosted; ++nAttempt) {
        auto pSetup = std::make_unique<SControllerSetup>();
        pSetup->dwID = dwID;
        pSetup->wMode = wMode;
        pSetup->hMainWnd = m_hMainWnd;
        bPosted = plat::PostThreadMessage(idThread, WMU_CONTROLLER_INIT, std::move(pSetup));
        if (!bPosted) {
            QThread::msleep(10);
            TraceLog(3, u"CProxy::ControllerSetup()  Target Controller thread not ready!");
        }
    }
    if (!bPosted)
        return false;
    // Connect is posted only after init succeeded, so the thread sees init first; the result of
    // the connect post is not checked.
    auto pConnect = std::make_unique<SControllerConnect>();
    pConnect->wKind = wKind;
    pConnect->strTarget = strTarget;
    pConnect->nPort = nPort;
    plat::PostThreadMessage(idThread, WMU_CONTROLLER_CONNECT, std::move(pConnect));
    return true;
}

CProxyData* CProxy::Find(plat::DWORD dwID) const
{
    return m_index.Find(dwID);
}

CProxyData* CProxy::GetProxyData(plat::DWORD dwID)
{
    // While closing, every lookup gives null. A missing entry is logged.
    if (g_bClosing)
        return nullptr;
    CProxyData* pData = Find(dwID);
    if (!pData)
        TraceLog(4, u"CProxy::GetProxyData()  element does not exist at dwID = %#x", dwID);
    return pData;
}

bool CProxy::ControllerExists(plat::DWORD dwID) const
{
    return Find(dwID) != nullptr;
}

plat::DWORD CProxy::GetThreadID(plat::DWORD dwID) const
{
    const CProxyData* pData = Find(dwID);
    if (!pData || !pData->pController)
        return 0;
    return pData->pController->GetThreadId();
}

plat::HWND CProxy::GetNotifyWnd(plat::DWORD dwID)
{
    CProxyData* pData = Find(dwID);
    if (!pData || !pData->pController) {
        TraceLog(4, u"CProxy::GetNotifyWnd()  unable to get notify window handle for dwID = %x; pData = 0x%08x",
                 dwID, static_cast<unsigned>(reinterpret_cast<uintptr_t>(pData)));
        return 0;
    }
    return pData->pController->GetNotifyWnd();
}

plat::Event* CProxy::GetAbortEvent(plat::DWORD dwID)
{
    auto it = m_controllers.find(dwID);
    CProxyData* pData = it == m_controllers.end() ? nullptr : it->second.get();
    if (!pData || !pData->pController) {
        TraceLog(4, u"CProxy::GetAbortEvent()  unable to get abort event for dwID = %x; pData = 0x%08x", dwID,
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(pData)));
        return nullptr;
    }
    return &pData->pController->GetAbortEvent();
}

void CProxy::ReconnectController(plat::DWORD dwID)
{
    // For an unknown id the thread id is 0 and the result of the post is not looked at; the same
    // holds for DisconnectController.
    plat::PostThreadMessage(GetThreadID(dwID), WMU_CONTROLLER_RECONNECT);
}

void CProxy::DisconnectController(plat::DWORD dwID)
{
    plat::PostThreadMessage(GetThreadID(dwID), WMU_CONTROLLER_DISCONNECT);
}

void CProxy::AskToStop(CController& controller)
{
    // The stop comes first, so a command waiting on the line gives up at once
    // and the thread reaches the quit message.
    controller.GetAbortEvent().Stop();
    controller.PostThreadMessage(WMU_CONTROLLER_QUIT);
}

bool CProxy::WaitForStop(CProxyData& data)
{
    CController* pController = data.pController.get();
    // On time-out the controller moves to m_abandoned, leaving data.pController null, and the
    // result is false. Otherwise the exit code is read before reset destroys the object, and the
    // result is true only for exit code 0.
    if (!pController->Wait(6000)) {
        TraceLog(4, u"CProxy::KillController()  controller thread %u did not end; left running",
                 pController->GetThreadId());
        m_abandoned.push_back(std::move(data.pController));
        return false;
    }
    const int nExitCode = pController->GetExitCode();
    data.pController.reset();
    return nExitCode == 0;
}

bool CProxy::KillController(CProxyData* pData)
{
    if (!pData || !pData->pController) {
        TraceLog(3, u"CProxy::KillController()  Controller object does not exist");
        return false;
    }
    AskToStop(*pData->pController);
    return WaitForStop(*pData);
}

bool CProxy::FreeController(plat::DWORD dwID)
{
    auto it = m_controllers.find(dwID);
    if (it == m_controllers.end()) {
        TraceLog(4, u"CProxy::FreeController()  element does not exist at dwID = %#x", dwID);
        return false;
    }
    // The entry leaves the index, the map and the console set whether or not its thread ended. The
    // index is erased before the map entry, so it never points at a freed entry.
    const bool bKilled = KillController(it->second.get());
    m_index.Erase(dwID);
    m_controllers.erase(it);
    m_consoleIDs.erase(dwID);
    // The result reports only whether the thread ended with exit code 0.
    if (!g_bClosing)
        plat::PostMessage(m_hMainWnd, WMU_CONNECTION_STATUS, plat::WPARAM(dwID), plat::LPARAM(IDS_CONN_UNKNOWN));
    return bKilled;
}

void CProxy::FreeAllControllers()
{
    // The main window is told about each connection only when the application is not closing.
    StopAllControllers(!g_bClosing);
}

void CProxy::StopAllControllers(bool bNotify)
{
    // Every thread is told to stop before the first is waited for, so a
    // thousand of them wind down side by side rather than one after another.
    for (auto& [dwID, pData] : m_controllers)
        if (pData->pController)
            AskToStop(*pData->pController);
    for (auto& [dwID, pData] : m_controllers) {
        // An entry whose controller is already gone goes through KillController only for its log
        // line. The index entry is erased before the entry is deleted.
        if (pData->pController)
            WaitForStop(*pData);
        else
            KillController(pData.get()); // logs that there is nothing to stop
        if (bNotify)
            plat::PostMessage(m_hMainWnd, WMU_CONNECTION_STATUS, plat::WPARAM(dwID), plat::LPARAM(IDS_CONN_UNKNOWN));
        m_index.Erase(dwID);
        pData.reset();
    }
    m_controllers.clear();
    m_consoleIDs.clear();
}

bool CProxy::ShowConsole(plat::DWORD dwID, int nCmdShow)
{
    auto it = m_controllers.find(dwID);
    if (it == m_controllers.end())
        return false;
    CProxyData* pData = it->second.get();
    // The console is created on first show; if creation fails, nothing is recorded and no window
    // is counted.
    if (!pData->pConsole) {
        if (!pData->CreateConsole(m_fnConsoleFactory, m_hMainWnd))
            return false;
        pData->pConsole->SetElementID(dwID);
        m_consoleIDs.insert(dwID);
        UpdateConsoleTitle(dwID);
        // m_nConsoles only grows, so the cascade repeats every 15 windows. With a step of 25, the
        // 3rd console moves by 75,75, and the 15th gets 25*(15%15) = 0, no offset.
        ++m_nConsoles;
        const int nStep = pData->pConsole->GetCascadeStep() * (m_nConsoles % 15);
        pData->pConsole->OffsetBy(nStep, nStep);
    }
    return pData->pConsole->Show(nCmdShow);
}

void CProxy::UpdateConsoleTitles()
{
    for (const plat::DWORD dwID : m_consoleIDs)
        UpdateConsoleTitle(dwID);
}

void CProxy::UpdateConsoleTitle(plat::DWORD dwID)
{
    auto it = m_controllers.find(dwID);
    // Does nothing when there is no entry, no console, or no such element in the document. The
    // title shows the element name with target and port, and the log file is named after the
    // element.
    if (it == m_controllers.end() || !it->second->pConsole)
        return;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SDataHeader* pElement = pDoc ? pDoc->GetElement(dwID) : nullptr;
    if (!pElement)
        return;
    CProxyData* pData = it->second.get();
    pData->pConsole->SetTitle(
        plat::Format(u"Console log for %s  (%s : %d)", pElement->strName, pData->strTarget, pData->nPort));
    pData->pConsole->SetLogFileName(plat::Format(u"%s.log", pElement->strName));
}

void CProxy::AddTrace(plat::DWORD dwID, int nKind, const QString& strText, const QString& strSource)
{
    CProxyData* pData = Find(dwID);
    if (!pData)
        return;
    // Trims blanks, CRs and LFs from both ends by index, without copying, and drops text made only
    // of these; tabs are kept. For example, "\r\nOK \r\n" is traced as "OK". An unknown id is
    // ignored.
    qsizetype nBegin = 0;
    qsizetype nEnd = strText.size();
    auto isTrim = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    while (nBegin < nEnd && isTrim(strText[nBegin]))
        ++nBegin;
    while (nEnd > nBegin && isTrim(strText[nEnd - 1]))
        --nEnd;
    if (nBegin == nEnd)
        return;
    pData->AddTrace(nKind, strSource, QStringView(strText).mid(nBegin, nEnd - nBegin));
}

bool CProxy::InjectCommand(plat::DWORD dwID, std::unique_ptr<QString> pText)
{
    // Only a closing application gives false. When no entry or no controller exists, the result is
    // still true and pText is freed on return.
    if (g_bClosing)
        return false;
    auto it = m_controllers.find(dwID);
    if (it != m_controllers.end() && it->second->pController)
        it->second->pController->PostThreadMessage(WMU_CONTROLLER_INJECT, std::move(pText));
    return true;
}

int CProxy::SendCommand(int nCommand, plat::DWORD dwID, plat::HWND hReturnWnd, std::unique_ptr<SPovYilValue>&& pData)
{
    // The record is moved into a local so the lvalue overload can hand it back on a failed post; a
    // record refused here is then freed when the local goes out of scope.
    std::unique_ptr<SPovYilValue> pRecord = std::move(pData);
    return SendCommand(nCommand, dwID, hReturnWnd, pRecord);
}

int CProxy::SendCommand(int nCommand, plat::DWORD dwID, plat::HWND hReturnWnd, std::unique_ptr<SPovYilValue>& pData)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // These refusals return 0 with pData untouched.
    if (g_bClosing || g_bWorkOffline || !pDoc || !pDoc->ElementExists(dwID))
        return 0;

    auto pRequest = std::make_unique<SCommandRequest>();
    pRequest->nCommand = nCommand;
    pRequest->hReturnWnd = hReturnWnd;
    pRequest->dwID = dwID;
    // The sequence number is taken before the target checks below, so a command refused there
    // still uses up a number.
    pRequest->nSequence = ++m_nSequence;

    const uint32_t dwType = pDoc->GetElementType(dwID);
    // Only KAZ and relay controllers use their own network address, and thermostats use their
    // parent's; other types leave wAddress as the request sets it.
    if (dwType == ET_CONTROLLER_KAZ || dwType == ET_CONTROLLER_RELAY)
        pRequest->wAddress = pDoc->GetNetworkAddress(dwID);
    else if (dwType == ET_THERMOSTAT)
        pRequest->wAddress = pDoc->GetParentNetworkAddress(dwID);

    uint32_t dwRoot;
    // Web relays and POVYIL elements are their own roots. Web-relay schedules and the POVYIL child
    // types are one level below their root. Every other type goes through ResolveRoot.
    if (dwType == ET_WEB_RELAY || dwType == ET_POVYIL)
        dwRoot = dwID;
    else if (dwType == ET_SCHEDULE_WEB_RELAY || (dwType >= ET_POVYIL_SCHEDULE && dwType <= ET_POVYIL_RELAY))
        dwRoot = pDoc->GetParentID(dwID);
    else
        dwRoot = ResolveRoot(dwID);

    Elements::STarget* pTarget = pDoc->GetTarget(dwRoot);
    // The root needs a target whose connection is up and a live notify window; otherwise the
    // result is 0 and pData is untouched.
    if (!pTarget || !pTarget->IsConnectionUp()) {
        TraceLog(3, u"%S()  trying to send command %d for %#x to root element at %#x when connection not established",
                 "CProxy::SendCommand", nCommand, dwID, dwRoot);
        return 0;
    }
    const plat::HWND hNotify = GetNotifyWnd(dwRoot);
    if (!plat::IsWindow(hNotify)) {
        TraceLog(3, u"%S()  tried to send command %d to dwID = %#x when notify window does not exist",
                 "CProxy::SendCommand", nCommand, dwID);
        return 0;
    }
    // The number is saved before the post takes the request, and the caller matches replies
    // against it.
    const int nSequence = pRequest->nSequence;
    pRequest->pData = std::move(pData);
    if (!plat::PostMessageOrKeep(hNotify, plat::UINT(nCommand), pRequest)) {
        // The window ended after the check: the record goes back to the caller.
        pData = std::move(pRequest->pData);
        return 0;
    }
    TraceLog(2, u"CProxy::SendCommand()  send command to dwID %#x on behalf of dwID %#x", dwRoot, dwID);
    return nSequence;
}
