#pragma once
#include "platform/HResult.h"

#include <QString>
#include <cstdint>

// Handles of asynchronous HTTP transfers. A session holds the user agent and
// the proxy choice, a connection the server and port, a request one exchange
// that runs on the shared HTTP thread (platform/HttpEngine.h) and reports to
// the object that installed the status callback, on that thread.

struct HttpHandleObject;
using HINTERNET = HttpHandleObject*;

// Status notifications handed to CWinHttpHandle::OnWinHttpStatus.
constexpr std::uint32_t HTTP_CALLBACK_STATUS_REQUEST_SENT = 0x00000020;
constexpr std::uint32_t HTTP_CALLBACK_STATUS_HEADERS_AVAILABLE = 0x00020000;
constexpr std::uint32_t HTTP_CALLBACK_STATUS_READ_COMPLETE = 0x00080000;
constexpr std::uint32_t HTTP_CALLBACK_STATUS_WRITE_COMPLETE = 0x00100000;
constexpr std::uint32_t HTTP_CALLBACK_STATUS_REQUEST_ERROR = 0x00200000;
constexpr std::uint32_t HTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE = 0x00400000;

// Information of HTTP_CALLBACK_STATUS_REQUEST_ERROR.
struct SHttpAsyncResult
{
    std::uintptr_t dwResult = 0; // which call failed; 0: the exchange itself
    std::uint32_t dwError = 0;   // an HTTP_ERROR_ number
};

// Error numbers of HTTP exchanges; HRESULT_FROM_WIN32 makes their failure codes.
constexpr std::uint32_t HTTP_ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr std::uint32_t HTTP_ERROR_INVALID_PARAMETER = 87;
constexpr std::uint32_t HTTP_ERROR_TIMEOUT = 12002;
constexpr std::uint32_t HTTP_ERROR_INTERNAL_ERROR = 12004;
constexpr std::uint32_t HTTP_ERROR_INVALID_URL = 12005;
constexpr std::uint32_t HTTP_ERROR_NAME_NOT_RESOLVED = 12007;
constexpr std::uint32_t HTTP_ERROR_LOGIN_FAILURE = 12015;
constexpr std::uint32_t HTTP_ERROR_OPERATION_CANCELLED = 12017;
constexpr std::uint32_t HTTP_ERROR_INCORRECT_HANDLE_TYPE = 12018;
constexpr std::uint32_t HTTP_ERROR_INCORRECT_HANDLE_STATE = 12019;
constexpr std::uint32_t HTTP_ERROR_CANNOT_CONNECT = 12029;
constexpr std::uint32_t HTTP_ERROR_CONNECTION_ERROR = 12030;
constexpr std::uint32_t HTTP_ERROR_RESEND_REQUEST = 12032;
constexpr std::uint32_t HTTP_ERROR_HEADER_NOT_FOUND = 12150;
constexpr std::uint32_t HTTP_ERROR_INVALID_SERVER_RESPONSE = 12152;
constexpr std::uint32_t HTTP_ERROR_INVALID_HEADER = 12153;
constexpr std::uint32_t HTTP_ERROR_SECURE_FAILURE = 12175;

// Milliseconds the fetch of a small document may take in all (the
// DocumentDeadline setting); files moved up or down have no such limit.
std::uint32_t GetDocumentDeadline();

// The error number of a libcurl result code.
std::uint32_t HttpErrorFromCurl(int curlCode);
// A sentence that tells the user what an HTTP_ERROR_ number means.
QString HttpErrorMessage(std::uint32_t nError);

// Authentication targets and schemes.
constexpr std::uint32_t HTTP_AUTH_TARGET_SERVER = 0;
constexpr std::uint32_t HTTP_AUTH_TARGET_PROXY = 1;
constexpr std::uint32_t HTTP_AUTH_SCHEME_BASIC = 1;
constexpr std::uint32_t HTTP_AUTH_SCHEME_NTLM = 2;
constexpr std::uint32_t HTTP_AUTH_SCHEME_PASSPORT = 4;
constexpr std::uint32_t HTTP_AUTH_SCHEME_DIGEST = 8;
constexpr std::uint32_t HTTP_AUTH_SCHEME_NEGOTIATE = 16;

