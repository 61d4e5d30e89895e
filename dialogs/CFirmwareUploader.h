#pragma once
// The four transfers of a thermostat's firmware interface: the version
// document, the IMG and BIN uploads (multipart form data) and the reboot. Each
// runs on the shared HTTP thread and reports its end to the owner by one
// posted message carrying a heap record.
#include "comm/CAsyncWinHttpDownloader.h"
#include "platform/HResult.h"
#include "platform/WinTypes.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

constexpr plat::UINT WMU_FW_VERSIONS = 0x844C;    // payload: SFirmwareVersionResult
constexpr plat::UINT WMU_FW_IMG_DONE = 0x844D;    // payload: SFirmwareTransferResult
constexpr plat::UINT WMU_FW_BIN_DONE = 0x844E;    // payload: SFirmwareTransferResult
constexpr plat::UINT WMU_FW_REBOOT_DONE = 0x844F; // payload: SFirmwareTransferResult
constexpr plat::UINT WMU_FW_PROGRESS = 0x8450;    // wParam: bytes just written

struct SFirmwareVersionResult
{
    std::uint32_t dwID = 0;
    QString strError; // empty: success
    QString strFwVersion;
    QString strHtmlVersion;
    QString strStackVersion;
    QString strWifiVersion;
};

struct SFirmwareTransferResult
{
    std::uint32_t dwID = 0;
    QString strError; // empty: success
    plat::HRESULT hrResult = 0; // the transfer's result code
};

// Fills the four versions from the children of the top-level "response"
// element of the version document (a missing child gives an empty text).
// False when the text is no XML document with that element.
bool ParseFirmwareVersions(const QByteArray& document, SFirmwareVersionResult& result);

class CFirmwareUploader : public CAsyncWinHttpDownloader
{
public:
    // The file goes out in writes of at most this many bytes.
    static constexpr std::uint32_t kChunkSize = 400;
    // The result of an upload whose file changed size while it was sent: the
    // body would no longer be the file, nor the length announced.
    static constexpr plat::HRESULT kFileChanged = plat::HRESULT_FROM_WIN32(1006);

    explicit CFirmwareUploader(plat::HWND hOwner);
    ~CFirmwareUploader() override;

    // As the base; an upload whose whole body would not fit a 32-bit length
    // is refused.
    plat::HRESULT Initialize(const CWinHttpConnection& connection, const QString& strObjectPath,
                             const QString& strVerb = QStringLiteral("GET"));

    // The file name as the multipart body names it: the part of the path after
    // its last "/", with quotes and line breaks replaced, so the name can
    // never end its header line or its quoted value early.
    static QString UploadFileName(const QString& strPath);

    plat::HRESULT OnWinHttpStatus(HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                  std::uint32_t dwLength) override;
    plat::HRESULT OnRequestComplete(plat::HRESULT hr, HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                    std::uint32_t dwLength) override;
    QString BuildRequestHeaders() override;
    std::uint32_t GetUploadLength() override;
    plat::HRESULT WriteNextChunk() override;

    virtual void OnStatusNotify(std::uint32_t dwStatus) {}
    virtual void OnBytesSent(std::uint32_t dwBytes) {}
    // The transfer's end; an empty text means success.
    virtual void OnTransferResult(const QString& strError) = 0;

    // The thermostat the current transfer is for; set before each request.
    std::uint32_t m_dwID = 0;

protected:
    const plat::HWND m_hOwner;
    // The answer's body and the result code, readable during OnTransferResult.
    QByteArray m_lastResponse;
    plat::HRESULT m_hrLastResult = 0;

private:
    // Under the lock: the open upload file is no longer the size it had when opened.
    bool UploadFileChanged() const;

    QByteArray m_opening;
    QByteArray m_closing;
    bool m_bOpeningSent = false;
    bool m_bClosingSent = false;
    std::int32_t m_nBoundary = 0;
};

class CGetFirmwareVersion final : public CFirmwareUploader
{
public:
    using CFirmwareUploader::CFirmwareUploader;
    void OnTransferResult(const QString& strError) override;
};

// An upload of a file: progress after each write, and its end under its own
// message.
class CFirmwareFileUpload : public CFirmwareUploader
{
public:
    CFirmwareFileUpload(plat::HWND hOwner, plat::UINT nDoneMessage);
    void OnBytesSent(std::uint32_t dwBytes) override;
    void OnTransferResult(const QString& strError) override;

private:
    const plat::UINT m_nDoneMessage;
};

class CUploadImg final : public CFirmwareFileUpload
{
public:
    explicit CUploadImg(plat::HWND hOwner) : CFirmwareFileUpload(hOwner, WMU_FW_IMG_DONE) {}
};

class CUploadBin final : public CFirmwareFileUpload
{
public:
    explicit CUploadBin(plat::HWND hOwner) : CFirmwareFileUpload(hOwner, WMU_FW_BIN_DONE) {}
};

// The thermostat restarts without answering, so the request is dropped as
// soon as it has gone out.
class CReboot final : public CFirmwareUploader
{
public:
    using CFirmwareUploader::CFirmwareUploader;
    void OnStatusNotify(std::uint32_t dwStatus) override;
    void OnTransferResult(const QString& strError) override;
};
