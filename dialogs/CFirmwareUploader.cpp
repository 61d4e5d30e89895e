/*
 * Implements the four firmware transfers on top of the asynchronous HTTP downloader. The version
 * request parses its answer into a heap record. The IMG and BIN uploads wrap the file in a
 * multipart body that they build themselves: an opening block, the file in chunks and a closing
 * line. They report the bytes of each completed write, and the reboot drops its request once it
 * has gone out. Each transfer ends by posting one message whose record carries the thermostat's
 * ID, an error text (empty on success) and, for uploads and the reboot, the result code.
 */
#include "dialogs/CFirmwareUploader.h"

#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "platform/Message.h"
#include "platform/Time.h"
#include "platform/XmlNesting.h"

#include <QFile>
#include <sys/stat.h>
#include <tinyxml.h>

#include <algorithm>
#include <memory>

using namespace plat;

namespace {

// The code returned when the file gives no bytes before its recorded size is reached.
constexpr std::uint32_t kErrorReadFault = 30;
// The code returned when Initialize refuses an upload too large for a 32-bit body length.
constexpr std::uint32_t kErrorFileTooLarge = 223;
// The version document is one element with four children.
constexpr int kMaxVersionNesting = 16;
// The room kept free for the opening block and the closing line, so a file may be at most
// 0xFFFFFFFF minus this many bytes long.
constexpr std::uint64_t kMaxMultipartFrame = 0x10000;

// The text of the first child element of that name, decoded from Windows-1252. It is empty when
// the child is missing or has no text.
QString ChildText(const TiXmlElement* parent, const char* name)
{
    const TiXmlElement* e = parent->FirstChildElement(name);
    const char* text = e ? e->GetText() : nullptr;
    return text ? FromCp1252(QByteArray(text)) : QString();
}

// The record's ownership moves into the posted message, and the window that handles the message
// takes it from there.
template <class T>
void Post(HWND hOwner, UINT msg, std::unique_ptr<T> result)
{
    PostMessage(hOwner, msg, std::move(result));
}

std::unique_ptr<SFirmwareTransferResult> TransferResult(std::uint32_t dwID, const QString& strError, HRESULT hr)
{
    auto p = std::make_unique<SFirmwareTransferResult>();
    p->dwID = dwID;
    p->strError = strError;
    p->hrResult = hr;
    return p;
}

} // namespace

