/*
 * Carries the line interface over a non-blocking socket. ConnectTarget starts a connect; OnConnect
 * then either reports failure or turns on read and close events and reports the connection
 * established. OnReceive decodes each received chunk from code page 1252 into AddInput.
 * m_bConnected gates reading and writing; CloseTarget and OnClose clear it and post the
 * disconnected state. GetInput and PollInput read the socket before asking the base class, and
 * WaitForInput waits on the socket in short slices that check for closing and abort.
 */
#include "comm/CRawSocket.h"

#include <QElapsedTimer>
#include <cstring>

#include "comm/CController.h"
#include "comm/ControllerMessages.h"
#include "comm/SCommandRequest.h"
#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "res/StringIds.h"
#include "platform/CJovSettings.h"

CRawSocket::CRawSocket(CController* pOwner) : CLineInterface(pOwner)
{
    // The qualified call runs this class's reset and never an override.
    CRawSocket::ResetState();
}

CRawSocket::~CRawSocket() = default;

void CRawSocket::ResetState()
{
    CLineInterface::ResetState();
    // A valid socket is kept. A new one listens for connect completion only, because read and
    // close events are turned on in OnConnect once the connect succeeds.
    if (!IsValid())
        Create(plat::FD_CONNECT); // only the connect completion at first
}

QString CRawSocket::GetTargetName() const
{
    return plat::Format(u"%s : %d", m_strTarget, m_nPort);
}

int CRawSocket::ConnectTarget(const QString& strTarget, int nPort)
{
    Log(2, u"%S()  trying to connect to %s : %d", "CRawSocket::ConnectTarget", strTarget, nPort);
    PostTrace(plat::Format(u"connecting to %s on port %d", strTarget, nPort), TRACE_STATUS);
    // Target and port are stored first, so the logs and GetTargetName name them even when the
    // connect fails.
    m_strTarget = strTarget;
    m_nPort = nPort;
    if (!IsValid()) {
        Log(3, u"CRawSocket::ConnectTarget()  socket handle is invalid, reinitializing");
        ResetState();
    }
    // Returns 1 when the connect finished at once or is pending (WSAEWOULDBLOCK), with the pending
    // state posted and OnConnect left to complete it. Returns 0 on any other error, which is
    // traced.
    if (Connect(strTarget, nPort)) {
        Log(1, u"CRawSocket::ConnectTarget()  connection returned immediately to %s port %d", strTarget, nPort);
        PostTrace(QStringLiteral("connection returned immediately"), TRACE_WARNING);
        m_bConnecting = true;
        PostStatus(IDS_CONN_PENDING);
        return 1;
    }
    const int nError = GetLastError();
    if (nError == plat::WSAEWOULDBLOCK) {
        Log(1, u"CRawSocket::ConnectTarget()  connection is pending to %s port %d", strTarget, nPort);
        m_bConnecting = true;
        PostStatus(IDS_CONN_PENDING);
        return 1;
    }
    Log(4, u"CRawSocket::ConnectTarget()  Connection failed to %s port %d (%d)", strTarget, nPort, nError);
    PostTrace(plat::Format(u"connection failed (%d)", nError), TRACE_WARNING);
    return 0;
}

void CRawSocket::OnConnect(int nErrorCode)
{
    Log(1, u"CRawSocket::OnConnect(%d) at %s port %d", nErrorCode, m_strTarget, m_nPort);
    m_bConnecting = false;
    if (nErrorCode != 0) {
        Log(4, u"CRawSocket::OnConnect()  Connection failed to %s port %d  (%d)", m_strTarget, m_nPort, nErrorCode);
        PostTrace(plat::Format(u"failed to connect (%d)", nErrorCode), TRACE_ERROR);
        m_bConnected = false;
        PostStatus(IDS_CONN_DISCONNECTED);
    } else {
        m_bConnected = true;
        AsyncSelect(plat::FD_READ | plat::FD_CLOSE);
        PostStatus(IDS_CONN_ESTABLISHED);
    }
    CLineInterface::OnConnect(nErrorCode);
}

