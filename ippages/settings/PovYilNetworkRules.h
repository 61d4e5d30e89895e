#pragma once
// What the network pages work out from the typed values alone: the Wi-Fi
// security modes and the check of the settings before any of them is sent.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "model/PovYilNetworkValues.h"

namespace povyilnetwork {

// The security modes as the list shows them; the index is the code (0 to 6).
QStringList SecurityModes();
// The shown name of a code; "None" for any other.
QString SecurityModeName(int nCode);

// A dotted IPv4 address as the thermostat takes it, in network byte order:
// none when it does not parse, is 0.0.0.0 or is 255.255.255.255.
std::optional<std::uint32_t> ParseAddress(const QString& strAddress);

// The values of the page as typed.
struct SNetworkForm
{
    QString strHttpPort;
    QString strApiPort;
    bool bDhcp = false;
    QString strIpAddress;
    QString strGateway;
    QString strSubnetMask;
    QString strDns1;
    QString strDns2;
};

// Checks the values in the order the page reports them and fills the record
// (module 1, no MAC) when all are right. Returns the message of the first
// wrong value, or an empty text. Ports must lie in 1 to 65535 before they
// are kept in 16 bits; with DHCP on, the static addresses are not checked.
QString CheckNetworkForm(const SNetworkForm& form, SPovYilNetworkSettings& settings);

} // namespace povyilnetwork