// Owns one handle. Closing a request cancels it synchronously: once Close()
// returns no callback of that request runs any more. Closed from inside one of
// its own callbacks, the request instead ends right after that callback with
// OnRequestComplete (the cancellation code), unless that callback ended it.
// A derived class whose callbacks use its own members must Close() in its own
// destructor, before those members go. A completion that ran just before
// Close may still have its posted message on the way.
class CWinHttpHandle
{
public:
    CWinHttpHandle() = default;
    virtual ~CWinHttpHandle();
    CWinHttpHandle(const CWinHttpHandle&) = delete;
    CWinHttpHandle& operator=(const CWinHttpHandle&) = delete;

    HINTERNET GetHandle() const { return m_hHandle; }
    // S_OK, or S_FALSE when no handle was held.
    plat::HRESULT Close();
    // Takes ownership of the handle; a handle held before is closed.
    void Attach(HINTERNET hHandle);
    // Makes this object the receiver of the request's status notifications.
    plat::HRESULT SetStatusCallback();

    // Hands one notification to the context; when that fails, completes the
    // transfer with the failure. Returns what OnWinHttpStatus returned.
    static plat::HRESULT StatusCallbackThunk(HINTERNET hHandle, CWinHttpHandle* pContext, std::uint32_t dwStatus,
                                             void* pInfo, std::uint32_t dwLength);

    virtual plat::HRESULT OnWinHttpStatus(HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                          std::uint32_t dwLength);
    virtual plat::HRESULT OnRequestComplete(plat::HRESULT hr, HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                            std::uint32_t dwLength);

protected:
    HINTERNET m_hHandle = nullptr;
};

class CWinHttpSession : public CWinHttpHandle
{
public:
    enum EAccess { ACCESS_DEFAULT_PROXY, ACCESS_NO_PROXY, ACCESS_NAMED_PROXY };
    // The default proxy is the system's (the http_proxy environment); a named
    // proxy is "host:port". A handle held before is closed.
    plat::HRESULT Open(const QString& strAgent, EAccess access = ACCESS_DEFAULT_PROXY,
                       const QString& strProxy = QString());
};

class CWinHttpConnection : public CWinHttpHandle
{
public:
    // Names the server; nothing travels yet. A handle held before is closed.
    plat::HRESULT Connect(const CWinHttpSession& session, const QString& strServer, std::uint16_t nPort = 80,
                          bool bSecure = false);
};

class CWinHttpRequest : public CWinHttpHandle
{
public:
    // Opens an exchange for the object path ("/" is put in front when missing;
    // characters a request line cannot carry are percent-encoded). A handle
    // held before is closed.
    plat::HRESULT Open(const CWinHttpConnection& connection, const QString& strObjectPath,
                       const QString& strVerb = QStringLiteral("GET"));
    // Starts (or, after an authentication challenge, repeats) the exchange.
    // Headers are "Name: value" lines; dwTotalLength bytes of body follow,
    // the optional data first, then what WriteData supplies.
    plat::HRESULT SendRequest(const QString& strHeaders, const void* pOptional, std::uint32_t dwOptionalLength,
                              std::uint32_t dwTotalLength);
    plat::HRESULT WriteData(const void* pData, std::uint32_t dwLength);
    plat::HRESULT ReceiveResponse();
    // Asks for the next piece of the body; HTTP_CALLBACK_STATUS_READ_COMPLETE
    // hands it over, with 0 bytes once the body has ended.
    plat::HRESULT ReadData(void* pBuffer, std::uint32_t dwSize);
    plat::HRESULT SetCredentials(std::uint32_t dwTarget, std::uint32_t dwScheme, const QString& strUser,
                                 const QString& strPassword);
    // Schemes offered by the last 401 or 407 answer.
    plat::HRESULT QueryAuthSchemes(std::uint32_t& dwSupported, std::uint32_t& dwFirst, std::uint32_t& dwTarget);
    plat::HRESULT QueryStatusCode(std::uint32_t& dwStatus);
    // The value of the first header of that name in the answer; failure
    // HTTP_ERROR_HEADER_NOT_FOUND when there is none.
    plat::HRESULT QueryHeader(const QString& strName, QString& strValue);
    // The answer's status line and headers, CR LF terminated, blank line last.
    plat::HRESULT QueryRawHeaders(QByteArray& raw);
    // Average receive limit in bytes per second (0: none), from the next send on.
    plat::HRESULT SetMaxReceiveSpeed(std::uint64_t nBytesPerSecond);
    // The longest the exchange may take, counted from the next send; resends
    // after a challenge share what is left of it. An exchange past it ends
    // with HTTP_ERROR_TIMEOUT. 0: no limit but the stall rule.
    plat::HRESULT SetDeadline(std::uint32_t nMilliseconds);
};