// The nesting check runs on the raw bytes before TinyXML parses them. Legacy encoding keeps the
// bytes as they are, and ChildText decodes them afterwards. The four fields are overwritten only
// once a "response" element is found.
bool ParseFirmwareVersions(const QByteArray& document, SFirmwareVersionResult& result)
{
    if (!XmlNestingWithin(document, kMaxVersionNesting))
        return false;
    TiXmlDocument doc;
    doc.Parse(document.constData(), nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* response = doc.FirstChildElement("response");
    if (!response)
        return false;
    result.strFwVersion = ChildText(response, "fwversion");
    result.strHtmlVersion = ChildText(response, "htmlversion");
    result.strStackVersion = ChildText(response, "stackversion");
    result.strWifiVersion = ChildText(response, "wifiversion");
    return true;
}

CFirmwareUploader::CFirmwareUploader(HWND hOwner)
    : m_hOwner(hOwner)
{
}

CFirmwareUploader::~CFirmwareUploader()
{
    // No callback may run on this object's members once they go.
    Close();
}

HRESULT CFirmwareUploader::Initialize(const CWinHttpConnection& connection, const QString& strObjectPath,
                                      const QString& strVerb)
{
    // The base sets up the request and may open the upload file; a failure here returns before the
    // size check.
    const HRESULT hr = CAsyncWinHttpDownloader::Initialize(connection, strObjectPath, strVerb);
    if (FAILED(hr))
        return hr;
    // The upload file and its size are shared with the HTTP thread's callbacks, so they are read
    // under the lock.
    std::lock_guard lock(m_lock);
    // The opening block and the closing line hold a file name and a number.
    if (m_pUploadFile && m_nUploadFileSize > 0xFFFFFFFFull - kMaxMultipartFrame) {
        // Releases what the base's Initialize acquired, so a refused upload leaves nothing open.
        DropResources();
        return HRESULT_FROM_WIN32(kErrorFileTooLarge);
    }
    return S_OK;
}

QString CFirmwareUploader::UploadFileName(const QString& strPath)
{
    // With no "/", lastIndexOf gives -1, and the whole path is kept. For example, `fw/a"b.img`
    // gives `a_b.img`.
    QString strName = strPath.mid(strPath.lastIndexOf(u'/') + 1);
    for (QChar& c : strName) {
        if (c == u'"' || c == u'\r' || c == u'\n')
            c = u'_';
    }
    return strName;
}

HRESULT CFirmwareUploader::OnWinHttpStatus(HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                           std::uint32_t dwLength)
{
    // For a completed write, pInfo points to the count of bytes just written. This includes the
    // bytes of the opening block and the closing line.
    if (dwStatus == HTTP_CALLBACK_STATUS_WRITE_COMPLETE && pInfo)
        OnBytesSent(*static_cast<const std::uint32_t*>(pInfo));
    // Runs before the base handles the status, so a subclass such as the reboot can close the
    // request at this point.
    OnStatusNotify(dwStatus);
    return CAsyncWinHttpDownloader::OnWinHttpStatus(hHandle, dwStatus, pInfo, dwLength);
}

HRESULT CFirmwareUploader::OnRequestComplete(HRESULT hr, HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                             std::uint32_t dwLength)
{
    // Releasing drops the collected answer, so it is kept for the result first.
    QByteArray response = GetMemoryResponse();
    // Read before the base's completion handling, like the answer below.
    const std::uint32_t dwLastStatus = GetLastStatusCode();
    CAsyncWinHttpDownloader::OnRequestComplete(hr, hHandle, dwStatus, pInfo, dwLength);

    QString strError;
    // The text includes the last HTTP status only when one was received.
    if (FAILED(hr)) {
        strError = dwLastStatus
                       ? Format(u"Failed to obtain HTTP response, Last HTTP Status Code:%u, Error:%08X", dwLastStatus,
                                std::uint32_t(hr))
                       : Format(u"Failed to obtain HTTP response, Error:%08X", std::uint32_t(hr));
    }
    // The answer and the code can be read only during OnTransferResult. They are cleared
    // afterwards, so a later transfer never sees them. The failure travels in the posted record,
    // and the callback itself always returns S_OK.
    m_lastResponse = std::move(response);
    m_hrLastResult = hr;
    OnTransferResult(strError);
    m_lastResponse = QByteArray();
    return S_OK;
}

QString CFirmwareUploader::BuildRequestHeaders()
{
    std::lock_guard lock(m_lock);
    QString strHeaders;
    // A resume offset asks the server to answer from that byte on.
    if (m_nResumeOffset)
        strHeaders += Format(u"Range: bytes=%I64u-\r\n", m_nResumeOffset);
    // Every send, a resend after a challenge too, starts the body afresh.
    m_bOpeningSent = false;
    m_bClosingSent = false;
    if (m_pUploadFile) {
        // A new boundary for each send. The header names 27 dashes and the number, and the body's
        // lines add the two dashes that multipart puts before a boundary, so they carry 29.
        m_nBoundary = static_cast<std::int32_t>(GetTickCount());
        strHeaders += Format(u"Content-Type: multipart/form-data; boundary=---------------------------%d", m_nBoundary);
        m_opening = ToCp1252(Format(u"-----------------------------%d\r\nContent-Disposition: form-data; "
                                    u"name=\"hexfile\"; filename=\"%s\"\r\nContent-Type: application/octet-stream"
                                    u"\r\n\r\n",
                                    m_nBoundary, UploadFileName(m_strFileToUpload)));
        // The closing delimiter is the boundary followed by "--".
        m_closing = ToCp1252(Format(u"-----------------------------%d--\r\n", m_nBoundary));
    } else {
        // Without a file there is no framing, and the length and the writes fall back to the base.
        m_opening.clear();
        m_closing.clear();
        m_nBoundary = 0;
    }
    return strHeaders;
}

std::uint32_t CFirmwareUploader::GetUploadLength()
{
    std::lock_guard lock(m_lock);
    if (!m_pUploadFile)
        return CAsyncWinHttpDownloader::GetUploadLength();
    // For example, a 150-byte opening, a 40-byte closing and a 1,000,000-byte file give 1,000,190.
    // A total beyond 32 bits gives 0.
    const std::uint64_t nTotal = std::uint64_t(m_opening.size()) + std::uint64_t(m_closing.size()) + m_nUploadFileSize;
    return nTotal <= 0xFFFFFFFFull ? std::uint32_t(nTotal) : 0;
}

// Each call makes one write. For a 1000-byte file the writes are the opening, 400, 400 and 200
// bytes, then the closing, and the next call returns S_FALSE to end the body.
HRESULT CFirmwareUploader::WriteNextChunk()
{
    std::lock_guard lock(m_lock);
    if (!m_pUploadFile)
        return CAsyncWinHttpDownloader::WriteNextChunk();
    if (!m_bOpeningSent) {
        m_bOpeningSent = true;
        return WriteData(m_opening.constData(), std::uint32_t(m_opening.size()));
    }
    // The length went out with the headers: never more than the size taken
    // at the start, and a file that grows or shrinks meanwhile is not sent.
    if (m_nBytesSent < m_nUploadFileSize) {
        if (UploadFileChanged())
            return kFileChanged;
        const qint64 nWanted = qint64(std::min<std::uint64_t>(kChunkSize, m_nUploadFileSize - m_nBytesSent));
        const qint64 nRead = m_pUploadFile->read(reinterpret_cast<char*>(m_uploadBuffer.data()), nWanted);
        // A read that ends before the recorded size fails the upload rather than sending a short
        // body.
        if (nRead <= 0)
            return HRESULT_FROM_WIN32(kErrorReadFault);
        m_nBytesSent += std::uint64_t(nRead);
        return WriteData(m_uploadBuffer.data(), std::uint32_t(nRead));
    }
    // The closing line follows the file's last byte directly. The file stays
    // open: a challenge after the body asks for all of it again.
    if (!m_bClosingSent) {
        if (UploadFileChanged())
            return kFileChanged;
        m_bClosingSent = true;
        return WriteData(m_closing.constData(), std::uint32_t(m_closing.size()));
    }
    return S_FALSE;
}

bool CFirmwareUploader::UploadFileChanged() const
{
    // The open file itself, not whatever its path names now.
    struct stat st{};
    // A failed fstat counts as a change, just as any size other than the one recorded does.
    return ::fstat(m_pUploadFile->handle(), &st) != 0 || std::uint64_t(st.st_size) != m_nUploadFileSize;
}

void CGetFirmwareVersion::OnTransferResult(const QString& strError)
{
    auto p = std::make_unique<SFirmwareVersionResult>();
    p->dwID = m_dwID;
    p->strError = strError;
    // Parsing runs only after a successful transfer, and an answer that cannot be parsed becomes
    // an error.
    if (strError.isEmpty() && !ParseFirmwareVersions(m_lastResponse, *p))
        p->strError = QStringLiteral("Unable to parse versions in XML response");
    Post(m_hOwner, WMU_FW_VERSIONS, std::move(p));
}

CFirmwareFileUpload::CFirmwareFileUpload(HWND hOwner, UINT nDoneMessage)
    : CFirmwareUploader(hOwner)
    , m_nDoneMessage(nDoneMessage)
{
}

void CFirmwareFileUpload::OnBytesSent(std::uint32_t dwBytes)
{
    // The byte count travels in wParam, so no record needs to be freed.
    PostMessage(m_hOwner, WMU_FW_PROGRESS, WPARAM(dwBytes));
}

void CFirmwareFileUpload::OnTransferResult(const QString& strError)
{
    // IMG and BIN share this code; only the message differs, and it was fixed at construction.
    Post(m_hOwner, m_nDoneMessage, TransferResult(m_dwID, strError, m_hrLastResult));
}

void CReboot::OnStatusNotify(std::uint32_t dwStatus)
{
    if (dwStatus == HTTP_CALLBACK_STATUS_REQUEST_SENT)
        Close();
}

void CReboot::OnTransferResult(const QString& strError)
{
    // The reboot reports under its own message, with the code of the request it closed.
    Post(m_hOwner, WMU_FW_REBOOT_DONE, TransferResult(m_dwID, strError, m_hrLastResult));
}
