/*
 * Plain data records filled from thermostat replies. Only the network settings are read line by
 * line: each enum line owns a group of fields, so TakeReadLines can file a read in which some
 * lines failed over an earlier record.
 */
#pragma once
// Value records of the network, mail and time settings.
#include <cstdint>

#include "model/PovYilValue.h"

// Lines: the ports, the addresses, DHCP, the MAC address.
struct SPovYilNetworkSettings : SPovYilLinesValue
{
    // Must equal the number of enum lines. TakeReadLines loops up to it, and IsPartial builds its
    // mask from LineCount, so 4 gives the mask 0b1111.
    static constexpr int LINES = 4;
    int LineCount() const override { return LINES; }
    enum : int { LINE_PORTS, LINE_ADDRESSES, LINE_DHCP, LINE_MAC };

    QString strMac;
    uint16_t wHttpPort = 0;
    uint16_t wApiPort = 0;
    uint8_t bDhcp = 0;
    QString strIpAddress;
    QString strGateway;
    QString strSubnetMask;
    QString strDns1;
    QString strDns2;

    // Copies only the fields that line nLine owns. The default branch serves LINE_MAC and also any
    // other number.
    void CopyLine(int nLine, const SPovYilNetworkSettings& from)
    {
        switch (nLine) {
        case LINE_PORTS:
            wHttpPort = from.wHttpPort;
            wApiPort = from.wApiPort;
            break;
        case LINE_ADDRESSES:
            strIpAddress = from.strIpAddress;
            strGateway = from.strGateway;
            strSubnetMask = from.strSubnetMask;
            strDns1 = from.strDns1;
            strDns2 = from.strDns2;
            break;
        case LINE_DHCP: bDhcp = from.bDhcp; break;
        default: strMac = from.strMac; break;
        }
    }
};

struct SPovYilWifiSettings : SPovYilValue
{
    QString strSsid;
    int32_t nSecurity = 0;       // 0 to 6
    QString strPassPhrase;
};

struct SPovYilSmtp : SPovYilValue
{
    QString strUser;
    QString strPassword;
    QString strServer;
    int32_t nPort = 0;
    int32_t bSsl = 0;
};

struct SPovYilUserContact : SPovYilValue
{
    QString strEmail;
    QString strTextAddress;      // mobile number, "@" and the carrier's mail gateway
};

struct SPovYilContractorContact : SPovYilValue
{
    QString strCompany;
    QString strPhone;
    QString strEmail;
    QString strTextAddress;
};

struct SPovYilTimeServer : SPovYilValue
{
    QString strServer;
    uint8_t bEnabled = 0;
};
