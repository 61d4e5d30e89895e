/*
 * Turns the Wi-Fi security code into the name the list shows, parses dotted IPv4 text with
 * inet_addr, and checks a typed network form before filling the record that is sent.
 * CheckNetworkForm reads the ports first, then the static addresses unless DHCP is on. It stops at
 * the first bad value and leaves the record untouched on failure.
 */
#include "ippages/settings/PovYilNetworkRules.h"

#include <arpa/inet.h>

#include "platform/Cp1252.h"
#include "platform/Wtoi.h"

namespace povyilnetwork {

QStringList SecurityModes()
{
    return {QStringLiteral("None"),          QStringLiteral("WEP 40/64-bit ASCII"),  QStringLiteral("WEP 40/64-bit Hex"),
            QStringLiteral("WEP 104/128-bit ASCII"), QStringLiteral("WEP 104/128-bit Hex"), QStringLiteral("WPA-PSK"),
            QStringLiteral("WPA2-PSK2")};
}

// Codes outside the list fall back to its first entry: 7 or -1 both give "None".
QString SecurityModeName(int nCode)
{
    const QStringList modes = SecurityModes();
    return nCode >= 0 && nCode < modes.size() ? modes[nCode] : modes[0];
}

std::optional<std::uint32_t> ParseAddress(const QString& strAddress)
{
    // inet_addr takes a narrow C string, so the text is converted to CP1252 bytes first.
    const QByteArray text = plat::ToCp1252(strAddress);
    const in_addr_t addr = inet_addr(text.constData());
    // inet_addr answers the all-ones address for text it cannot read.
    if (addr == INADDR_NONE || addr == 0)
        return std::nullopt;
    return addr;
}

QString CheckNetworkForm(const SNetworkForm& form, SPovYilNetworkSettings& settings)
{
    const int nHttpPort = plat::_wtoi(form.strHttpPort);
    const int nApiPort = plat::_wtoi(form.strApiPort);
    // Each port must lie in 1 to 65535: "0" and "70000" both fail, so the cast below stays within
    // 16 bits.
    if (nHttpPort < 1 || nHttpPort > 65535 || nApiPort < 1 || nApiPort > 65535)
        return QStringLiteral("Invalid port numbers.  Changes are not saved.");
    // With DHCP on, the static address fields are not checked at all.
    if (!form.bDhcp) {
        const std::pair<const QString*, const char16_t*> addresses[] = {
            {&form.strIpAddress, u"IP Address is invalid.  Changes are not saved."},
            {&form.strGateway, u"Gateway Address is invalid.  Changes are not saved."},
            {&form.strSubnetMask, u"Subnet mask is invalid.  Changes are not saved."},
            {&form.strDns1, u"DNS1 Address is invalid.  Changes are not saved."},
            {&form.strDns2, u"DNS2 Address is invalid.  Changes are not saved."},
        };
        // Addresses are checked in the order listed, and only the first bad one is reported.
        for (const auto& [pText, pszMessage] : addresses)
            if (!ParseAddress(*pText))
                return QString::fromUtf16(pszMessage);
    }
    // The record is reset first so that every field not set below takes its default.
    settings = SPovYilNetworkSettings{};
    settings.wHttpPort = static_cast<std::uint16_t>(nHttpPort);
    settings.wApiPort = static_cast<std::uint16_t>(nApiPort);
    settings.bDhcp = form.bDhcp ? 1 : 0;
    // The addresses are stored as typed, not as parsed numbers, and they are kept even when DHCP
    // is on.
    settings.strIpAddress = form.strIpAddress;
    settings.strGateway = form.strGateway;
    settings.strSubnetMask = form.strSubnetMask;
    settings.strDns1 = form.strDns1;
    settings.strDns2 = form.strDns2;
    return QString();
}

} // namespace povyilnetwork
