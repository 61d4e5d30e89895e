/*
 * Gives a controller thread its web relay transport. ConnectTarget opens the HTTP session once and
 * marks the target connected without contacting it. SendRequest then runs each GET through
 * ExecuteHttpRequest with the stored target, the relay login read from settings on every call, and
 * the timeout read at construction. The connection status posted afterwards follows whether that
 * last request was answered.
 */
#include "comm/CHttpInterface.h"

#include "comm/CController.h"
#include "res/StringIds.h"
#include "platform/CJovSettings.h"

QString GetWebRelayUserName()
{
    return settings::WebRelayUserName.Read();
}

QString GetWebRelayPassword()
{
    return settings::WebRelayPassword.Read();
}

int GetWebRelayTimeout()
{
    return settings::WebRelayTimeout.Read();
}

// The timeout is read only once, here, so a changed setting reaches only transports built later.
CHttpInterface::CHttpInterface(CController* pOwner)
    : CInterface(pOwner), m_nTimeout(GetWebRelayTimeout())
{
}

CHttpInterface::~CHttpInterface() = default;

int CHttpInterface::ConnectTarget(const QString& strTarget, int nPort)
{
    Log(2, u"%S()  trying to connect to %s : %d", "CHttpInterface::ConnectTarget", strTarget, nPort);
    // A session already open is reused; a failed Open returns 0 and leaves target, port and
    // connected flag unchanged.
    if (!m_session.GetHandle() && plat::FAILED(m_session.Open(QStringLiteral("Zantrel"))))
        return 0;
    m_strTarget = strTarget;
    m_nPort = nPort;
    m_bConnected = true;
    if (m_pOwner)
        m_pOwner->OnConnected();
    PostStatus(IDS_CONN_PENDING);
    return 1;
}

int CHttpInterface::CloseTarget()
{
    m_session.Close();
    m_bConnected = false;
    return 1;
}

QString CHttpInterface::GetTargetName() const
{
    return plat::Format(u"%s : %d", m_strTarget, m_nPort);
}

void CHttpInterface::ResetState()
{
    CInterface::ResetState();
    m_session.Close();
}

bool CHttpInterface::SendRequest(const QString& strPath, const QString& strBody, SHttpResponse& response)
{
    SHttpRequest request;
    request.hSession = m_session.GetHandle();
    request.strServer = m_strTarget;
    // A port outside 1..65535 is sent as 0; for example, 70000 becomes 0.
    request.nPort = m_nPort > 0 && m_nPort <= 0xFFFF ? std::uint16_t(m_nPort) : 0;
    request.strUserName = GetWebRelayUserName();
    request.strPassword = GetWebRelayPassword();
    request.nTimeout = m_nTimeout;
    // A relay that trickles its page must not hold the commands queued behind it.
    request.nDeadlineMs = int(GetDocumentDeadline());
    request.strVerb = QStringLiteral("GET");
    request.strObjectPath = strPath;
    request.strBody = strBody;
    if (CController* pOwner = m_pOwner) {
        // Hands ExecuteHttpRequest a question that turns true once the owner's thread is stopping
        // or the application is closing.
        request.isAborted = [pOwner] { return pOwner->IsStopping() || g_bClosing.load(); };
        pOwner->FlushPosts(); // the request may take its time
    }
    const bool bAnswered = ExecuteHttpRequest(request, response);
    PostStatus(bAnswered ? IDS_CONN_ESTABLISHED : IDS_CONN_DISCONNECTED);
    return bAnswered;
}
