/*
 * Gives the program a session, connection and request handle model for HTTP on top of libcurl. A
 * session holds the agent and proxy settings, a connection adds server, port and scheme, and a
 * request builds a curl easy handle that the HTTP engine drives on its own thread. Calls from
 * other threads are carried to that thread, and results reach the caller as status notifications
 * on a CWinHttpHandle context. A caller goes through CWinHttpSession::Open,
 * CWinHttpConnection::Connect, CWinHttpRequest::Open, SetStatusCallback, SendRequest, any
 * WriteData and ReceiveResponse, then calls ReadData until a read completes with zero bytes.
 */
#include "comm/CWinHttpHandle.h"

#include "comm/WinHttpInternal.h"
#include "platform/CJovSettings.h"
#include "platform/Cp1252.h"
#include "platform/HttpEngine.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <deque>

using namespace plat;

namespace {

// The connect limit applies per attempt. A transfer that moves less than one byte a second for
// kStallTimeoutSeconds ends as timed out.
constexpr long kConnectTimeoutMs = 60000;
constexpr long kStallTimeoutSeconds = 30;
// Body bytes held while no read is asked for; beyond this the exchange fails.
constexpr qsizetype kMaxPendingBody = 8 * 1024 * 1024;

HRESULT Fail(std::uint32_t nError)
{
    return HRESULT_FROM_WIN32(nError);
}

// True when line starts with name, in any case, directly followed by a colon: "accept: x/y"
// matches "Accept", while "Accept-Language: en" and "Accept : x" do not.
bool IsHeaderName(const QByteArray& line, const char* name)
{
    const qsizetype n = qsizetype(std::strlen(name));
    return line.size() > n && line.at(n) == ':' && qstrnicmp(line.constData(), name, n) == 0;
}

// Only the schemes of the program's devices and services are spoken: the
// connection-bound ones start over on every new connection, and a server that
// hangs up after each challenge would get a new connection for ever.
long CurlAuthBits(std::uint32_t dwScheme)
{
    switch (dwScheme) {
    case HTTP_AUTH_SCHEME_BASIC: return CURLAUTH_BASIC;
    case HTTP_AUTH_SCHEME_DIGEST: return CURLAUTH_DIGEST;
    // Any other scheme gives 0, which SetCredentials refuses as an invalid parameter.
    default: return 0;
    }
}

// Credentials for one target, held as code-page 1252 bytes until each Send passes them to curl.
struct SCredentials
{
    bool bSet = false;
    long nCurlAuth = 0;
    QByteArray user;
    QByteArray password;

    // Zeroes the bytes of user and password in place before the reset drops them.
    void Clear()
    {
        user.fill('\0');
        password.fill('\0');
        *this = SCredentials();
    }
};

} // namespace

std::uint32_t GetDocumentDeadline()
{
    return std::uint32_t(settings::DocumentDeadline.Read());
}

// Maps a curl result to the handle model's error codes. CURLE_OK gives 0, and every code not
// listed becomes HTTP_ERROR_INTERNAL_ERROR.
std::uint32_t HttpErrorFromCurl(int curlCode)
{
    switch (curlCode) {
    case CURLE_OK: return 0;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HTTP_ERROR_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return HTTP_ERROR_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return HTTP_ERROR_TIMEOUT;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_FAIL_REWIND: return HTTP_ERROR_CONNECTION_ERROR;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_PARTIAL_FILE:
    case CURLE_BAD_CONTENT_ENCODING: return HTTP_ERROR_INVALID_SERVER_RESPONSE;
    case CURLE_URL_MALFORMAT: return HTTP_ERROR_INVALID_URL;
    case CURLE_ABORTED_BY_CALLBACK: return HTTP_ERROR_OPERATION_CANCELLED;
    case CURLE_OUT_OF_MEMORY: return HTTP_ERROR_NOT_ENOUGH_MEMORY;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return HTTP_ERROR_SECURE_FAILURE;
    default: return HTTP_ERROR_INTERNAL_ERROR;
    }
}

// Fixed English text per error; codes without their own text share the internal-error message.
QString HttpErrorMessage(std::uint32_t nError)
{
    switch (nError) {
    case HTTP_ERROR_NOT_ENOUGH_MEMORY: return QStringLiteral("Not enough memory is available to complete the request.");
    case HTTP_ERROR_INVALID_PARAMETER: return QStringLiteral("The parameter is incorrect.");
    case HTTP_ERROR_TIMEOUT: return QStringLiteral("The operation timed out.");
    case HTTP_ERROR_INVALID_URL: return QStringLiteral("The URL is invalid.");
    case HTTP_ERROR_NAME_NOT_RESOLVED: return QStringLiteral("The server name or address could not be resolved.");
    case HTTP_ERROR_LOGIN_FAILURE: return QStringLiteral("The login attempt failed.");
    case HTTP_ERROR_OPERATION_CANCELLED: return QStringLiteral("The operation was cancelled.");
    case HTTP_ERROR_CANNOT_CONNECT: return QStringLiteral("A connection with the server could not be established.");
    case HTTP_ERROR_CONNECTION_ERROR:
        return QStringLiteral("The connection with the server was terminated abnormally.");
    case HTTP_ERROR_INVALID_SERVER_RESPONSE:
        return QStringLiteral("The server returned an invalid or unrecognized response.");
    case HTTP_ERROR_SECURE_FAILURE:
        return QStringLiteral("A security error occurred while talking to the server.");
    default: return QStringLiteral("An internal error occurred in the HTTP client.");
    }
}

namespace httpinternal {

// Accepts any address QHostAddress parses, IPv6 included. Otherwise it accepts only names of ASCII
// letters, digits, '-', '.' and '_', up to 253 characters. An empty name fails, and so does
// "host:8080", since a colon is allowed only in addresses.
bool IsValidServerName(const QString& strServer)
{
    if (strServer.isEmpty() || strServer.size() > 253)
        return false;
    QHostAddress address;
    if (address.setAddress(strServer))
        return true;
    for (QChar c : strServer) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'.' && c != u'_')
            return false;
    }
    return true;
}

QByteArray BaseUrl(const QString& strServer, std::uint16_t nPort, bool bSecure)
{
    QByteArray host = strServer.toLatin1();
    if (strServer.contains(u':'))
        host = "[" + host + "]";
    return (bSecure ? "https://" : "http://") + host + ":" + QByteArray::number(nPort);
}

// Turns the object path into URL path bytes. The path becomes code-page 1252, a leading slash is
// added when missing, and control bytes, space, bytes from 0x7F up and the listed characters
// become %XX in upper-case hex. Example: "a b" becomes "/a%20b" and an e-acute becomes "/%E9". '%'
// and '?' pass unchanged, so escapes and a query string already in the path stay as given.
QByteArray EncodeObjectPath(const QString& strPath)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray raw = ToCp1252(strPath);
    QByteArray out;
    out.reserve(raw.size() + 8);
    if (!raw.startsWith('/'))
        out.append('/');
    for (char ch : raw) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b <= 0x20 || b >= 0x7F || std::strchr("\"#<>\\^`{|}", ch)) {
            out.append('%');
            out.append(kHex[b >> 4]);
            out.append(kHex[b & 15]);
        } else {
            out.append(ch);
        }
    }
    return out;
}

