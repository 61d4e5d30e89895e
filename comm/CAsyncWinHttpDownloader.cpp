/*
 * Runs one asynchronous HTTP request that downloads to a file or to memory and can upload from a
 * file or a memory block, driven by the HTTP engine's status callbacks. Initialize opens the
 * request, registers the callback and opens the files; SendRequest then applies preemptive
 * credentials, headers, the speed limit and the deadline, and sends. Send and write completions
 * push upload chunks until none are left, then receive the response. Headers answer 401/407
 * challenges by resending, check the status and resume range, and start a chain of reads that ends
 * on a zero-length read. m_lock guards everything shared between the caller's thread and the
 * callback thread.
 */
#include "comm/CAsyncWinHttpDownloader.h"

#include "platform/HttpEngine.h"

#include <QFile>
#include <QRegularExpression>

#include <chrono>

using namespace plat;

namespace {

// Win32 error numbers, turned into results with HRESULT_FROM_WIN32.
constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorWriteFault = 29;
constexpr std::uint32_t kErrorReadFault = 30;

// Milliseconds on the steady clock, unaffected by wall-clock changes; only differences between
// readings are meaningful.
std::uint64_t NowTicks()
{
    using namespace std::chrono;
    return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Tells a missing file apart from one that exists but would not open, which is reported as access
// denied.
HRESULT OpenFailure(const QFile& file)
{
    return HRESULT_FROM_WIN32(file.exists() ? kErrorAccessDenied : kErrorFileNotFound);
}

} // namespace

CAsyncWinHttpDownloader::CAsyncWinHttpDownloader() = default;

CAsyncWinHttpDownloader::~CAsyncWinHttpDownloader()
{
    Close();
    ReleaseResources();
}

// Order matters: open the request, register the callback, drop anything left from an earlier use,
// then allocate and open. The file names and m_nResumeOffset must be set beforehand. A failed open
// leaves that file pointer null.
HRESULT CAsyncWinHttpDownloader::Initialize(const CWinHttpConnection& connection, const QString& strObjectPath,
                                            const QString& strVerb)
{
    HRESULT hr = CWinHttpRequest::Open(connection, strObjectPath, strVerb);
    if (FAILED(hr))
        return hr;
    hr = SetStatusCallback();
    if (FAILED(hr))
        return hr;
    DropResources();

    std::lock_guard lock(m_lock);
    // Reads always go into this buffer; the read handlers take an empty one as a cancelled
    // request.
    m_readBuffer.assign(kBufferSize, 0);
    if (!m_strFileToDownloadTo.isEmpty()) {
        m_pDownloadFile = std::make_unique<QFile>(m_strFileToDownloadTo);
        // ReadWrite does not truncate, so a partial file stays available for resuming.
        if (!m_pDownloadFile->open(QIODevice::ReadWrite)) {
            hr = OpenFailure(*m_pDownloadFile);
            m_pDownloadFile.reset();
            return hr;
        }
        // The file is cut back to the resume offset and writing continues there. For example, a
        // 1,500-byte file with offset 1,000 is cut to 1,000 bytes; offset 0 empties it.
        if (!m_pDownloadFile->seek(qint64(m_nResumeOffset)) || !m_pDownloadFile->resize(qint64(m_nResumeOffset))) {
            m_pDownloadFile.reset();
            return HRESULT_FROM_WIN32(kErrorWriteFault);
        }
    }
    if (!m_strFileToUpload.isEmpty()) {
        m_uploadBuffer.assign(kBufferSize, 0);
        m_pUploadFile = std::make_unique<QFile>(m_strFileToUpload);
        if (!m_pUploadFile->open(QIODevice::ReadOnly)) {
            hr = OpenFailure(*m_pUploadFile);
            m_pUploadFile.reset();
            return hr;
        }
        // The size feeds both the Content-Length header and GetUploadLength.
        m_nUploadFileSize = std::uint64_t(m_pUploadFile->size());
    }
    return S_OK;
}

HRESULT CAsyncWinHttpDownloader::SendRequest()
{
    QString strHeaders;
    {
        std::lock_guard lock(m_lock);
        // Each send starts with no optional body and no remembered proxy scheme.
        m_lpOptional = nullptr;
        m_dwOptionalLength = 0;
        m_dwProxyPreferredScheme = 0;
    }
    HRESULT hr = S_OK;
    // The preauthentication flags send credentials before any challenge arrives; a failure stops
    // the send.
    if (m_bProxyPreauthentication) {
        hr = ApplyCredentials(m_dwProxyAuthScheme, 0, HTTP_AUTH_TARGET_PROXY);
        if (FAILED(hr))
            return hr;
    }
    if (m_bServerPreauthentication) {
        hr = ApplyCredentials(m_dwServerAuthScheme, 0, HTTP_AUTH_TARGET_SERVER);
        if (FAILED(hr))
            return hr;
    }
    strHeaders = BuildRequestHeaders();
    {
        std::lock_guard lock(m_lock);
        // Reset under the lock before sending, so the getters never show the previous request's
        // figures.
        m_nBytesReceived = 0;
        m_dwLastStatusCode = 0;
        m_nContentLength = -1;
        m_nStartTicks = NowTicks();
    }
    // Bytes per millisecond to bytes per second, never rounded down to "none".
    const std::uint64_t nRate = m_dbBandwidthLimit > 0 ? std::max<std::uint64_t>(1, std::uint64_t(m_dbBandwidthLimit * 1000.0)) : 0;
    // For example, a limit of 2.5 becomes 2,500, 0.0004 becomes 1, and a limit of 0 or less
    // becomes 0.
    hr = SetMaxReceiveSpeed(nRate);
    if (FAILED(hr))
        return hr;
    bool bMovesFile = false;
    {
        std::lock_guard lock(m_lock);
        bMovesFile = m_pUploadFile || m_pDownloadFile;
    }
    // Transfers that move a file pass 0; requests held only in memory get GetDocumentDeadline().
    hr = SetDeadline(bMovesFile ? 0 : GetDocumentDeadline());
    if (FAILED(hr))
        return hr;
    // No body goes with the send itself; upload data follows chunk by chunk from OnSendComplete.
    return CWinHttpRequest::SendRequest(strHeaders, nullptr, 0, GetUploadLength());
}

void CAsyncWinHttpDownloader::ReleaseResources()
{
    // Outside the HTTP thread the transfer is cancelled first, so no callback
    // runs on what is released here.
    if (!HttpEngine::Instance().IsEngineThread())
        Close();
    DropResources();
}

// Swapping with an empty vector releases the buffers' memory, which clear would keep. The emptied
// read buffer makes later read callbacks return cancelled.
void CAsyncWinHttpDownloader::DropResources()
{
    std::lock_guard lock(m_lock);
    m_pDownloadFile.reset();
    m_pUploadFile.reset();
    std::vector<std::uint8_t>().swap(m_readBuffer);
    std::vector<std::uint8_t>().swap(m_uploadBuffer);
    m_nUploadFileSize = 0;
    m_nBytesSent = 0;
    m_bUploadMemorySent = false;
    m_lpOptional = nullptr;
    m_dwOptionalLength = 0;
    m_response = QByteArray();
}

// The file is closed before removal. Returns S_FALSE when there is no file, and access denied if
// it cannot be removed.
HRESULT CAsyncWinHttpDownloader::DeleteDownloadFile()
{
    std::lock_guard lock(m_lock);
    m_pDownloadFile.reset();
    if (m_strFileToDownloadTo.isEmpty() || !QFile::exists(m_strFileToDownloadTo))
        return S_FALSE;
    return QFile::remove(m_strFileToDownloadTo) ? S_OK : HRESULT_FROM_WIN32(kErrorAccessDenied);
}

// A missing header leaves nLength at -1 and still succeeds. A non-numeric or negative value is an
// invalid header: "1234" gives 1234, "-5" is rejected.
HRESULT CAsyncWinHttpDownloader::QueryContentLength(std::int64_t& nLength)
{
    nLength = -1;
    QString strValue;
    const HRESULT hr = QueryHeader(QStringLiteral("Content-Length"), strValue);
    if (hr == HRESULT_FROM_WIN32(HTTP_ERROR_HEADER_NOT_FOUND))
        return S_OK;
    if (FAILED(hr))
        return hr;
    bool bOk = false;
    const qlonglong n = strValue.toLongLong(&bOk);
    if (!bOk || n < 0)
        return HRESULT_FROM_WIN32(HTTP_ERROR_INVALID_HEADER);
    nLength = n;
    return S_OK;
}

// Milliseconds since the last SendRequest.
std::uint64_t CAsyncWinHttpDownloader::GetElapsedMilliseconds() const
{
    std::lock_guard lock(m_lock);
    return NowTicks() - m_nStartTicks;
}

QByteArray CAsyncWinHttpDownloader::GetMemoryResponse() const
{
    std::lock_guard lock(m_lock);
    return m_response;
}

std::uint32_t CAsyncWinHttpDownloader::GetLastStatusCode() const
{
    std::lock_guard lock(m_lock);
    return m_dwLastStatusCode;
}

std::int64_t CAsyncWinHttpDownloader::GetContentLength() const
{
    std::lock_guard lock(m_lock);
    return m_nContentLength;
}

std::uint64_t CAsyncWinHttpDownloader::GetBytesReceived() const
{
    std::lock_guard lock(m_lock);
    return m_nBytesReceived;
}

// Write and send completions share one handler; any other status is ignored with S_FALSE.
HRESULT CAsyncWinHttpDownloader::OnWinHttpStatus(HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                                 std::uint32_t dwLength)
{
    switch (dwStatus) {
    case HTTP_CALLBACK_STATUS_HEADERS_AVAILABLE: return OnHeadersAvailable(hHandle, dwStatus, pInfo, dwLength);
    case HTTP_CALLBACK_STATUS_READ_COMPLETE: return OnReadComplete(hHandle, dwStatus, pInfo, dwLength);
    case HTTP_CALLBACK_STATUS_WRITE_COMPLETE:
    case HTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE: return OnSendComplete(hHandle, dwStatus, pInfo, dwLength);
    case HTTP_CALLBACK_STATUS_REQUEST_ERROR:
        return OnRequestError(hHandle, dwStatus, static_cast<SHttpAsyncResult*>(pInfo), dwLength);
    default: return S_FALSE;
    }
}

// A failed fresh download (offset 0) deletes the partial file; a resumed one keeps it for another
// try.
HRESULT CAsyncWinHttpDownloader::OnRequestComplete(HRESULT hr, HINTERNET, std::uint32_t, void*, std::uint32_t)
{
    std::lock_guard lock(m_lock);
    ReleaseResources();
    if (hr != S_OK && m_nResumeOffset == 0)
        DeleteDownloadFile();
    return S_OK;
}

// Rebuilt for every resend so the headers always match the current state. For example, offset
// 1,000 adds "Range: bytes=1000-", and an upload file adds its length.
QString CAsyncWinHttpDownloader::BuildRequestHeaders()
{
    std::lock_guard lock(m_lock);
    QString strHeaders;
    if (m_nResumeOffset)
        strHeaders += QStringLiteral("Range: bytes=%1-\r\n").arg(m_nResumeOffset);
    if (m_pUploadFile)
        strHeaders += QStringLiteral("Content-Length: %1\r\n").arg(m_nUploadFileSize);
    return strHeaders;
}

// The length is 32-bit, so an upload file of 4 GiB or more reports 0. A memory upload reports its
// block's length, and no upload reports 0.
std::uint32_t CAsyncWinHttpDownloader::GetUploadLength()
{
    std::lock_guard lock(m_lock);
    if (m_pUploadFile)
        return m_nUploadFileSize < 0x100000000ull ? std::uint32_t(m_nUploadFileSize) : 0;
    return m_pbyUploadMemory ? m_dwUploadMemoryLength : 0;
}

HRESULT CAsyncWinHttpDownloader::ApplyCredentials(std::uint32_t dwScheme, std::uint32_t, std::uint32_t dwTarget)
{
    // A scheme not spoken here sends nothing up front; a challenge picks one.
    if (dwScheme != HTTP_AUTH_SCHEME_BASIC && dwScheme != HTTP_AUTH_SCHEME_DIGEST)
        return dwTarget == HTTP_AUTH_TARGET_SERVER || dwTarget == HTTP_AUTH_TARGET_PROXY ? S_FALSE : E_UNEXPECTED;
    // An empty user name sets nothing and returns S_FALSE; a target other than server or proxy is
    // E_UNEXPECTED.
    if (dwTarget == HTTP_AUTH_TARGET_SERVER) {
        if (m_strServerUsername.isEmpty())
            return S_FALSE;
        return SetCredentials(HTTP_AUTH_TARGET_SERVER, dwScheme, m_strServerUsername, m_strServerPassword);
    }
    if (dwTarget == HTTP_AUTH_TARGET_PROXY) {
        if (m_strProxyUsername.isEmpty())
            return S_FALSE;
        return SetCredentials(HTTP_AUTH_TARGET_PROXY, dwScheme, m_strProxyUsername, m_strProxyPassword);
    }
    return E_UNEXPECTED;
}

std::uint32_t CAsyncWinHttpDownloader::ChooseAuthScheme(std::uint32_t dwSupportedSchemes, std::uint32_t, std::uint32_t)
{
    // The devices and services of this program speak Basic, at most Digest.
    for (std::uint32_t dwScheme : {HTTP_AUTH_SCHEME_DIGEST, HTTP_AUTH_SCHEME_BASIC}) {
        // Digest is tried first: a server offering both gets Digest, and one offering neither gets
        // 0.
        if (dwSupportedSchemes & dwScheme)
            return dwScheme;
    }
    return 0;
}

HRESULT CAsyncWinHttpDownloader::OnReadComplete(HINTERNET hHandle, std::uint32_t dwStatus, void* pBuffer,
                                                std::uint32_t dwBytesRead)
{
    // A zero-length read marks the end of the body and completes the request successfully.
    if (dwBytesRead == 0) {
        OnRequestComplete(S_OK, hHandle, dwStatus, nullptr, 0);
        return S_OK;
    }
    std::lock_guard lock(m_lock);
    HRESULT hr = OnDataReceived(static_cast<const std::uint8_t*>(pBuffer), dwBytesRead);
    if (SUCCEEDED(hr)) {
        if (m_readBuffer.empty())
            return HRESULT_FROM_WIN32(HTTP_ERROR_OPERATION_CANCELLED);
        // Each completed read starts the next one into the same buffer, so the chain runs until
        // the zero-length read.
        hr = ReadData(m_readBuffer.data(), std::uint32_t(m_readBuffer.size()));
    }
    return hr;
}

HRESULT CAsyncWinHttpDownloader::OnSendComplete(HINTERNET, std::uint32_t, void*, std::uint32_t)
{
    // S_FALSE means nothing is left to upload, so the response is awaited. Otherwise the next
    // write's completion calls back here.
    const HRESULT hr = WriteNextChunk();
    if (hr == S_FALSE)
        return ReceiveResponse();
    return hr;
}

HRESULT CAsyncWinHttpDownloader::OnProxyAuthRequired()
{
    return AnswerAuthChallenge(407, HTTP_AUTH_TARGET_PROXY);
}

HRESULT CAsyncWinHttpDownloader::OnServerAuthRequired()
{
    return AnswerAuthChallenge(401, HTTP_AUTH_TARGET_SERVER);
}

HRESULT CAsyncWinHttpDownloader::AnswerAuthChallenge(std::uint32_t dwStatusCode, std::uint32_t dwAuthTarget)
{
    std::lock_guard lock(m_lock);
    // The same challenge status twice in a row means the credentials were refused, so the request
    // fails instead of looping. A first 401 records 401 and resends; a second 401 fails.
    if (m_dwLastStatusCode == dwStatusCode)
        return HRESULT_FROM_WIN32(HTTP_ERROR_LOGIN_FAILURE);
    std::uint32_t dwSupported = 0, dwFirst = 0, dwTarget = 0;
    HRESULT hr = QueryAuthSchemes(dwSupported, dwFirst, dwTarget);
    if (FAILED(hr))
        return hr;
    const std::uint32_t dwScheme = ChooseAuthScheme(dwSupported, dwFirst, dwTarget);
    if (!dwScheme) {
        // The challenge is the final answer; its status tells what it was.
        m_dwLastStatusCode = dwStatusCode;
        return HRESULT_FROM_WIN32(HTTP_ERROR_LOGIN_FAILURE);
    }
    const bool bProxy = dwAuthTarget == HTTP_AUTH_TARGET_PROXY;
    // The proxy scheme is remembered so a later server challenge can put the proxy credentials
    // back on the resend.
    if (bProxy)
        m_dwProxyPreferredScheme = dwScheme;
    hr = ApplyCredentials(dwScheme, dwFirst, dwAuthTarget);
    if (FAILED(hr))
        return hr;
    // The resend must get past the proxy again as well.
    if (!bProxy && m_dwProxyPreferredScheme) {
        hr = ApplyCredentials(m_dwProxyPreferredScheme, dwFirst, HTTP_AUTH_TARGET_PROXY);
        if (FAILED(hr))
            return hr;
    }
    m_dwLastStatusCode = dwStatusCode;
    // The body is sent again from its start.
    RewindUpload();
    return CWinHttpRequest::SendRequest(BuildRequestHeaders(), m_lpOptional, m_dwOptionalLength, GetUploadLength());
}

HRESULT CAsyncWinHttpDownloader::OnHeadersAvailable(HINTERNET, std::uint32_t, void*, std::uint32_t)
{
    std::uint32_t dwStatus = 0;
    HRESULT hr = QueryStatusCode(dwStatus);
    if (FAILED(hr))
        return hr;
    // The challenges are handled before taking the lock; AnswerAuthChallenge takes it itself.
    if (dwStatus == 401)
        return OnServerAuthRequired();
    if (dwStatus == 407)
        return OnProxyAuthRequired();

    std::lock_guard lock(m_lock);
    // Recorded before the status check, so a caller can read the refused status with
    // GetLastStatusCode.
    m_dwLastStatusCode = dwStatus;
    if (dwStatus != 200 && dwStatus != 206)
        return HRESULT_FROM_WIN32(HTTP_ERROR_INVALID_HEADER);
    std::int64_t nLength = -1;
    hr = QueryContentLength(nLength);
    if (FAILED(hr))
        return hr;
    m_nContentLength = nLength;
    if (m_pDownloadFile && m_nResumeOffset) {
        if (dwStatus == 200) {
            // The server sent the whole object: the file starts again.
            if (!m_pDownloadFile->seek(0) || !m_pDownloadFile->resize(0))
                return HRESULT_FROM_WIN32(kErrorWriteFault);
        } else {
            // A range that does not start where the file ends would corrupt it.
            QString strRange;
            // The header's result is not checked; a missing header leaves an empty string, which
            // fails the match below. With offset 1,000, "bytes 1000-1999/2000" passes and "bytes
            // 0-1999/2000" is rejected.
            QueryHeader(QStringLiteral("Content-Range"), strRange);
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^bytes\\s+(\\d+)-")).match(strRange.trimmed());
            if (!m.hasMatch() || m.captured(1).toULongLong() != m_nResumeOffset)
                return HRESULT_FROM_WIN32(HTTP_ERROR_INVALID_SERVER_RESPONSE);
        }
    }
    if (m_readBuffer.empty())
        return HRESULT_FROM_WIN32(HTTP_ERROR_OPERATION_CANCELLED);
    return ReadData(m_readBuffer.data(), std::uint32_t(m_readBuffer.size()));
}

HRESULT CAsyncWinHttpDownloader::OnRequestError(HINTERNET hHandle, std::uint32_t dwStatus, SHttpAsyncResult* pResult,
                                                std::uint32_t)
{
    // A missing result counts as an internal error.
    const std::uint32_t dwError = pResult ? pResult->dwError : HTTP_ERROR_INTERNAL_ERROR;
    // A resend request rewinds the upload and sends again with the same headers; any other error
    // ends the request with that error.
    if (dwError == HTTP_ERROR_RESEND_REQUEST) {
        std::lock_guard lock(m_lock);
        RewindUpload();
        return CWinHttpRequest::SendRequest(BuildRequestHeaders(), m_lpOptional, m_dwOptionalLength,
                                            GetUploadLength());
    }
    OnRequestComplete(HRESULT_FROM_WIN32(dwError), hHandle, dwStatus, pResult, sizeof(SHttpAsyncResult));
    return S_OK;
}

// Data goes to the file if one is open, otherwise to memory up to m_nMaxMemoryResponse, beyond
// which the call fails with E_OUTOFMEMORY. A short file write is a write fault.
HRESULT CAsyncWinHttpDownloader::OnDataReceived(const std::uint8_t* pbyData, std::uint32_t dwSize)
{
    std::lock_guard lock(m_lock);
    m_nBytesReceived += dwSize;
    if (m_pDownloadFile) {
        if (m_pDownloadFile->write(reinterpret_cast<const char*>(pbyData), dwSize) != qint64(dwSize))
            return HRESULT_FROM_WIN32(kErrorWriteFault);
    } else {
        const qsizetype nMax = m_nMaxMemoryResponse;
        if (m_response.size() + qsizetype(dwSize) > nMax)
            return E_OUTOFMEMORY;
        if (m_response.capacity() - m_response.size() < qsizetype(dwSize)) {
            // A body of announced length is allocated once; one of unknown
            // length grows by at least a buffer and at most doubles.
            qsizetype nStep = m_nContentLength > 0 && m_response.isEmpty()
                                  ? qsizetype(std::min<std::int64_t>(m_nContentLength, nMax))
                                  : std::max<qsizetype>(kBufferSize, m_response.size());
            // With an announced length of 10,000 and a 1 MB cap, the first chunk reserves 10,000
            // bytes. With an unknown length, a body of n bytes that is full reserves
            // max(kBufferSize, n) or the chunk's size more, never past the cap.
            m_response.reserve(std::min(nMax, m_response.size() + std::max(nStep, qsizetype(dwSize))));
        }
        m_response.append(reinterpret_cast<const char*>(pbyData), dwSize);
    }
    ThrottleBandwidth();
    return S_OK;
}

void CAsyncWinHttpDownloader::ThrottleBandwidth()
{
}

// A file upload sends the next buffer-sized piece and counts it. A read that returns nothing
// before the whole file is sent is a read fault. A memory block goes out once, and S_FALSE means
// nothing is left.
HRESULT CAsyncWinHttpDownloader::WriteNextChunk()
{
    std::lock_guard lock(m_lock);
    if (m_pUploadFile) {
        if (m_nBytesSent >= m_nUploadFileSize)
            return S_FALSE;
        const qint64 nRead = m_pUploadFile->read(reinterpret_cast<char*>(m_uploadBuffer.data()),
                                                 qint64(m_uploadBuffer.size()));
        if (nRead <= 0)
            return HRESULT_FROM_WIN32(kErrorReadFault);
        m_nBytesSent += std::uint64_t(nRead);
        return WriteData(m_uploadBuffer.data(), std::uint32_t(nRead));
    }
    if (m_pbyUploadMemory && m_dwUploadMemoryLength && !m_bUploadMemorySent) {
        m_bUploadMemorySent = true;
        return WriteData(m_pbyUploadMemory, m_dwUploadMemoryLength);
    }
    return S_FALSE;
}

// Clears the sent flag and moves the file back to its start so a resend uploads the whole body
// again.
void CAsyncWinHttpDownloader::RewindUpload()
{
    std::lock_guard lock(m_lock);
    m_bUploadMemorySent = false;
    if (m_pUploadFile) {
        m_pUploadFile->seek(0);
        m_nBytesSent = 0;
    }
}