void CRawSocket::OnReceive(int nErrorCode)
{
    if (g_bClosing)
        return;
    if (!m_bConnected) {
        Log(3, u"CRawSocket::OnReceive()  OnReceive when not connected, holding; nErrorCode = %d", nErrorCode);
        return;
    }
    char buffer[4096];
    // At most 4095 bytes are read into the zeroed buffer, so a zero byte always follows the data.
    // A read of 0 means the peer closed the connection, and it is closed here too.
    std::memset(buffer, 0, sizeof(buffer));
    const int nRead = Receive(buffer, 4095);
    if (nRead == 0) {
        Log(3, u"CRawSocket::OnReceive()  Receive() indicates that socket is closed; nErrorCode = %d", nErrorCode);
        CloseTarget();
        return;
    }
    if (nRead > 0) {
        OnReceiveData(buffer, nRead);
        return;
    }
    // A failed read reached through GetInput or PollInput carries error code 0, so a poll with
    // nothing waiting stays silent.
    if (nErrorCode != 0 && GetLastError() != plat::WSAEWOULDBLOCK) {
        Log(4, u"CRawSocket()::OnReceive()  Receieve failed to %s port %d (nErrorCode = %d)", m_strTarget, m_nPort,
            nErrorCode);
        PostTrace(plat::Format(u"failed to receive data (%d)", nErrorCode), TRACE_ERROR);
    }
}

void CRawSocket::OnReceiveData(const char* pBytes, int nCount)
{
    // The text ends at the terminator, as a C string does.
    AddInput(plat::FromCp1252(pBytes, qstrnlen(pBytes, size_t(nCount))));
}

void CRawSocket::OnSend(int) {}

void CRawSocket::OnClose(int nErrorCode)
{
    Log(3, u"CRawSocket::OnClose(%d)  connection has been closed", nErrorCode);
    m_bConnected = false;
    PostStatus(IDS_CONN_DISCONNECTED);
    if (nErrorCode != 0)
        PostTrace(plat::Format(u"connection closed  (%d)", nErrorCode), TRACE_ERROR);
    else
        PostTrace(QStringLiteral("connection closed"), TRACE_STATUS);
    // Up to three reads of what is left are discarded before the socket is closed.
    char buffer[4096];
    for (int i = 0; i < 3; ++i)
        if (Receive(buffer, sizeof(buffer)) <= 0)
            break;
    Close();
}

int CRawSocket::CloseTarget()
{
    PostTrace(QStringLiteral("connection closed intentionally"), TRACE_STATUS);
    m_bConnected = false;
    PostStatus(IDS_CONN_DISCONNECTED);
    // Shuts down both directions before closing; the result is always 1.
    ShutDown(2);
    Close();
    return 1;
}

int CRawSocket::GetInput(QString& strInput)
{
    // The socket is read first, so data that has arrived but not yet been signalled reaches the
    // buffer.
    OnReceive(0);
    return CLineInterface::GetInput(strInput);
}

int CRawSocket::PollInput()
{
    OnReceive(0);
    return CLineInterface::PollInput();
}

int CRawSocket::WaitForInput(int nMilliseconds)
{
    // Without a socket or an owner, this falls back to WaitForAbort.
    if (!IsValid() || !m_pOwner)
        return WaitForAbort(nMilliseconds);
    // The abort event cannot be polled with the socket: look at it between
    // short socket waits, so a stop still ends the wait within 10 ms.
    QElapsedTimer timer;
    timer.start();
    plat::Event& abort = m_pOwner->GetAbortEvent();
    // For 25 ms, the slices are 10, 10 and 5 ms. Readable input and time-out both return 1,
    // closing returns CMD_RESULT_CLOSING, and abort returns CMD_RESULT_ABORTED.
    for (bool bFirst = true;; bFirst = false) {
        if (g_bClosing)
            return CMD_RESULT_CLOSING;
        if (abort.Wait(0) != plat::Event::WaitResult::TimedOut)
            return CMD_RESULT_ABORTED;
        const qint64 nLeft = nMilliseconds - timer.elapsed();
        if (nLeft <= 0)
            return 1;
        // A device that answers at once has its line traced with the reply;
        // one that keeps the thread waiting has the line shown meanwhile.
        if (!bFirst)
            m_pOwner->FlushPosts();
        if (WaitReadable(int(qMin<qint64>(nLeft, 10))))
            return 1;
    }
}

bool CRawSocket::WaitEndsOnInput() const
{
    // Matches the condition under which WaitForInput waits on the socket.
    return IsValid() && m_pOwner;
}

int CRawSocket::WriteBytes(const uint8_t* pBytes, int nCount)
{
    // Returns -1 when not connected, otherwise the result of Send.
    if (!m_bConnected)
        return -1;
    return Send(pBytes, nCount);
}
