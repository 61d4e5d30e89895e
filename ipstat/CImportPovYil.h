#pragma once
// Import of IP thermostats from a cloud account, or refresh of the addresses
// of thermostats already in the project: one request to the cloud service,
// whose XML answer lists the account's thermostats with their addresses.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "comm/CAsyncWinHttpDownloader.h"
#include "platform/WinTypes.h"

// To the reply window when a transfer has ended; wParam names the transfer
// (CImportPovYil::IsCurrentReply), lParam is 0.
constexpr plat::UINT WMU_CLOUD_REFRESH_DONE = 0x80B4;

// The import's request: keeps the answer in memory and, once the transfer has
// ended either way, posts its stored message to its stored window.
class CAsyncPovYilImportDownloader : public CAsyncWinHttpDownloader
{
public:
    ~CAsyncPovYilImportDownloader() override;

    plat::HRESULT OnRequestComplete(plat::HRESULT hr, HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                    std::uint32_t dwLength) override;

    // How the last transfer ended: S_OK, or the failure that ended it;
    // S_FALSE while it has not ended.
    plat::HRESULT GetResult() const;
    void ResetResult();

    // Set before the transfer starts.
    bool m_bReleaseOnComplete = false;
    plat::HWND m_hReplyWnd = 0;
    plat::UINT m_nMessage = 0;
    plat::WPARAM m_wParam = 0;
    plat::LPARAM m_lParam = 0;

private:
    plat::HRESULT m_hrResult = plat::S_FALSE;
};

// One route of the answer: the texts of its child elements.
struct SCloudRoute
{
    bool bComplete = false; // all six required elements are present
    QString strName;
    QString strMac;
    QString strLanAddress;
    QString strPort;
    QString strHttpPort;
    QString strWanAddress;
    QString strLocation;
};

enum class CloudReplyKind {
    NotAccount, // not XML, or no remoteLogin root: the login was refused
    NoRoutes,
    Routes,
};

// Reads an answer body (8-bit text) into its routes, in document order.
CloudReplyKind ParseCloudReply(const QByteArray& body, std::vector<SCloudRoute>& routes);

class CImportPovYil
{
public:
    CImportPovYil();
    ~CImportPovYil();
    CImportPovYil(const CImportPovYil&) = delete;
    CImportPovYil& operator=(const CImportPovYil&) = delete;

    // Starts the request; the reply window later receives
    // WMU_CLOUD_REFRESH_DONE. False, after telling the user, when nothing was
    // started: the service is not configured or unusable, a transfer is
    // already running, or the request could not be sent.
    bool queryWebserver(plat::HWND hReplyWnd);
    bool IsRunning() const { return m_bRunning; }
    // True for the completion message of the transfer now running; a message
    // of a cancelled transfer may still arrive and must be ignored.
    bool IsCurrentReply(plat::WPARAM wParam) const { return m_bRunning && wParam == m_nTransfer; }
    // Cancels a running transfer and waits until none of its callbacks runs.
    void Cancel();

    // Applies the answer to the project, or tells the user why there is none;
    // true when the answer listed at least one route.
    bool ProcessReply();

    QString m_strUser;     // the account's user name, an e-mail address
    QString m_strPassword; // sent with the request, and given to what is created
    bool m_bRefreshOnly = false;
    bool m_bUseWan = true;

private:
    // Returns how many routes were skipped because they could not be read.
    int ApplyRoutes(const std::vector<SCloudRoute>& routes);
    uint32_t FindOrAddLocation(const QString& strName);

    CWinHttpSession m_session;
    CWinHttpConnection m_connection;
    CAsyncPovYilImportDownloader m_downloader; // last, so it goes first
    bool m_bRunning = false;
    plat::WPARAM m_nTransfer = 0;
};