// A verb is 1 to 32 ASCII letters, digits, '-' or '_': "GET" passes, "GET /" does not.
bool IsValidVerb(const QString& strVerb)
{
    if (strVerb.isEmpty() || strVerb.size() > 32)
        return false;
    for (QChar c : strVerb) {
        if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-' || c == u'_')))
            return false;
    }
    return true;
}

// Options every attempt needs again, since Send resets the easy handle first. NOSIGNAL keeps curl
// from using signals on a worker thread, PATH_AS_IS sends the encoded path without curl folding
// "../", and only http and https may be spoken.
void ApplySessionOptions(CURL* pEasy, const SHttpSessionSettings& session)
{
    curl_easy_setopt(pEasy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(pEasy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(pEasy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(pEasy, CURLOPT_PROTOCOLS_STR, "http,https");
    const QByteArray agent = ToCp1252(session.strAgent);
    if (!agent.isEmpty())
        curl_easy_setopt(pEasy, CURLOPT_USERAGENT, agent.constData());
    switch (session.access) {
    case CWinHttpSession::ACCESS_NO_PROXY:
        // An empty proxy string turns off curl's proxy, including one taken from the environment.
        curl_easy_setopt(pEasy, CURLOPT_PROXY, "");
        break;
    case CWinHttpSession::ACCESS_NAMED_PROXY: {
        // The proxy name is given without a scheme and is reached by plain HTTP.
        const QByteArray proxy = "http://" + session.strProxy.toLatin1();
        curl_easy_setopt(pEasy, CURLOPT_PROXY, proxy.constData());
        // Keeps the proxy's answer to a tunnel's CONNECT out of HeaderCallback, where its 200
        // block would otherwise be taken as the final answer.
        curl_easy_setopt(pEasy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        break;
    }
    case CWinHttpSession::ACCESS_DEFAULT_PROXY:
        // The environment's proxy, never for the own machine.
        curl_easy_setopt(pEasy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(pEasy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        break;
    }
}

// Runs one transfer to its end on the calling thread through a multi handle of its own, asking
// isAborted on every round of at most 50 ms. It returns the transfer's curl code, or
// CURLE_ABORTED_BY_CALLBACK with bAborted set when the answer was yes; an empty isAborted never
// aborts. Once the multi handle exists, the easy handle is removed from it on both exits.
int PerformAbortable(CURL* pEasy, const std::function<bool()>& isAborted, bool& bAborted)
{
    // How often a waiting exchange looks at its abort question.
    constexpr int kAbortPollMs = 50;
    bAborted = false;
    CURLM* pMulti = curl_multi_init();
    if (!pMulti)
        return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(pMulti, pEasy);
    int nCode = CURLE_OK;
    for (;;) {
        int nRunning = 0;
        curl_multi_perform(pMulti, &nRunning);
        int nLeft = 0;
        bool bDone = false;
        while (CURLMsg* pMsg = curl_multi_info_read(pMulti, &nLeft)) {
            if (pMsg->msg == CURLMSG_DONE) {
                nCode = pMsg->data.result;
                bDone = true;
            }
        }
        if (bDone)
            break;
        if (isAborted && isAborted()) {
            bAborted = true;
            nCode = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(pMulti, nullptr, 0, kAbortPollMs, nullptr);
    }
    curl_multi_remove_handle(pMulti, pEasy);
    curl_multi_cleanup(pMulti);
    return nCode;
}

} // namespace httpinternal

// One asynchronous exchange. Every member is touched on the HTTP thread only
// (calls from other threads are carried there), so nothing here is locked.
// It turns libcurl's callbacks into the status notifications of the handle
// model and hands them, one at a time and never nested, to the context.
class HttpRequestObject final : public HttpHandleObject, public HttpEngine::ITransfer
{
public:
    // m_session is a value member, so the request keeps the settings it was opened with.
    // curl_easy_init may return null; IsValid reports that and Open turns it into E_OUTOFMEMORY.
    HttpRequestObject(const HttpConnectionObject& connection, QByteArray path, QByteArray verb)
        : HttpHandleObject(Kind::Request)
        , m_session(connection.session)
        , m_url(httpinternal::BaseUrl(connection.strServer, connection.nPort, connection.bSecure) + path)
        , m_verb(std::move(verb))
        , m_pEasy(curl_easy_init())
    {
    }

    // Runs after the engine has let go of m_pEasy, since DestroyHandle removes it first; both
    // credential sets are zeroed.
    ~HttpRequestObject() override
    {
        if (m_pHeaders)
            curl_slist_free_all(m_pHeaders);
        if (m_pEasy)
            curl_easy_cleanup(m_pEasy);
        m_server.Clear();
        m_proxy.Clear();
    }

    bool IsValid() const { return m_pEasy != nullptr; }
    CURL* Easy() const { return m_pEasy; }

    void SetContext(CWinHttpHandle* pContext) { m_pContext = pContext; }

    // Marks the exchange closed: no notification goes out any more and curl
    // is told to stop. Returns true when the close came from inside one of
    // this exchange's own notifications.
    bool MarkClosed()
    {
        m_bClosed = true;
        m_bStop = true;
        return m_bInDispatch;
    }

    HRESULT Send(const QString& strHeaders, const void* pOptional, std::uint32_t dwOptionalLength,
                 std::uint32_t dwTotalLength);
    HRESULT Write(const void* pData, std::uint32_t dwLength);
    HRESULT Receive();
    HRESULT Read(void* pBuffer, std::uint32_t dwSize);
    HRESULT SetCredentials(std::uint32_t dwTarget, std::uint32_t dwScheme, const QString& strUser,
                           const QString& strPassword);
    HRESULT QueryAuthSchemes(std::uint32_t& dwSupported, std::uint32_t& dwFirst, std::uint32_t& dwTarget) const;
    HRESULT QueryStatusCode(std::uint32_t& dwStatus) const;
    HRESULT QueryHeader(const QString& strName, QString& strValue) const;
    HRESULT QueryRawHeaders(QByteArray& raw) const;
    void SetMaxReceiveSpeed(std::uint64_t n) { m_nMaxReceiveSpeed = n; }
    // The deadline covers every attempt from the first Send after this call, so a resend keeps the
    // same end time.
    void SetDeadline(std::uint32_t nMs)
    {
        m_nDeadlineMs = nMs;
        m_bDeadlineRunning = false;
    }

    void OnTransferDone(int curlCode) override;
    void Pump();

private:
    bool Emit(std::uint32_t dwStatus, void* pInfo, std::uint32_t dwLength, bool bFinal);
    // m_bOver stops Pump and all further notifications; m_bStop makes curl's callbacks abort the
    // transfer.
    void End()
    {
        m_bOver = true;
        m_bStop = true;
    }
    void Unpause();
    void ResetAttempt();

    static size_t HeaderCallback(char* pData, size_t nSize, size_t nCount, void* pUser);
    static size_t WriteCallback(char* pData, size_t nSize, size_t nCount, void* pUser);
    static size_t ReadCallback(char* pBuffer, size_t nSize, size_t nCount, void* pUser);
    static int ProgressCallback(void* pUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static int DebugCallback(CURL*, curl_infotype type, char*, size_t, void* pUser);

    const SHttpSessionSettings m_session;
    const QByteArray m_url;
    const QByteArray m_verb;
    CURL* m_pEasy = nullptr;
    curl_slist* m_pHeaders = nullptr;
    CWinHttpHandle* m_pContext = nullptr;
    SCredentials m_server;
    SCredentials m_proxy;
    std::uint64_t m_nMaxReceiveSpeed = 0;
    std::uint32_t m_nDeadlineMs = 0;
    bool m_bDeadlineRunning = false; // set by the first send after SetDeadline
    std::chrono::steady_clock::time_point m_deadline;

    // Set by MarkClosed and never cleared; Send, Write, Receive and Read refuse from then on.
    bool m_bClosed = false;
    bool m_bOver = false;      // the exchange has completed; nothing more is told
    bool m_bStop = false;      // curl's callbacks abort the transfer
    // Lets a Pump started from inside a notification return at once; the running loop then sees
    // the change.
    bool m_bInPump = false;
    bool m_bInDispatch = false;
    // Counts Sends, so Emit can tell whether the receiver of a final notification started a new
    // attempt.
    int m_nAttempt = 0;

    // State of one attempt (one send; a resend starts a new one).
    bool m_bHeaderOut = false;
    bool m_bSendCompleteTold = false;
    QByteArray m_optional;
    // Bytes of m_optional already handed to curl.
    qsizetype m_nOptionalSent = 0;
    // Chunks from Write waiting for curl, and how far curl has read into the front one.
    std::deque<QByteArray> m_writes;
    qsizetype m_nWriteOffset = 0;
    // Length of the chunk just finished, to be told as WRITE_COMPLETE; -1 while none is waiting.
    std::int64_t m_nWriteCompleteLength = -1;
    bool m_bUploadEnded = false;
    // ReadCallback returned PAUSE and waits for Unpause.
    bool m_bUploadPaused = false;
    // Set by Receive or by the transfer's end; HEADERS_AVAILABLE is not told before it.
    bool m_bResponseWanted = false;
    QByteArray m_block;        // header lines of the answer being received
    int m_nBlockStatus = 0;
    QByteArray m_headers;      // the last complete answer's header block
    int m_nStatus = 0;
    // A final answer other than 401 or 407 has arrived; its body is kept from then on.
    bool m_bHeadersReady = false;
    bool m_bAuthHeld = false;  // a 401 or 407 answer, told only when nothing follows it
    // Challenges of this attempt, by target. libcurl answers a Digest
    // challenge itself; a second one is the refusal of that answer (or a
    // server that keeps calling its nonce stale), and ends the attempt.
    int m_nServerChallenges = 0;
    int m_nProxyChallenges = 0;
    bool m_bChallengeRefused = false;
    // HEADERS_AVAILABLE has been told; Read is refused until then.
    bool m_bHeadersTold = false;
    // Body bytes received and not yet read, and the read offset into them.
    QByteArray m_body;
    qsizetype m_nBodyOffset = 0;
    // The one read waiting to be filled; a second Read before it completes replaces it.
    void* m_pReadBuffer = nullptr;
    std::uint32_t m_dwReadSize = 0;
    bool m_bBodyOverflow = false;
    bool m_bDone = false;
    int m_nDoneCode = CURLE_OK;
};

// Starts a new attempt by raising the attempt count and clearing all attempt state. The close
// flag, credentials, speed limit, deadline and context stay as they are.
void HttpRequestObject::ResetAttempt()
{
    ++m_nAttempt;
    m_bOver = false;
    m_bStop = false;
    m_bHeaderOut = false;
    m_bSendCompleteTold = false;
    m_optional.clear();
    m_nOptionalSent = 0;
    m_writes.clear();
    m_nWriteOffset = 0;
    m_nWriteCompleteLength = -1;
    m_bUploadEnded = false;
    m_bUploadPaused = false;
    m_bResponseWanted = false;
    m_block.clear();
    m_nBlockStatus = 0;
    m_headers.clear();
    m_nStatus = 0;
    m_bHeadersReady = false;
    m_bAuthHeld = false;
    m_nServerChallenges = 0;
    m_nProxyChallenges = 0;
    m_bChallengeRefused = false;
    m_bHeadersTold = false;
    m_body.clear();
    m_nBodyOffset = 0;
    m_pReadBuffer = nullptr;
    m_dwReadSize = 0;
    m_bBodyOverflow = false;
    m_bDone = false;
    m_nDoneCode = CURLE_OK;
}

// Refused on a closed request, on one whose transfer the engine still runs, and from inside a curl
// callback, where the easy handle must not be reset.
HRESULT HttpRequestObject::Send(const QString& strHeaders, const void* pOptional, std::uint32_t dwOptionalLength,
                                std::uint32_t dwTotalLength)
{
    HttpEngine& engine = HttpEngine::Instance();
    if (m_bClosed || engine.IsActive(m_pEasy) || engine.InCurlCallback())
        return Fail(HTTP_ERROR_INCORRECT_HANDLE_STATE);
    ResetAttempt();
    if (pOptional && dwOptionalLength)
        m_optional = QByteArray(static_cast<const char*>(pOptional), dwOptionalLength);
    // The body length is the larger of the declared total and the optional bytes. With 10 optional
    // bytes and a total of 1000, 990 bytes must come through Write; with 100 optional bytes and a
    // total of 0, just those 100 are sent.
    const std::uint64_t nBody = std::max<std::uint64_t>(dwTotalLength, std::uint64_t(m_optional.size()));

    // Wipes the last attempt's options, so everything below, credentials included, is set again
    // each time.
    curl_easy_reset(m_pEasy);
    httpinternal::ApplySessionOptions(m_pEasy, m_session);
    curl_easy_setopt(m_pEasy, CURLOPT_URL, m_url.constData());
    curl_easy_setopt(m_pEasy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    // Together with LOW_SPEED_TIME: less than one byte a second for 30 seconds ends the transfer
    // as timed out.
    curl_easy_setopt(m_pEasy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_pEasy, CURLOPT_LOW_SPEED_TIME, kStallTimeoutSeconds);
    curl_easy_setopt(m_pEasy, CURLOPT_HEADERFUNCTION, &HeaderCallback);
    curl_easy_setopt(m_pEasy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_pEasy, CURLOPT_WRITEFUNCTION, &WriteCallback);
    curl_easy_setopt(m_pEasy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_pEasy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_pEasy, CURLOPT_XFERINFOFUNCTION, &ProgressCallback);
    curl_easy_setopt(m_pEasy, CURLOPT_XFERINFODATA, this);
    // The debug hook is the only word libcurl gives that the request went out.
    curl_easy_setopt(m_pEasy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(m_pEasy, CURLOPT_DEBUGFUNCTION, &DebugCallback);
    curl_easy_setopt(m_pEasy, CURLOPT_DEBUGDATA, this);
    if (m_nMaxReceiveSpeed)
        curl_easy_setopt(m_pEasy, CURLOPT_MAX_RECV_SPEED_LARGE, curl_off_t(m_nMaxReceiveSpeed));
    if (m_nDeadlineMs) {
        using namespace std::chrono;
        const steady_clock::time_point now = steady_clock::now();
        // The clock starts on the first Send only; later Sends get what is left of it.
        if (!m_bDeadlineRunning) {
            m_deadline = now + milliseconds(m_nDeadlineMs);
            m_bDeadlineRunning = true;
        }
        const auto nLeft = duration_cast<milliseconds>(m_deadline - now).count();
        // Example: with a 10000 ms deadline, a resend 4 s after the first Send gets a 6000 ms curl
        // timeout. Once the deadline has passed, Send fails with HTTP_ERROR_TIMEOUT before
        // anything starts.
        if (nLeft <= 0)
            return Fail(HTTP_ERROR_TIMEOUT);
        curl_easy_setopt(m_pEasy, CURLOPT_TIMEOUT_MS, long(nLeft));
    }

    // curl holds the list only by pointer, so the last attempt's list lives until this point or
    // the destructor.
    if (m_pHeaders) {
        curl_slist_free_all(m_pHeaders);
        m_pHeaders = nullptr;
    }
    bool bAccept = false;
    bool bContentType = false;
    // The caller's headers arrive as one string, split on any newline form with empty lines
    // skipped; a line holding a NUL or no colon fails the Send.
    for (const QString& line : strHeaders.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts)) {
        const QByteArray bytes = ToCp1252(line);
        if (bytes.contains('\0') || !bytes.contains(':'))
            return Fail(HTTP_ERROR_INVALID_HEADER);
        // Remembered so that the empty overrides below do not replace the caller's own header.
        bAccept |= IsHeaderName(bytes, "Accept");
        bContentType |= IsHeaderName(bytes, "Content-Type");
        m_pHeaders = curl_slist_append(m_pHeaders, bytes.constData());
    }
    // libcurl's own extras that the request model does not send.
    m_pHeaders = curl_slist_append(m_pHeaders, "Expect:");
    if (!bAccept)
        m_pHeaders = curl_slist_append(m_pHeaders, "Accept:");
    if (!bContentType && nBody)
        m_pHeaders = curl_slist_append(m_pHeaders, "Content-Type:");
    curl_easy_setopt(m_pEasy, CURLOPT_HTTPHEADER, m_pHeaders);

    if (nBody) {
        // The body streams from the receiver and cannot be sent twice: every
        // request of the exchange (a challenge's answer too) gets a connection
        // of its own, so none is retried on a connection the server closed.
        curl_easy_setopt(m_pEasy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(m_pEasy, CURLOPT_FORBID_REUSE, 1L);
        // Any body goes out as a POST-style upload of exactly nBody bytes pulled through
        // ReadCallback; CUSTOMREQUEST then renames the verb, so a PUT keeps its body.
        curl_easy_setopt(m_pEasy, CURLOPT_POST, 1L);
        curl_easy_setopt(m_pEasy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(nBody));
        curl_easy_setopt(m_pEasy, CURLOPT_READFUNCTION, &ReadCallback);
        curl_easy_setopt(m_pEasy, CURLOPT_READDATA, this);
        if (m_verb != "POST")
            curl_easy_setopt(m_pEasy, CURLOPT_CUSTOMREQUEST, m_verb.constData());
    } else if (m_verb == "GET") {
        // Without a body, GET and HEAD use curl's own modes, and any other verb goes out as
        // written.
        curl_easy_setopt(m_pEasy, CURLOPT_HTTPGET, 1L);
    } else if (m_verb == "HEAD") {
        curl_easy_setopt(m_pEasy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(m_pEasy, CURLOPT_CUSTOMREQUEST, m_verb.constData());
    }

    // Set again on every attempt because the reset cleared them; with credentials set, curl
    // answers the challenge of that scheme itself.
    if (m_server.bSet) {
        curl_easy_setopt(m_pEasy, CURLOPT_HTTPAUTH, m_server.nCurlAuth);
        curl_easy_setopt(m_pEasy, CURLOPT_USERNAME, m_server.user.constData());
        curl_easy_setopt(m_pEasy, CURLOPT_PASSWORD, m_server.password.constData());
    }
    if (m_proxy.bSet) {
        curl_easy_setopt(m_pEasy, CURLOPT_PROXYAUTH, m_proxy.nCurlAuth);
        curl_easy_setopt(m_pEasy, CURLOPT_PROXYUSERNAME, m_proxy.user.constData());
        curl_easy_setopt(m_pEasy, CURLOPT_PROXYPASSWORD, m_proxy.password.constData());
    }

    // On failure the attempt ends at once, so none of its notifications is told.
    if (!engine.Add(m_pEasy, this)) {
        End();
        return Fail(HTTP_ERROR_INTERNAL_ERROR);
    }
    return S_OK;
}

// Queues a copy of the data. It is refused after ReceiveResponse or the transfer's end has set
// m_bUploadEnded, and for empty data. Unpause resumes a ReadCallback that was waiting for more.
HRESULT HttpRequestObject::Write(const void* pData, std::uint32_t dwLength)
{
    if (m_bClosed || m_bUploadEnded)
        return Fail(HTTP_ERROR_INCORRECT_HANDLE_STATE);
    if (!pData || !dwLength)
        return Fail(HTTP_ERROR_INVALID_PARAMETER);
    m_writes.emplace_back(static_cast<const char*>(pData), qsizetype(dwLength));
    Unpause();
    return S_OK;
}

// Ends the upload: once the queued writes are sent, ReadCallback returns 0 as the end of the body,
// and HEADERS_AVAILABLE may now be told.
HRESULT HttpRequestObject::Receive()
{
    if (m_bClosed)
        return Fail(HTTP_ERROR_INCORRECT_HANDLE_STATE);
    m_bResponseWanted = true;
    m_bUploadEnded = true;
    Unpause();
    return S_OK;
}

// Allowed only after HEADERS_AVAILABLE. It only records the buffer: Pump fills it from received
// body bytes or, after the end, completes it with zero bytes.
HRESULT HttpRequestObject::Read(void* pBuffer, std::uint32_t dwSize)
{
    if (m_bClosed || !m_bHeadersTold)
        return Fail(HTTP_ERROR_INCORRECT_HANDLE_STATE);
    if (!pBuffer || !dwSize)
        return Fail(HTTP_ERROR_INVALID_PARAMETER);
    m_pReadBuffer = pBuffer;
    m_dwReadSize = dwSize;
    return S_OK;
}

void HttpRequestObject::Unpause()
{
    if (!m_bUploadPaused)
        return;
    HttpEngine& engine = HttpEngine::Instance();
    if (engine.InCurlCallback()) {
        // Not from inside curl: resume at the engine's next safe point.
        engine.Post([this] { Unpause(); });
        return;
    }
    m_bUploadPaused = false;
    // A closed request, or one the engine no longer runs, is left alone; the flag is cleared
    // either way.
    if (!m_bClosed && engine.IsActive(m_pEasy))
        curl_easy_pause(m_pEasy, CURLPAUSE_CONT);
}

// Takes Basic or Digest for the server or the proxy. The old values are wiped and replaced, and
// the new ones take effect at the next Send.
HRESULT HttpRequestObject::SetCredentials(std::uint32_t dwTarget, std::uint32_t dwScheme, const QString& strUser,
                                          const QString& strPassword)
{
    if (dwTarget != HTTP_AUTH_TARGET_SERVER && dwTarget != HTTP_AUTH_TARGET_PROXY)
        return Fail(HTTP_ERROR_INVALID_PARAMETER);
    const long nAuth = CurlAuthBits(dwScheme);
    if (!nAuth)
        return Fail(HTTP_ERROR_INVALID_PARAMETER);
    SCredentials& c = dwTarget == HTTP_AUTH_TARGET_SERVER ? m_server : m_proxy;
    c.Clear();
    c.bSet = true;
    c.nCurlAuth = nAuth;
    c.user = ToCp1252(strUser);
    c.password = ToCp1252(strPassword);
    return S_OK;
}

// Valid only while the last final answer is 401 (server) or 407 (proxy). Example:
// "WWW-Authenticate: Digest realm="a", nonce="b", Basic realm="a"" splits at commas into pieces
// whose first words are Digest, nonce="b" and Basic. The word with '=' is skipped, so dwFirst is
// Digest and dwSupported holds Digest and Basic; unknown scheme words add nothing.
HRESULT HttpRequestObject::QueryAuthSchemes(std::uint32_t& dwSupported, std::uint32_t& dwFirst,
                                            std::uint32_t& dwTarget) const
{
    const char* header = nullptr;
    if (m_nStatus == 401) {
        header = "WWW-Authenticate";
        dwTarget = HTTP_AUTH_TARGET_SERVER;
    } else if (m_nStatus == 407) {
        header = "Proxy-Authenticate";
        dwTarget = HTTP_AUTH_TARGET_PROXY;
    } else {
        return Fail(HTTP_ERROR_INCORRECT_HANDLE_STATE);
    }
    dwSupported = 0;
    dwFirst = 0;
    // The challenge refused an answer already given: nothing is left to try.
    if (m_bChallengeRefused)
        return S_OK;
    for (const QByteArray& line : m_headers.split('\n')) {
        if (!IsHeaderName(line, header))
            continue;
        // Challenges are "Scheme param=value, ..."; a piece that starts with a
        // bare word names a scheme.
        for (const QByteArray& piece : line.mid(qsizetype(std::strlen(header)) + 1).split(',')) {
            const QByteArray word = piece.trimmed().split(' ').value(0).trimmed();
            if (word.isEmpty() || word.contains('='))
                continue;
            std::uint32_t dwScheme = 0;
            if (qstricmp(word.constData(), "Basic") == 0)
                dwScheme = HTTP_AUTH_SCHEME_BASIC;
            else if (qstricmp(word.constData(), "NTLM") == 0)
                dwScheme = HTTP_AUTH_SCHEME_NTLM;
            else if (qstricmp(word.constData(), "Passport1.4") == 0)
                dwScheme = HTTP_AUTH_SCHEME_PASSPORT;
            else if (qstricmp(word.constData(), "Digest") == 0)
                dwScheme = HTTP_AUTH_SCHEME_DIGEST;
            else if (qstricmp(word.constData(), "Negotiate") == 0)
                dwScheme = HTTP_AUTH_SCHEME_NEGOTIATE;
            if (dwScheme && !dwFirst)
                dwFirst = dwScheme;
            dwSupported |= dwScheme;
        }
    }
    return S_OK;
}

// m_nStatus is set only by a final answer (200 and above), so this still fails during an interim
// 1xx answer.
HRESULT HttpRequestObject::QueryStatusCode(std::uint32_t& dwStatus) const
{
    if (!m_nStatus)
        return Fail(HTTP_ERROR_INCORRECT_HANDLE_STATE);
    dwStatus = std::uint32_t(m_nStatus);
    return S_OK;
}

// Gives the value of the first line with that name in the last final answer's block, trimmed of
// spaces and of the line's CR.
HRESULT HttpRequestObject::QueryHeader(const QString& strName, QString& strValue) const
{
    if (!m_nStatus)
        return Fail(HTTP_ERROR_INCORRECT_HANDLE_STATE);
    const QByteArray name = ToCp1252(strName);
    for (const QByteArray& line : m_headers.split('\n')) {
        if (IsHeaderName(line, name.constData())) {
            strValue = FromCp1252(line.mid(name.size() + 1).trimmed());
            return S_OK;
        }
    }
    return Fail(HTTP_ERROR_HEADER_NOT_FOUND);
}

HRESULT HttpRequestObject::QueryRawHeaders(QByteArray& raw) const
{
    if (!m_nStatus)
        return Fail(HTTP_ERROR_INCORRECT_HANDLE_STATE);
    raw = m_headers;
    return S_OK;
}

// Hands one notification to the context and reports whether the exchange goes on. Without a
// context nothing is told, and a final notification just ends the exchange. A failed result, or a
// final notification after which no new Send was made, ends it. When the receiver called Send
// during a final notification, the attempt count has moved on and the new attempt keeps running.
bool HttpRequestObject::Emit(std::uint32_t dwStatus, void* pInfo, std::uint32_t dwLength, bool bFinal)
{
    CWinHttpHandle* pContext = m_pContext;
    if (!pContext) {
        if (bFinal)
            End();
        return !m_bOver;
    }
    const int nAttempt = m_nAttempt;
    const bool bWasInDispatch = m_bInDispatch;
    m_bInDispatch = true;
    const HRESULT hr = CWinHttpHandle::StatusCallbackThunk(this, pContext, dwStatus, pInfo, dwLength);
    m_bInDispatch = bWasInDispatch;
    if (FAILED(hr) || (bFinal && nAttempt == m_nAttempt)) {
        End();
        return false;
    }
    if (m_bClosed) {
        // Closed by its own receiver in the middle of the exchange: it still
        // ends once, as cancelled.
        End();
        pContext->OnRequestComplete(HRESULT_FROM_WIN32(HTTP_ERROR_OPERATION_CANCELLED), this, dwStatus, nullptr, 0);
        return false;
    }
    return !m_bOver;
}

// Tells what is ready, one notification per round, in this order: request sent with send complete,
// a finished write, the headers, a read filled with body bytes. Once curl is done, it tells an
// error, a held 401 or 407 answer, or the zero-byte read that ends the body, each of them final.
// After every notification the loop starts over, since the receiver may have called Read, Write or
// Close meanwhile.
void HttpRequestObject::Pump()
{
    // A Pump started from a notification's own calls returns at once; the running loop picks up
    // their effect.
    if (m_bInPump)
        return;
    m_bInPump = true;
    while (!m_bClosed && !m_bOver) {
        if (m_bHeaderOut && !m_bSendCompleteTold) {
            m_bSendCompleteTold = true;
            if (!Emit(HTTP_CALLBACK_STATUS_REQUEST_SENT, nullptr, 0, false))
                break;
            if (!Emit(HTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE, nullptr, 0, false))
                break;
            continue;
        }
        if (m_nWriteCompleteLength >= 0) {
            std::uint32_t dwWritten = std::uint32_t(m_nWriteCompleteLength);
            m_nWriteCompleteLength = -1;
            if (!Emit(HTTP_CALLBACK_STATUS_WRITE_COMPLETE, &dwWritten, sizeof dwWritten, false))
                break;
            continue;
        }
        if (m_bResponseWanted && m_bHeadersReady && !m_bHeadersTold) {
            m_bHeadersTold = true;
            if (!Emit(HTTP_CALLBACK_STATUS_HEADERS_AVAILABLE, nullptr, 0, false))
                break;
            continue;
        }
        if (m_bHeadersTold && m_pReadBuffer && m_nBodyOffset < m_body.size()) {
            // Copies as much as fits: a 4096-byte read with 10000 bytes waiting takes 4096 and
            // leaves 5904 for the next Read.
            const std::uint32_t n = std::uint32_t(std::min<qsizetype>(m_dwReadSize, m_body.size() - m_nBodyOffset));
            void* pBuffer = m_pReadBuffer;
            m_pReadBuffer = nullptr;
            std::memcpy(pBuffer, m_body.constData() + m_nBodyOffset, n);
            m_nBodyOffset += n;
            // Fully read bodies are dropped, so the 8 MiB limit counts only unread bytes.
            if (m_nBodyOffset == m_body.size()) {
                m_body.clear();
                m_nBodyOffset = 0;
            }
            if (!Emit(HTTP_CALLBACK_STATUS_READ_COMPLETE, pBuffer, n, false))
                break;
            continue;
        }
        // Until curl is done nothing more can be told. After that, an error ends the exchange when
        // curl failed for any reason other than a refused challenge (whose forced stop is not an
        // error), or when it finished without a final answer and without a held challenge.
        if (!m_bDone)
            break;
        // The transfer is over; what is left to tell ends the exchange.
        if ((m_nDoneCode != CURLE_OK && !m_bChallengeRefused) || (!m_bHeadersReady && !m_bAuthHeld)) {
            SHttpAsyncResult result;
            // The body limit shows up as curl's write failure, so it is checked first; a curl
            // success without a usable answer becomes an invalid server response.
            result.dwError = m_bBodyOverflow ? HTTP_ERROR_NOT_ENOUGH_MEMORY
                             : m_nDoneCode != CURLE_OK ? HttpErrorFromCurl(m_nDoneCode)
                                                       : HTTP_ERROR_INVALID_SERVER_RESPONSE;
            // Cleared before telling, so the error goes out only once.
            m_bDone = false;
            Emit(HTTP_CALLBACK_STATUS_REQUEST_ERROR, &result, sizeof result, true);
            continue;
        }
        // A 401 or 407 with nothing after it becomes the final HEADERS_AVAILABLE: the receiver
        // reads the schemes and may set credentials and Send again.
        if (m_bAuthHeld && !m_bHeadersReady && !m_bHeadersTold) {
            m_bHeadersTold = true;
            Emit(HTTP_CALLBACK_STATUS_HEADERS_AVAILABLE, nullptr, 0, true);
            continue;
        }
        // Every body byte has been read, so a pending read completes with 0 bytes as the end of
        // the response.
        if (m_bHeadersTold && m_pReadBuffer && m_nBodyOffset == m_body.size()) {
            void* pBuffer = m_pReadBuffer;
            m_pReadBuffer = nullptr;
            Emit(HTTP_CALLBACK_STATUS_READ_COMPLETE, pBuffer, 0, true);
            continue;
        }
        break; // waits for the receiver to ask for the rest
    }
    m_bInPump = false;
}

// The transfer's end, with curl's result. It marks the upload ended and the response wanted, so
// HEADERS_AVAILABLE goes out even if ReceiveResponse was never called, then pumps the final
// notifications. It is ignored after a close or once the exchange is over.
void HttpRequestObject::OnTransferDone(int curlCode)
{
    if (m_bClosed || m_bOver)
        return;
    m_bDone = true;
    m_nDoneCode = curlCode;
    m_bResponseWanted = true;
    m_bUploadEnded = true;
    Pump();
}

// curl hands over header lines one at a time, each answer's status line first and a blank line
// last, interim and challenge answers included. A status line starts a new block: "HTTP/1.1 401
// Unauthorized" gives 401. At the blank line, a block of 200 and above replaces the kept headers
// and status, while 1xx blocks are dropped.
size_t HttpRequestObject::HeaderCallback(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* self = static_cast<HttpRequestObject*>(pUser);
    const size_t n = nSize * nCount;
    if (self->m_bStop)
        return 0;
    const QByteArray line(pData, qsizetype(n));
    if (line.startsWith("HTTP/")) {
        self->m_block.clear();
        const QList<QByteArray> parts = line.simplified().split(' ');
        self->m_nBlockStatus = parts.size() > 1 ? parts.at(1).toInt() : 0;
        self->m_bAuthHeld = false;
    }
    self->m_block.append(line);
    if (line == "\r\n" || line == "\n") {
        const int nStatus = self->m_nBlockStatus;
        if (nStatus >= 200) {
            self->m_headers = self->m_block;
            self->m_nStatus = nStatus;
            // Held, not told: curl may answer the challenge itself, and a final answer may follow.
            if (nStatus == 401 || nStatus == 407) {
                self->m_bAuthHeld = true;
                int& nChallenges = nStatus == 401 ? self->m_nServerChallenges : self->m_nProxyChallenges;
                // Example with Digest credentials: the first 401 counts 1 and curl answers it. A
                // second 401 counts 2, so the attempt stops and QueryAuthSchemes then reports no
                // scheme.
                if (++nChallenges > 1) {
                    // Told as the final answer once the transfer has stopped.
                    self->m_bChallengeRefused = true;
                    self->m_bStop = true;
                    self->m_block.clear();
                    return 0;
                }
            } else {
                self->m_bHeadersReady = true;
            }
        }
        self->m_block.clear();
        self->Pump();
    }
    // Returning less than n makes curl abort the transfer.
    return self->m_bStop ? 0 : n;
}

size_t HttpRequestObject::WriteCallback(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* self = static_cast<HttpRequestObject*>(pUser);
    const size_t n = nSize * nCount;
    if (self->m_bStop)
        return 0;
    // Bodies of challenges and other answers that are not read are dropped.
    if (!self->m_bHeadersReady)
        return n;
    // Example: with 8 MiB unread, a further 16 KiB chunk fails the exchange; curl aborts on the
    // short return and Pump reports HTTP_ERROR_NOT_ENOUGH_MEMORY.
    if (self->m_body.size() - self->m_nBodyOffset + qsizetype(n) > kMaxPendingBody) {
        self->m_bBodyOverflow = true;
        return 0;
    }
    self->m_body.append(pData, qsizetype(n));
    // Lets a pending Read be filled right away.
    self->Pump();
    return self->m_bStop ? 0 : n;
}

// Feeds the body: the optional bytes first, then the Write chunks in order. With nothing queued it
// returns 0 (end of body) once the upload has ended; otherwise it pauses curl until Write or
// Receive unpauses it.
size_t HttpRequestObject::ReadCallback(char* pBuffer, size_t nSize, size_t nCount, void* pUser)
{
    auto* self = static_cast<HttpRequestObject*>(pUser);
    const size_t nMax = nSize * nCount;
    if (self->m_bStop)
        return CURL_READFUNC_ABORT;
    // curl asks for the body, so the head of the request has gone out.
    self->m_bHeaderOut = true;
    if (self->m_nOptionalSent < self->m_optional.size()) {
        const size_t n = std::min<size_t>(nMax, size_t(self->m_optional.size() - self->m_nOptionalSent));
        std::memcpy(pBuffer, self->m_optional.constData() + self->m_nOptionalSent, n);
        self->m_nOptionalSent += qsizetype(n);
        return n;
    }
    // Pumps before the queue, so SENDREQUEST_COMPLETE is told before the first WRITE_COMPLETE and
    // a Write or Close made in that notification is seen at once.
    self->Pump();
    if (self->m_bStop)
        return CURL_READFUNC_ABORT;
    if (!self->m_writes.empty()) {
        const QByteArray& chunk = self->m_writes.front();
        const size_t n = std::min<size_t>(nMax, size_t(chunk.size() - self->m_nWriteOffset));
        std::memcpy(pBuffer, chunk.constData() + self->m_nWriteOffset, n);
        self->m_nWriteOffset += qsizetype(n);
        if (self->m_nWriteOffset == chunk.size()) {
            // A chunk that curl takes over several calls is told once, with its full length, when
            // its last byte goes out.
            self->m_nWriteCompleteLength = chunk.size();
            self->m_writes.pop_front();
            self->m_nWriteOffset = 0;
            self->Pump();
        }
        return n;
    }
    if (self->m_bUploadEnded)
        return 0;
    self->m_bUploadPaused = true;
    return CURL_READFUNC_PAUSE;
}

// curl calls this regularly, even while no data moves, so notifications that a Read made ready go
// out, and a stopped request is aborted by returning 1.
int HttpRequestObject::ProgressCallback(void* pUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* self = static_cast<HttpRequestObject*>(pUser);
    if (!self->m_bStop)
        self->Pump();
    return self->m_bStop ? 1 : 0;
}

// Without a body ReadCallback never runs, so this alone sets m_bHeaderOut for such requests.
int HttpRequestObject::DebugCallback(CURL*, curl_infotype type, char*, size_t, void* pUser)
{
    auto* self = static_cast<HttpRequestObject*>(pUser);
    if (type == CURLINFO_HEADER_OUT && !self->m_bStop) {
        self->m_bHeaderOut = true;
        self->Pump();
    }
    return 0;
}

// ---------------------------------------------------------------------------

namespace {

// Null for a null handle and for sessions and connections.
HttpRequestObject* AsRequest(HINTERNET h)
{
    return h && h->kind == HttpHandleObject::Kind::Request ? static_cast<HttpRequestObject*>(h) : nullptr;
}

// Closes the handle held in slot and clears the slot. A request is first cut
// off on the HTTP thread, and the slot cleared there, so a callback running
// meanwhile still finds its handle and nothing runs after.
void DestroyHandle(HINTERNET& slot)
{
    HINTERNET h = slot;
    HttpRequestObject* pRequest = AsRequest(h);
    // Sessions and connections hold no transfer and are deleted on the calling thread.
    if (!pRequest) {
        slot = nullptr;
        delete h;
        return;
    }
    HttpEngine& engine = HttpEngine::Instance();
    if (engine.IsEngineThread()) {
        slot = nullptr;
        pRequest->MarkClosed();
        // Deleted at the engine's next safe point: the caller may be inside
        // this exchange's own callbacks.
        engine.Post([pRequest] {
            HttpEngine::Instance().Remove(pRequest->Easy());
            delete pRequest;
        });
        return;
    }
    // Off the engine thread, closing and removal run there; once Invoke returns, the request is
    // out of the engine and is deleted here.
    engine.Invoke([pRequest, &slot] {
        pRequest->MarkClosed();
        HttpEngine::Instance().Remove(pRequest->Easy());
        slot = nullptr;
    });
    delete pRequest;
}

// Runs fn with the request on the HTTP thread and returns its result.
template <class Fn>
HRESULT OnEngine(HINTERNET h, Fn fn)
{
    // A null handle gives HTTP_ERROR_INVALID_PARAMETER and a session or connection gives
    // HTTP_ERROR_INCORRECT_HANDLE_TYPE; fn does not run in either case.
    HttpRequestObject* pRequest = AsRequest(h);
    if (!pRequest)
        return HRESULT_FROM_WIN32(h ? HTTP_ERROR_INCORRECT_HANDLE_TYPE : HTTP_ERROR_INVALID_PARAMETER);
    HRESULT hr = S_OK;
    HttpEngine::Instance().Invoke([&] { hr = fn(*pRequest); });
    return hr;
}

// After a call made outside the HTTP thread, lets the exchange go on there.
void PumpLater(HINTERNET h)
{
    HttpEngine& engine = HttpEngine::Instance();
    if (engine.IsEngineThread())
        return; // the running notification's pump goes on by itself
    HttpRequestObject* pRequest = AsRequest(h);
    // Posted rather than invoked, so the caller does not wait for the notifications this may
    // cause.
    engine.Post([pRequest] { pRequest->Pump(); });
}

} // namespace

CWinHttpHandle::~CWinHttpHandle()
{
    Close();
}

// S_FALSE when no handle is held; otherwise the handle is destroyed and m_hHandle is left null.
HRESULT CWinHttpHandle::Close()
{
    if (!m_hHandle)
        return S_FALSE;
    DestroyHandle(m_hHandle);
    return S_OK;
}

void CWinHttpHandle::Attach(HINTERNET hHandle)
{
    // Attaching the handle already held must not close it first.
    if (hHandle == m_hHandle)
        return;
    Close();
    m_hHandle = hHandle;
}

HRESULT CWinHttpHandle::SetStatusCallback()
{
    // Notifications go to this object from here on. Before this, Emit tells nothing and a final
    // notification only ends the exchange.
    return OnEngine(m_hHandle, [this](HttpRequestObject& r) {
        r.SetContext(this);
        return S_OK;
    });
}

// A failed result from OnWinHttpStatus is also reported through OnRequestComplete, and Emit then
// ends the exchange.
HRESULT CWinHttpHandle::StatusCallbackThunk(HINTERNET hHandle, CWinHttpHandle* pContext, std::uint32_t dwStatus,
                                            void* pInfo, std::uint32_t dwLength)
{
    if (!pContext)
        return S_FALSE;
    const HRESULT hr = pContext->OnWinHttpStatus(hHandle, dwStatus, pInfo, dwLength);
    if (FAILED(hr))
        pContext->OnRequestComplete(hr, hHandle, dwStatus, pInfo, dwLength);
    return hr;
}

// The default takes every notification without failing it, so the exchange goes on.
HRESULT CWinHttpHandle::OnWinHttpStatus(HINTERNET, std::uint32_t, void*, std::uint32_t)
{
    return S_FALSE;
}

HRESULT CWinHttpHandle::OnRequestComplete(HRESULT, HINTERNET, std::uint32_t, void*, std::uint32_t)
{
    return E_NOTIMPL;
}

// A named proxy needs its name; Attach closes any session held before.
HRESULT CWinHttpSession::Open(const QString& strAgent, EAccess access, const QString& strProxy)
{
    if (access == ACCESS_NAMED_PROXY && strProxy.isEmpty())
        return HRESULT_FROM_WIN32(HTTP_ERROR_INVALID_PARAMETER);
    auto* pSession = new HttpSessionObject;
    pSession->settings.strAgent = strAgent;
    pSession->settings.access = access;
    pSession->settings.strProxy = strProxy;
    Attach(pSession);
    return S_OK;
}

HRESULT CWinHttpConnection::Connect(const CWinHttpSession& session, const QString& strServer, std::uint16_t nPort,
                                    bool bSecure)
{
    // Takes only a session handle; the server must pass IsValidServerName and the port must not be
    // 0.
    HINTERNET hSession = session.GetHandle();
    if (!hSession || hSession->kind != HttpHandleObject::Kind::Session)
        return HRESULT_FROM_WIN32(HTTP_ERROR_INCORRECT_HANDLE_TYPE);
    if (!httpinternal::IsValidServerName(strServer) || nPort == 0)
        return HRESULT_FROM_WIN32(HTTP_ERROR_INVALID_URL);
    EnsureCurlInitialised();
    auto* pConnection = new HttpConnectionObject;
    pConnection->session = static_cast<HttpSessionObject*>(hSession)->settings;
    pConnection->strServer = strServer;
    pConnection->nPort = nPort;
    pConnection->bSecure = bSecure;
    Attach(pConnection);
    return S_OK;
}

HRESULT CWinHttpRequest::Open(const CWinHttpConnection& connection, const QString& strObjectPath,
                              const QString& strVerb)
{
    HINTERNET hConnection = connection.GetHandle();
    if (!hConnection || hConnection->kind != HttpHandleObject::Kind::Connection)
        return HRESULT_FROM_WIN32(HTTP_ERROR_INCORRECT_HANDLE_TYPE);
    if (!httpinternal::IsValidVerb(strVerb))
        return HRESULT_FROM_WIN32(HTTP_ERROR_INVALID_PARAMETER);
    // The old request is closed before the new one is built, so a failed Open leaves no request
    // held.
    Close();
    auto* pRequest = new HttpRequestObject(*static_cast<HttpConnectionObject*>(hConnection),
                                           httpinternal::EncodeObjectPath(strObjectPath), strVerb.toLatin1());
    if (!pRequest->IsValid()) {
        delete pRequest;
        return E_OUTOFMEMORY;
    }
    Attach(pRequest);
    return S_OK;
}

// Runs Send on the engine thread and returns its result; the sending itself and its notifications
// follow through the context.
HRESULT CWinHttpRequest::SendRequest(const QString& strHeaders, const void* pOptional, std::uint32_t dwOptionalLength,
                                     std::uint32_t dwTotalLength)
{
    return OnEngine(m_hHandle, [&](HttpRequestObject& r) {
        return r.Send(strHeaders, pOptional, dwOptionalLength, dwTotalLength);
    });
}

HRESULT CWinHttpRequest::WriteData(const void* pData, std::uint32_t dwLength)
{
    const HRESULT hr = OnEngine(m_hHandle, [&](HttpRequestObject& r) { return r.Write(pData, dwLength); });
    // After a successful call from another thread, Pump runs on the engine thread later to tell
    // what the call made ready.
    if (SUCCEEDED(hr))
        PumpLater(m_hHandle);
    return hr;
}

HRESULT CWinHttpRequest::ReceiveResponse()
{
    const HRESULT hr = OnEngine(m_hHandle, [](HttpRequestObject& r) { return r.Receive(); });
    if (SUCCEEDED(hr))
        PumpLater(m_hHandle);
    return hr;
}

HRESULT CWinHttpRequest::ReadData(void* pBuffer, std::uint32_t dwSize)
{
    const HRESULT hr = OnEngine(m_hHandle, [&](HttpRequestObject& r) { return r.Read(pBuffer, dwSize); });
    if (SUCCEEDED(hr))
        PumpLater(m_hHandle);
    return hr;
}

HRESULT CWinHttpRequest::SetCredentials(std::uint32_t dwTarget, std::uint32_t dwScheme, const QString& strUser,
                                        const QString& strPassword)
{
    return OnEngine(m_hHandle, [&](HttpRequestObject& r) {
        return r.SetCredentials(dwTarget, dwScheme, strUser, strPassword);
    });
}

HRESULT CWinHttpRequest::QueryAuthSchemes(std::uint32_t& dwSupported, std::uint32_t& dwFirst, std::uint32_t& dwTarget)
{
    return OnEngine(m_hHandle,
                    [&](HttpRequestObject& r) { return r.QueryAuthSchemes(dwSupported, dwFirst, dwTarget); });
}

HRESULT CWinHttpRequest::QueryStatusCode(std::uint32_t& dwStatus)
{
    return OnEngine(m_hHandle, [&](HttpRequestObject& r) { return r.QueryStatusCode(dwStatus); });
}

HRESULT CWinHttpRequest::QueryHeader(const QString& strName, QString& strValue)
{
    return OnEngine(m_hHandle, [&](HttpRequestObject& r) { return r.QueryHeader(strName, strValue); });
}

HRESULT CWinHttpRequest::QueryRawHeaders(QByteArray& raw)
{
    return OnEngine(m_hHandle, [&](HttpRequestObject& r) { return r.QueryRawHeaders(raw); });
}

// Only stored: curl gets the limit at the next SendRequest, since Send sets every option anew.
HRESULT CWinHttpRequest::SetMaxReceiveSpeed(std::uint64_t nBytesPerSecond)
{
    return OnEngine(m_hHandle, [&](HttpRequestObject& r) {
        r.SetMaxReceiveSpeed(nBytesPerSecond);
        return S_OK;
    });
}

// Takes effect at the next SendRequest, which starts the clock.
HRESULT CWinHttpRequest::SetDeadline(std::uint32_t nMilliseconds)
{
    return OnEngine(m_hHandle, [&](HttpRequestObject& r) {
        r.SetDeadline(nMilliseconds);
        return S_OK;
    });
}
