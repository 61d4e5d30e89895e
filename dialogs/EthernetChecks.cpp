/*
 * Parses octet and port texts as plain decimal digits; the address is built in host order and
 * returned in network byte order.
 */
#include "dialogs/EthernetChecks.h"

#include <arpa/inet.h>

namespace {

// Decimal digits only, up to the limit; false for anything else or nothing.
bool ReadDigits(const QString& strText, unsigned nMax, unsigned& nValue)
{
    const QString s = strText.trimmed();
    // Capping at nine digits before the loop keeps nValue below 10^9, so it cannot overflow an
    // unsigned.
    if (s.isEmpty() || s.size() > 9)
        return false;
    nValue = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
        nValue = nValue * 10 + static_cast<unsigned>(c.unicode() - u'0');
    }
    return nValue <= nMax;
}

} // namespace

bool ReadEthernetAddress(const QStringList& octets, std::uint32_t& dwAddress)
{
    if (octets.size() != 4)
        return false;
    std::uint32_t dwHost = 0;
    for (const QString& strOctet : octets) {
        unsigned nOctet = 0;
        if (!ReadDigits(strOctet, 255, nOctet))
            return false;
        // Octets are shifted in from left to right: "10", "0", "0", "1" gives 0x0A000001 before
        // htonl.
        dwHost = (dwHost << 8) | nOctet;
    }
    if ((dwHost >> 24) == 0)
        return false;
    dwAddress = htonl(dwHost);
    return true;
}

bool ReadEthernetPort(const QString& strPort, std::uint16_t& wPort, unsigned nLowest)
{
    unsigned nPort = 0;
    // 0xBFFF is 49151. A port of 0 is refused even when nLowest is 0.
    if (!ReadDigits(strPort, 0xBFFF, nPort) || nPort == 0 || nPort < nLowest)
        return false;
    wPort = static_cast<std::uint16_t>(nPort);
    return true;
}
