#pragma once
// Serial controllers: the common part and the KAZ and DAX kinds.
#include <netinet/in.h>
#include <QString>
#include <cstdint>
#include <vector>

#include "model/SDataHeader.h"

namespace Elements {

// Live status written by the controller table.
struct SControllerStatus
{
    SControllerStatus();

    // 0x01 online state known, 0x04 clock scheduler, 0x08 outdoor broadcast,
    // 0x10 clock offset, 0x20 connection status, 0x40 next schedule, 0x80 last query.
    int32_t nValidMask = 0;
    uint8_t bOnline = 0;
    uint8_t bSchedulerRunning = 0;
    int32_t nOutdoorBroadcast = 0;   // number of the broadcasting thermostat, 0 none
    int32_t nClockOffset = 0;        // seconds
    int32_t nConnectionStatus;       // IDS_CONN_ code
    int64_t tNextSchedule = 0;
    int64_t tLastQuery = 0;
};

// Common part of the serial and TCP controllers; never built on its own.
struct SControllerData : STarget
{
    explicit SControllerData(uint32_t id = 0);

    void Reset() override;
    bool IsEstablished() const override;
    // The connection status alone, the online answer aside.
    bool IsConnectionUp() const override;

    QString strTimeZone;
    uint8_t bAdjustForDST = 1;
    // 0 none, 32 serial, 64 modem, 128 telnet, 256 through the line owner, 512 raw TCP.
    uint16_t wConnectionKind = 0;
    int32_t nComPort = 0;
    sockaddr_in addr;                // telnet and raw TCP; port in host order
    std::vector<uint32_t> arrScheduleIDs;
    SControllerStatus status;
    uint32_t dwPollCursor = 0;       // the thermostat polled last
};

struct SModemData
{
    QString strPhone;
    uint8_t bAppendScanner = 0;
    uint8_t bOutsideLine = 0;
    uint8_t bCallWaiting = 0;
    QString strScanner;
    QString strOutsideLinePrefix;
    QString strCallWaitingCode;
    uint8_t bToneDialling = 1;       // 0 pulse
    int32_t nSpeakerVolume = 0;      // 0 off to 3
};

struct SControllerKazData : SControllerData
{
    using SControllerData::SControllerData;

    uint32_t GetType() const override;

    uint16_t wNetworkAddress = 0;    // RS-485 address; 1 owns the line
    uint32_t dwLineOwnerID = 0;      // 0 for the line owner itself
    int32_t nModel = 0;              // 2 or 32: 32 thermostats; 16: 16
    SModemData modem;
};

struct SControllerDaxData : SControllerData
{
    using SControllerData::SControllerData;

    uint32_t GetType() const override;
};

} // namespace Elements
