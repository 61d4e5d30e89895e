/*
 * Runs one blocking HTTP exchange with libcurl's easy interface, using the settings of a session
 * handle. ExecuteHttpRequest checks the session, time-outs, server and verb, then sets up an easy
 * handle whose three callbacks all write into one SExchange on its stack. OnHeader keeps the
 * header block of the last final answer, OnBody collects the body up to kMaxHttpResponseBody, and
 * OnDebug records whether the request head and all body bytes went out. After the transfer, that
 * shared state decides the outcome: with no final status or after an abort the call fails, with
 * wording chosen by whether the request was fully sent. Otherwise status, headers and body are
 * copied out, and a transfer error is reported without failing the call.
 */
#include "comm/ExecuteHttpRequest.h"

#include "comm/WinHttpInternal.h"
#include "platform/Cp1252.h"
#include "platform/Format.h"

#include <QList>

#include <curl/curl.h>

#include <climits>

namespace {

// State shared by the three callbacks through their user pointer; it must outlive the perform
// call, so it sits on ExecuteHttpRequest's stack.
struct SExchange
{
    // Set before the transfer so RequestSent can tell a fully sent request: with a 10-byte body it
    // needs the header seen and 10 data bytes counted, and with no body the header alone is
    // enough.
    qint64 nBodySize = 0;
    bool bHeadOut = false;
    qint64 nDataOut = 0;
    QByteArray block;   // header lines of the answer being received
    // Status of the block still arriving; interim 1xx blocks such as 100 are gathered here but
    // never promoted to headers.
    int nBlockStatus = 0;
    QByteArray headers; // the final answer's header block
    int nStatus = 0;
    QByteArray body;
    bool bBodyOverflow = false;

    bool RequestSent() const { return bHeadOut && nDataOut >= nBodySize; }
};

// curl calls this once per header line, including the status line and the blank line that ends a
// block. A status line starts a fresh block, and the blank line promotes the block only when its
// status is at least 200, so a later final block replaces an earlier one. Returning n tells curl
// the whole line was taken.
size_t OnHeader(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* x = static_cast<SExchange*>(pUser);
    const size_t n = nSize * nCount;
    const QByteArray line(pData, qsizetype(n));
    if (line.startsWith("HTTP/")) {
        x->block.clear();
        const QList<QByteArray> parts = line.simplified().split(' ');
        // "HTTP/1.1 200 OK\r\n" simplifies to "HTTP/1.1 200 OK", and the second word gives 200; a
        // status line with no second word gives 0, so its block is never promoted.
        x->nBlockStatus = parts.size() > 1 ? parts.at(1).toInt() : 0;
    }
    x->block.append(line);
    if ((line == "\r\n" || line == "\n") && x->nBlockStatus >= 200) {
        x->headers = x->block;
        x->nStatus = x->nBlockStatus;
    }
    return n;
}

// Appends each chunk until the total would pass the limit; then it fills exactly to the limit,
// sets the overflow flag and returns 0, which curl treats as a write error that ends the transfer.
// With 100 bytes of room and a 300-byte chunk, 100 bytes are kept.
size_t OnBody(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* x = static_cast<SExchange*>(pUser);
    const size_t n = nSize * nCount;
    if (x->body.size() + qsizetype(n) > kMaxHttpResponseBody) {
        x->body.append(pData, kMaxHttpResponseBody - x->body.size());
        x->bBodyOverflow = true;
        return 0;
    }
    x->body.append(pData, qsizetype(n));
    return n;
}

// curl calls this only when CURLOPT_VERBOSE is on; it sees the outgoing header and counts outgoing
// body bytes, and must return 0.
int OnDebug(CURL*, curl_infotype type, char*, size_t n, void* pUser)
{
    auto* x = static_cast<SExchange*>(pUser);
    if (type == CURLINFO_HEADER_OUT)
        x->bHeadOut = true;
    else if (type == CURLINFO_DATA_OUT)
        x->nDataOut += qint64(n);
    return 0;
}

QString ErrorText(const char16_t* format, std::uint32_t nError)
{
    return plat::Format(format, nError);
}

} // namespace

