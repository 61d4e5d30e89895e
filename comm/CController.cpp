/*
 * Runs the controller thread's message loop: the message map sends each WMU_CONTROLLER_* thread
 * message to its handler, and each handler takes ownership of its payload. A connect request
 * builds the transport for the requested kind, creates the notification window once, and then
 * connects. Every post to the user-interface side goes through PostToWindow. While a
 * CollectingPosts scope is active on the thread itself, those posts are batched in m_posts. On
 * exit the transport is closed and destroyed before the notification window, and only then does
 * the base class finish.
 */
#include "comm/CController.h"

#include <QThread>

#include "comm/CClNotify.h"
#include "comm/CDummyInterface.h"
#include "comm/CHttpInterface.h"
#include "comm/CInterface.h"
#include "comm/CRawSocket.h"
#include "comm/CSerialModem.h"
#include "comm/CSerialPort.h"
#include "comm/CTelnetSocket.h"
#include "comm/ControllerMessages.h"
#include "comm/SCommandRequest.h"
#include "platform/MessageMap.h"
#include "res/StringIds.h"
#include "platform/CJovSettings.h"

PLAT_MESSAGE_MAP(CController, plat::MessageThread,
    plat::On(WMU_CONTROLLER_INIT, &CController::OnControllerInit),
    plat::On(WMU_CONTROLLER_CONNECT, &CController::OnControllerConnect),
    plat::On(WMU_CONTROLLER_RECONNECT, &CController::OnControllerReconnect),
    plat::On(WMU_CONTROLLER_DISCONNECT, &CController::OnControllerDisconnect),
    plat::On(WMU_CONTROLLER_QUIT, &CController::OnControllerQuit),
    plat::On(WMU_CONTROLLER_INJECT, &CController::OnControllerInject),
    plat::On(WMU_SERIAL_EVENT, &CController::OnSerialEventMessage))

CController::CController() = default;

CController::~CController()
{
    // The thread uses this object's members: it must end before they go.
    if (isRunning()) {
        // Stopping the abort event first cuts short any wait the thread is in, so it can reach the
        // quit message and wait() returns.
        m_abortEvent.Stop();
        Quit();
        wait();
    }
}

void CController::ProcessCommand(SCommandRequest&) {}

bool CController::OnConnected()
{
    PostConnected();
    return true;
}

bool CController::IsClosing()
{
    return g_bClosing.load();
}

void CController::LogText(int nLevel, const QString& strText)
{
    // LogText is public and can be called without going through Log, so it checks for closing as
    // well.
    if (IsClosing())
        return;
    auto msg = std::make_unique<SLogMessage>();
    msg->nLevel = nLevel;
    msg->strText = strText;
    msg->dwID = m_dwID;
    PostToWindow(m_hMainWnd, WMU_LOG_MESSAGE, std::move(msg));
}

void CController::PostConnectionStatus(int nStatus)
{
    PostToWindow(m_hMainWnd, WMU_CONNECTION_STATUS, plat::WPARAM(m_dwID), plat::LPARAM(nStatus));
}

void CController::PostConnected()
{
    PostToWindow(m_hMainWnd, WMU_CONTROLLER_CONNECTED, plat::WPARAM(m_dwID), 0);
}

bool CController::PostToWindow(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    // While collecting, the result only says whether the batch took the post. The real post
    // happens later, at FlushPosts.
    if (m_bCollecting)
        return m_posts.Add(hWnd, msg, wParam, lParam);
    return plat::PostMessage(hWnd, msg, wParam, lParam);
}

bool CController::PostToWindow(plat::HWND hWnd, plat::UINT msg, plat::Payload payload, plat::LPARAM lParam)
{
    if (m_bCollecting)
        return m_posts.Add(hWnd, msg, std::move(payload), lParam);
    return plat::PostMessage(hWnd, msg, std::move(payload), lParam);
}

// Only the thread itself collects: a controller driven from another thread
// (before it runs, or in a test) posts at once.
CController::CollectingPosts::CollectingPosts(CController& controller)
    : m_controller(controller), m_bWas(controller.m_bCollecting)
{
    if (QThread::currentThread() == &controller)
        controller.m_bCollecting = true;
}

CController::CollectingPosts::~CollectingPosts()
{
    // Restoring the earlier flag lets scopes nest. An inner scope finds collecting already on, so
    // it neither turns it off nor flushes. Only the outermost scope hands over the whole batch, in
    // order.
    m_controller.m_bCollecting = m_bWas;
    if (!m_bWas)
        m_controller.FlushPosts();
}

bool CController::SetInterface(std::unique_ptr<CInterface> pInterface)
{
    // A second transport is refused. The caller's object is then destroyed when its unique_ptr
    // goes out of scope.
    if (m_pInterface)
        return false;
    m_pInterface = std::move(pInterface);
    return true;
}

