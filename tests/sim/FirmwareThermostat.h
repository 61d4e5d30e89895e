#pragma once
// The firmware interface of an IP thermostat's web server on loopback: the
// version document, the IMG upload (installed at the next reboot), the BIN
// upload (installed at once) and the reboot, which is never answered.
// Uploads must be well-formed multipart form data with one "hexfile" part;
// anything else is answered with 400. Like a device's small web server it
// serves one connection at a time, in the order they came.
#include "sim/HttpSimServer.h"

#include <mutex>
#include <string>
#include <vector>

namespace sim {

class FirmwareThermostat
{
public:
    struct Versions
    {
        std::string fw, html, stack, wifi;
    };

    FirmwareThermostat();

    std::uint16_t Port() const { return m_server.Port(); }
    HttpSimServer& Server() { return m_server; }

    void SetVersions(const Versions& v);
    Versions GetVersions() const;
    // What an upload installs: the IMG the fwversion (at the next reboot), the
    // BIN the htmlversion. Empty: the upload changes nothing.
    void SetImgInstalls(std::string fw);
    void SetBinInstalls(std::string html);
    // Status codes of the uploads (200 by default); another code installs nothing.
    void SetUploadStatus(int nImgStatus, int nBinStatus);
    // So many version reads after a reboot, or after a BIN upload, close the
    // connection without an answer (the thermostat is still starting).
    void SetSilentAfterReboot(int nReads);
    void SetSilentAfterBin(int nReads);

    // The uploaded files as the parts carried them, and their file names.
    struct Upload
    {
        std::string strPath;
        std::string strFileName;
        std::string strContent;
    };
    std::vector<Upload> Uploads() const;
    int Reboots() const;
    // "METHOD path" of every request, in order.
    std::vector<std::string> RequestSummary() const;

private:
    HttpSimResponse Handle(const HttpSimRequest& request);
    HttpSimResponse Answer(const HttpSimRequest& request);
    HttpSimResponse HandleUpload(const HttpSimRequest& request, bool bImg);

    mutable std::mutex m_mutex;
    Versions m_versions;
    std::string m_strImgInstalls;
    std::string m_strBinInstalls;
    std::string m_strPendingFw;
    bool m_bImgPending = false;
    int m_nImgStatus = 200;
    int m_nBinStatus = 200;
    int m_nSilentAfterReboot = 0;
    int m_nSilentAfterBin = 0;
    int m_nSilentReads = 0;
    int m_nReboots = 0;
    std::vector<Upload> m_uploads;
    HttpSimServer m_server;
};

} // namespace sim