bool ExecuteHttpRequest(const SHttpRequest& request, SHttpResponse& response)
{
    // Cleared first so that no field of an earlier call survives into a failure result.
    response = SHttpResponse();

    // 1. Session.
    HINTERNET hSession = request.hSession;
    // The kind check must come before the static_cast below, which is only valid for a session
    // object.
    if (!hSession || hSession->kind != HttpHandleObject::Kind::Session) {
        response.strError = QStringLiteral("HTTP session is invalid");
        return false;
    }
    const SHttpSessionSettings& session = static_cast<HttpSessionObject*>(hSession)->settings;

    // 2. Time-outs: 0 waits without limit; a negative time-out is refused.
    if (request.nTimeout < 0 || request.nTimeout > INT_MAX / 1000 || request.nDeadlineMs < 0) {
        // The upper bound keeps the time-out, once multiplied by 1000 for milliseconds, within int
        // range.
        response.strError = ErrorText(u"Unable to set HTTP timeouts; error = %u", HTTP_ERROR_INVALID_PARAMETER);
        return false;
    }

    // 3. Server.
    if (!httpinternal::IsValidServerName(request.strServer)) {
        response.strError = plat::Format(u"Invalid target server specified \"%s\"; error = %u", request.strServer,
                                         HTTP_ERROR_INVALID_URL);
        return false;
    }

    // 4. Request.
    CURL* pEasy = httpinternal::IsValidVerb(request.strVerb) ? curl_easy_init() : nullptr;
    // A null handle means either an invalid verb (curl_easy_init is then never called) or a failed
    // init; rechecking the verb picks the error code.
    if (!pEasy) {
        response.strError = ErrorText(u"Unable to open connection to server; error = %u",
                                      httpinternal::IsValidVerb(request.strVerb) ? HTTP_ERROR_NOT_ENOUGH_MEMORY
                                                                                 : HTTP_ERROR_INVALID_PARAMETER);
        return false;
    }
    curl_slist* pHeaders = nullptr;
    auto cleanUp = [&] {
        curl_easy_cleanup(pEasy);
        curl_slist_free_all(pHeaders);
    };

    SExchange x;
    // Port 0 means 80.
    const QByteArray url = httpinternal::BaseUrl(request.strServer, request.nPort ? request.nPort : 80, false) +
                           httpinternal::EncodeObjectPath(request.strObjectPath);
    const QByteArray verb = request.strVerb.toLatin1();
    httpinternal::ApplySessionOptions(pEasy, session);
    curl_easy_setopt(pEasy, CURLOPT_URL, url.constData());
    // With nTimeout 30, connecting may take 30000 ms, and curl aborts the transfer if fewer than 1
    // byte per second move over 30 seconds.
    if (request.nTimeout > 0) {
        curl_easy_setopt(pEasy, CURLOPT_CONNECTTIMEOUT_MS, long(request.nTimeout) * 1000);
        curl_easy_setopt(pEasy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(pEasy, CURLOPT_LOW_SPEED_TIME, long(request.nTimeout));
    }
    if (request.nDeadlineMs > 0)
        curl_easy_setopt(pEasy, CURLOPT_TIMEOUT_MS, long(request.nDeadlineMs));
    curl_easy_setopt(pEasy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(pEasy, CURLOPT_HEADERDATA, &x);
    curl_easy_setopt(pEasy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(pEasy, CURLOPT_WRITEDATA, &x);
    // Verbose output is required for curl to call the debug function that feeds RequestSent.
    curl_easy_setopt(pEasy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(pEasy, CURLOPT_DEBUGFUNCTION, &OnDebug);
    curl_easy_setopt(pEasy, CURLOPT_DEBUGDATA, &x);

    // 5. Basic credentials for the server, given with the first request.
    const QByteArray user = plat::ToCp1252(request.strUserName);
    const QByteArray password = plat::ToCp1252(request.strPassword);
    // The password is sent only with a user name; an empty password is then still passed.
    if (!user.isEmpty()) {
        curl_easy_setopt(pEasy, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(pEasy, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(pEasy, CURLOPT_PASSWORD, password.constData());
    }

    // 6. The body as 8-bit text; none when it is empty.
    const QByteArray body = plat::ToCp1252(request.strBody);
    // Recorded for RequestSent before the headers and body are set up.
    x.nBodySize = body.size();
    // A header name with no value makes curl drop its own Expect and Accept headers.
    pHeaders = curl_slist_append(pHeaders, "Expect:");
    pHeaders = curl_slist_append(pHeaders, "Accept:");
    if (!body.isEmpty()) {
        // Drops the form content type that curl adds along with POSTFIELDS.
        pHeaders = curl_slist_append(pHeaders, "Content-Type:");
        curl_easy_setopt(pEasy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        curl_easy_setopt(pEasy, CURLOPT_POSTFIELDS, body.constData());
        // POSTFIELDS makes the request a POST; any other verb only renames the method and keeps
        // the body.
        if (verb != "POST")
            curl_easy_setopt(pEasy, CURLOPT_CUSTOMREQUEST, verb.constData());
    } else if (verb == "GET") {
        curl_easy_setopt(pEasy, CURLOPT_HTTPGET, 1L);
    } else if (verb == "HEAD") {
        curl_easy_setopt(pEasy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(pEasy, CURLOPT_CUSTOMREQUEST, verb.constData());
    }
    curl_easy_setopt(pEasy, CURLOPT_HTTPHEADER, pHeaders);

    // 7. Send and receive, watching the abort question.
    bool bAborted = false;
    // bAborted reports whether isAborted stopped the transfer; nCode is the curl result.
    const int nCode = httpinternal::PerformAbortable(pEasy, request.isAborted, bAborted);

    // A stopped controller gets no answer, whatever had arrived.
    if (!x.nStatus || bAborted) {
        // An abort wins; otherwise a curl failure maps through HttpErrorFromCurl, and a clean
        // transfer without a final status counts as an invalid server response.
        const std::uint32_t nError = bAborted ? HTTP_ERROR_OPERATION_CANCELLED
                                     : nCode != CURLE_OK ? HttpErrorFromCurl(nCode)
                                                         : HTTP_ERROR_INVALID_SERVER_RESPONSE;
        response.strError = ErrorText(x.RequestSent() ? u"Received error response from server; error = %u"
                                                      : u"Failed to send request; error = %u",
                                      nError);
        cleanUp();
        return false;
    }

    // 8, 9. Status and raw headers.
    response.nStatusCode = x.nStatus;
    // For example "Status code is 200\n" followed by the raw header lines decoded from code page
    // 1252.
    response.strStatus = plat::Format(u"Status code is %d\n", x.nStatus) + plat::FromCp1252(x.headers);

    // 10. The body as it came; a failure while reading it is told, not fatal.
    response.strBody = x.body;
    // The body read so far is kept and the call still succeeds; a body cut at the limit is
    // reported as not enough memory.
    if (nCode != CURLE_OK) {
        const std::uint32_t nError = x.bBodyOverflow ? HTTP_ERROR_NOT_ENOUGH_MEMORY : HttpErrorFromCurl(nCode);
        response.strError = ErrorText(u"Error reading data; error = %u", nError);
    }

    // 11.
    cleanUp();
    return true;
}