void CController::DeleteInterface()
{
    m_pInterface.reset();
}

std::unique_ptr<CInterface> CController::MakeInterface(uint16_t wKind, bool& bKnownKind)
{
    // bKnownKind separates CONN_KIND_NONE, which is known and gives null, from an unknown kind,
    // which also gives null.
    bKnownKind = true;
    switch (wKind) {
    case CONN_KIND_DUMMY:
        return std::make_unique<CDummyInterface>(this);
    case CONN_KIND_SERIAL:
        return std::make_unique<CSerialPort>(this);
    case CONN_KIND_MODEM:
        return std::make_unique<CSerialModem>(this);
    case CONN_KIND_TELNET:
        return std::make_unique<CTelnetSocket>(this);
    case CONN_KIND_RAW_TCP:
        return std::make_unique<CRawSocket>(this);
    case CONN_KIND_HTTP:
        return std::make_unique<CHttpInterface>(this);
    case CONN_KIND_NONE:
        return nullptr;
    default:
        bKnownKind = false;
        return nullptr;
    }
}

int CController::CreateInterface(uint16_t wKind, const QString& strTarget, int nPort)
{
    bool bKnownKind = false;
    std::unique_ptr<CInterface> pInterface = MakeInterface(wKind, bKnownKind);
    // An unknown kind fails before any window is made.
    if (!bKnownKind)
        return 0;
    // When a transport is already stored, the new one is freed and the call fails. CONN_KIND_NONE
    // skips this step and connects whatever transport is already stored.
    if (pInterface && !SetInterface(std::move(pInterface)))
        return 0;
    // The notification window is created once and kept across later connects. Its handle goes into
    // the atomic so other threads can read it.
    if (!m_pNotify) {
        m_pNotify = std::make_unique<CClNotify>(this);
        m_hNotifyWnd = m_pNotify->GetSafeHwnd();
    }
    // With CONN_KIND_NONE and no stored transport this gives 0.
    return m_pInterface ? m_pInterface->ConnectTarget(strTarget, nPort) : 0;
}

bool CController::InitInstance()
{
    // The abort event exists from construction; nothing else to prepare.
    return true;
}

int CController::ExitInstance()
{
    if (m_pInterface) {
        // The target is closed while the transport still exists, and only then is the transport
        // destroyed.
        m_pInterface->CloseTarget();
        m_pInterface.reset();
    }
    // The handle is cleared before the window is destroyed, so readers on other threads stop
    // seeing it first.
    m_hNotifyWnd = 0;
    m_pNotify.reset();
    return plat::MessageThread::ExitInstance();
}

void CController::OnInjectCommand(const QString&) {}

void CController::OnSerialEvent(plat::WPARAM, plat::LPARAM) {}

void CController::OnControllerInit(plat::WPARAM wParam)
{
    std::unique_ptr<SControllerSetup> setup = plat::TakePayload<SControllerSetup>(wParam);
    if (!setup)
        return;
    ApplySetup(setup->dwID, setup->wMode, setup->hMainWnd);
    Log(1, u"CController::OnControllerInit()  Created new thread instance at 0x%08x",
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
}

void CController::ApplySetup(plat::DWORD dwID, uint16_t wMode, plat::HWND hMainWnd)
{
    m_dwID = dwID;
    m_wMode = wMode;
    m_hMainWnd = hMainWnd;
}

void CController::OnControllerConnect(plat::WPARAM wParam)
{
    std::unique_ptr<SControllerConnect> connect = plat::TakePayload<SControllerConnect>(wParam);
    if (!connect)
        return;
    // A failed create is reported to the main window as the disconnected status.
    if (CreateInterface(connect->wKind, connect->strTarget, connect->nPort) == 0)
        PostConnectionStatus(IDS_CONN_DISCONNECTED);
}

void CController::OnControllerReconnect()
{
    if (m_pInterface)
        m_pInterface->Reconnect();
}

void CController::OnControllerDisconnect()
{
    if (!m_pInterface)
        return;
    // The transport stays stored after closing, so a later reconnect message can reuse it.
    m_pInterface->CloseTarget();
    Log(2, u"CController::OnControllerDisconnect()  forced interface to close");
}

void CController::OnControllerQuit()
{
    Quit(0);
}

void CController::OnControllerInject(plat::WPARAM wParam)
{
    std::unique_ptr<QString> text = plat::TakePayload<QString>(wParam);
    if (text)
        OnInjectCommand(*text);
}

void CController::OnSerialEventMessage(plat::WPARAM wParam, plat::LPARAM lParam)
{
    OnSerialEvent(wParam, lParam);
}
