#pragma once
// Value records of the network, mail and time settings.
#include <cstdint>

#include "model/PovYilValue.h"

struct SPovYilNetworkSettings : SPovYilValue
{
    QString strMac;
    uint16_t wHttpPort = 0;
    uint16_t wApiPort = 0;
    uint8_t bDhcp = 0;
    QString strIpAddress;
    QString strGateway;
    QString strSubnetMask;
    QString strDns1;
    QString strDns2;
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
