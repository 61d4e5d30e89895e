#pragma once
#include "comm/CWinHttpHandle.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QFile;

// One asynchronous request: a GET (or another verb) of one object path, with
// an optional resumed range, an optional upload from a file or a memory block,
// the answer written to a file or collected in memory, answers to one 401 and
// one 407 challenge, and an optional receive rate limit. Its callbacks run on
// the shared HTTP thread; the transfer ends exactly once in OnRequestComplete,
// which users override to post a message and do nothing else there.
//
// A transfer whose answer is collected in memory fetches a small document and
// ends once the document deadline (GetDocumentDeadline) has passed; one that
// moves a file, up or down, only when it stalls.
//
// Progress: every notification passes OnWinHttpStatus first; a
// HTTP_CALLBACK_STATUS_WRITE_COMPLETE carries the byte count of each piece
// written, a READ_COMPLETE that of each piece read.
//
// Reuse: Close (or ReleaseResources), Initialize, SendRequest. Never call
// Close, ReleaseResources or Initialize while holding GetLock().
class CAsyncWinHttpDownloader : public CWinHttpRequest
{
public:
    static constexpr std::uint32_t kBufferSize = 8096;
    // Largest answer collected in memory unless m_nMaxMemoryResponse says
    // otherwise; a longer one fails the transfer.
    static constexpr qsizetype kMaxMemoryResponse = 64 * 1024 * 1024;

    CAsyncWinHttpDownloader();
    ~CAsyncWinHttpDownloader() override;

    // Opens the request, installs the status callback, releases what an
    // earlier transfer held and opens the files.
    plat::HRESULT Initialize(const CWinHttpConnection& connection, const QString& strObjectPath,
                             const QString& strVerb = QStringLiteral("GET"));
    plat::HRESULT SendRequest();
    // Closes the files and drops buffers and the collected answer. Called from
    // outside the HTTP thread it first cancels a transfer still running.
    void ReleaseResources();
    plat::HRESULT DeleteDownloadFile();
    // The announced body length, -1 when the answer has none.
    plat::HRESULT QueryContentLength(std::int64_t& nLength);
    std::uint64_t GetElapsedMilliseconds() const;

    // Under the lock: the answer collected in memory, and the counters.
    QByteArray GetMemoryResponse() const;
    std::uint32_t GetLastStatusCode() const;
    std::int64_t GetContentLength() const;
    std::uint64_t GetBytesReceived() const;
    std::recursive_mutex& GetLock() const { return m_lock; }

    plat::HRESULT OnWinHttpStatus(HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                  std::uint32_t dwLength) override;
    // Releases the resources; a failed transfer deletes its download file,
    // except a resumed one, which keeps the part it had.
    plat::HRESULT OnRequestComplete(plat::HRESULT hr, HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                    std::uint32_t dwLength) override;
    virtual QString BuildRequestHeaders();
    virtual std::uint32_t GetUploadLength();
    virtual plat::HRESULT ApplyCredentials(std::uint32_t dwScheme, std::uint32_t dwFirstScheme, std::uint32_t dwTarget);
    virtual std::uint32_t ChooseAuthScheme(std::uint32_t dwSupportedSchemes, std::uint32_t dwFirstScheme,
                                           std::uint32_t dwTarget);
    virtual plat::HRESULT OnReadComplete(HINTERNET hHandle, std::uint32_t dwStatus, void* pBuffer,
                                         std::uint32_t dwBytesRead);
    virtual plat::HRESULT OnSendComplete(HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                         std::uint32_t dwLength);
    virtual plat::HRESULT OnProxyAuthRequired();
    virtual plat::HRESULT OnServerAuthRequired();
    virtual plat::HRESULT OnHeadersAvailable(HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                             std::uint32_t dwLength);
    virtual plat::HRESULT OnRequestError(HINTERNET hHandle, std::uint32_t dwStatus, SHttpAsyncResult* pResult,
                                         std::uint32_t dwLength);
    virtual plat::HRESULT OnDataReceived(const std::uint8_t* pbyData, std::uint32_t dwSize);
    // The limit is the transfer's own receive rate limit (set by SendRequest),
    // so nothing sleeps on the shared HTTP thread.
    virtual void ThrottleBandwidth();
    // S_FALSE when everything is written, S_OK when a piece was handed over
    // (its write-complete notification asks for the next), or a failure.
    virtual plat::HRESULT WriteNextChunk();

    // Settings, set before Initialize.
    QString m_strServerUsername;
    QString m_strServerPassword;
    QString m_strProxyUsername;
    QString m_strProxyPassword;
    std::uint32_t m_dwProxyAuthScheme = HTTP_AUTH_SCHEME_NEGOTIATE;
    std::uint32_t m_dwServerAuthScheme = HTTP_AUTH_SCHEME_NEGOTIATE;
    bool m_bProxyPreauthentication = true;
    bool m_bServerPreauthentication = true;
    std::uint64_t m_nResumeOffset = 0;
    QString m_strFileToUpload;
    QString m_strFileToDownloadTo;
    const std::uint8_t* m_pbyUploadMemory = nullptr;
    std::uint32_t m_dwUploadMemoryLength = 0;
    double m_dbBandwidthLimit = 0; // bytes per millisecond; 0 none
    qsizetype m_nMaxMemoryResponse = kMaxMemoryResponse;

protected:
    // Starts the body of an upload again before a resend.
    void RewindUpload();
    // A 401 or 407 is answered once, with the best scheme offered and then a
    // resend; the same challenge again means the credentials were refused.
    plat::HRESULT AnswerAuthChallenge(std::uint32_t dwStatusCode, std::uint32_t dwAuthTarget);
    // ReleaseResources without cancelling.
    void DropResources();

    mutable std::recursive_mutex m_lock;
    QByteArray m_response;
    std::vector<std::uint8_t> m_readBuffer;
    std::unique_ptr<QFile> m_pDownloadFile;
    std::vector<std::uint8_t> m_uploadBuffer;
    std::unique_ptr<QFile> m_pUploadFile;
    std::uint64_t m_nUploadFileSize = 0;
    std::uint64_t m_nBytesSent = 0;
    bool m_bUploadMemorySent = false;
    std::uint32_t m_dwLastStatusCode = 0;
    std::int64_t m_nContentLength = -1;
    const void* m_lpOptional = nullptr;
    std::uint32_t m_dwOptionalLength = 0;
    std::uint32_t m_dwProxyPreferredScheme = 0;
    std::uint64_t m_nBytesReceived = 0;
    std::uint64_t m_nStartTicks = 0;
};
