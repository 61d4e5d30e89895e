#pragma once
// The address of an outside service as a setting holds it, checked before
// anything is sent there: https only, with plain http accepted for a loopback
// address (test servers on this machine).
#include <QString>
#include <cstdint>

namespace plat {

struct SServiceUrl
{
    QString strHost;      // name or address, without brackets
    std::uint16_t nPort = 0;
    bool bSecure = true;
    QString strBasePath;  // "/" or "/folder/", what request paths are put after
};

enum class ServiceUrlResult {
    Ok,
    Empty,     // not configured
    Invalid,   // not an address, or a scheme other than http and https
    Insecure,  // plain http to a host that is not loopback
};

// A bare host ("cloud.example.com", "cloud.example.com:8443") means https.
// User names, queries and fragments in the setting are refused.
ServiceUrlResult ParseServiceUrl(const QString& strSetting, SServiceUrl& url);

} // namespace plat
