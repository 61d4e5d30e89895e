#pragma once
// Value records of IP-thermostat commands: the root and the single-value records.
// A record is created with its read default (module 1, everything else zero,
// empty or false) and travels once through one request; after a successful
// reply it may become the content of a page slot.
#include <QString>
#include <cstdint>

#include "platform/COleDateTime.h"

// Root of every value record. Virtual so that whoever ends up owning a record
// (a request, a slot, a reply handler) can free it through this type.
// Alone it is the record of the reboot command.
struct SPovYilValue
{
    SPovYilValue() = default;
    SPovYilValue(const SPovYilValue&) = default;
    SPovYilValue& operator=(const SPovYilValue&) = default;
    virtual ~SPovYilValue();

    int32_t nModule = 1;
};

struct SPovYilInt : SPovYilValue
{
    int32_t nValue = 0;
};

struct SPovYilFlag : SPovYilValue
{
    uint8_t bFlag = 0;
};

struct SPovYilText : SPovYilValue
{
    QString strText;
};

// The reply's value without its last character, and that character as a number
// (the clock scheduler: day code and period number).
struct SPovYilTextDigit : SPovYilValue
{
    QString strText;
    int32_t nDigit = 0;
};

struct SPovYilDateTime : SPovYilValue
{
    plat::COleDateTime dtValue;
};

// Same order as in SPovYilNetworkSettings: HTTP port, then command (API) port.
struct SPovYilNetworkPorts : SPovYilValue
{
    uint16_t wHttpPort = 0;
    uint16_t wApiPort = 0;
};

struct SPovYilLedStates : SPovYilValue
{
    uint8_t bRed = 0;
    uint8_t bYellow = 0;
    uint8_t bGreen = 0;
};

struct SPovYilVacationStatus : SPovYilValue
{
    int32_t nDays = 0;
    int32_t nHours = 0;
    int32_t nMinutes = 0;
};

struct SPovYilCloudTiming : SPovYilValue
{
    int32_t nInterval = 0;
    int32_t nTimeout = 0;
};

struct SPovYilCloudServer : SPovYilValue
{
    QString strServer;
    int32_t nPort = 0;
};
