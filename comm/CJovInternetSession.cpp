/*
 * Performs the blocking GET of OpenURL through libcurl. The address is checked, and an easy handle
 * is set up with the session options, redirect rules and time limits. OnBody gathers the body into
 * a buffer capped at the caller's size. PerformAbortable runs the transfer while asking the abort
 * question. The outcome is mapped onto SUrlFile as cancellation, truncation or a curl error.
 */
#include "comm/CJovInternetSession.h"

#include "comm/WinHttpInternal.h"
#include "platform/HttpEngine.h"

#include <QUrl>
#include <curl/curl.h>

namespace {

constexpr long kConnectTimeoutMs = 30000;
constexpr long kMaxRedirects = 5;

struct SRead
{
    QByteArray body;
    qsizetype nMax = 0;
    bool bTruncated = false;
};

// Returning fewer bytes than offered makes curl end the transfer with a write error. For example,
// with a cap of 10 and 8 bytes held, a 5-byte chunk keeps 2 bytes and stops the read.
size_t OnBody(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* r = static_cast<SRead*>(pUser);
    const size_t n = nSize * nCount;
    const qsizetype nRoom = r->nMax - r->body.size();
    if (qsizetype(n) > nRoom) {
        r->body.append(pData, nRoom);
        r->bTruncated = true;
        return 0; // enough: the rest is not read
    }
    r->body.append(pData, qsizetype(n));
    return n;
}

} // namespace

CJovInternetSession::CJovInternetSession(const QString& strAgent, std::uint32_t dwContext)
    : m_strAgent(strAgent)
    , m_dwContext(dwContext)
{
}

CJovInternetSession::SUrlFile CJovInternetSession::OpenURL(const QString& strUrl, qsizetype nMaxBody,
                                                           const std::function<bool()>& isAborted) const
{
    SUrlFile file;
    const QUrl url(strUrl, QUrl::StrictMode);
    const QString strScheme = url.scheme().toLower();
    // Only absolute http or https addresses with a host pass; any other address returns with
    // bOpened false and nothing sent.
    if (!url.isValid() || url.host().isEmpty() || (strScheme != u"http" && strScheme != u"https"))
        return file;
    file.bOpened = true;

    plat::EnsureCurlInitialised();
    CURL* pEasy = curl_easy_init();
    if (!pEasy) {
        file.dwError = HTTP_ERROR_NOT_ENOUGH_MEMORY;
        return file;
    }
    SHttpSessionSettings session;
    session.strAgent = m_strAgent;
    httpinternal::ApplySessionOptions(pEasy, session);
    const QByteArray encoded = url.toEncoded();
    curl_easy_setopt(pEasy, CURLOPT_URL, encoded.constData());
    curl_easy_setopt(pEasy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(pEasy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(pEasy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Redirects are followed for at most five hops and may not switch to any protocol other than
    // http or https.
    curl_easy_setopt(pEasy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(pEasy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    // Together with the next option, this ends a transfer that stays below 1 byte per second for
    // s_nStallSeconds seconds.
    curl_easy_setopt(pEasy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(pEasy, CURLOPT_LOW_SPEED_TIME, s_nStallSeconds.load());
    curl_easy_setopt(pEasy, CURLOPT_TIMEOUT_MS, long(GetDocumentDeadline()));
    SRead read;
    // A negative cap becomes 0, so any non-empty body is truncated.
    read.nMax = std::max<qsizetype>(0, nMaxBody);
    curl_easy_setopt(pEasy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(pEasy, CURLOPT_WRITEDATA, &read);

    bool bAborted = false;
    const int nCode = httpinternal::PerformAbortable(pEasy, isAborted, bAborted);
    long nStatus = 0;
    curl_easy_getinfo(pEasy, CURLINFO_RESPONSE_CODE, &nStatus);
    curl_easy_cleanup(pEasy);

    file.nStatusCode = int(nStatus);
    file.body = std::move(read.body);
    file.bTruncated = read.bTruncated;
    if (bAborted)
        file.dwError = HTTP_ERROR_OPERATION_CANCELLED;
    else if (nCode != CURLE_OK && !read.bTruncated)
        file.dwError = HttpErrorFromCurl(nCode);
    return file;
}
