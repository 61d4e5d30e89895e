#pragma once
// Value records of the KAZ controller commands (40000 to 40030). Like every
// value record they derive from SPovYilValue, so a request can own them.
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/PovYilValue.h"
#include "model/ScheduleListItem.h"

// CMD_RSC, CMD_WSC: the controller's clock.
struct SControllerClock : SPovYilValue
{
    std::int64_t tTime = 0;            // seconds since 1970
    std::uint8_t bRestartScheduler = 0; // RSC: restart the clock scheduler after reading
};

// CMD_RNA: the next scheduled event (0 none).
struct SKazTime : SPovYilValue
{
    std::int64_t tTime = 0;
};

// CMD_RSU, CMD_WSU, CMD_RCS, CMD_WCS.
struct SKazFlag : SPovYilValue
{
    std::uint8_t bFlag = 0;
};

// CMD_REV.
struct SKazText : SPovYilValue
{
    QString strText;
};

// CMD_RDM, CMD_WDM: relay 1 to 4 (0 all) of a relay module.
struct SKazRelayMode : SPovYilValue
{
    std::int32_t nRelay = 0;
    std::int32_t nMode = 0;            // -1 after a failed read
};

// CMD_RIT: one signed value of a thermostat.
struct SKazStatValue : SPovYilValue
{
    std::int32_t nStat = 0;
    std::int32_t nValue = 0;
};

// CMD_RAS: all status of a thermostat; texts hold at most 15 characters.
struct SKazStatStatus : SPovYilValue
{
    static constexpr int kMaxText = 15;

    std::int32_t nStat = 0;
    std::int32_t nIndoor = 0;
    std::int32_t nOutdoor = 0;
    QString strMode;
    QString strFan;
    QString strDayNight;
    std::int32_t nCoolDay = 0;
    std::int32_t nCoolNight = 0;
    std::int32_t nHeatDay = 0;
    std::int32_t nHeatNight = 0;
    QString strStage;
    std::int32_t nStagesOn = 0;
};

// CMD_WAS: temporary settings of a thermostat until its next scheduled event.
struct SKazStatWrite : SPovYilValue
{
    std::int32_t nStat = 0;
    std::int32_t nDayNight = 0;        // 0x4 night
    std::int32_t nCool = 0;
    std::int32_t nHeat = 0;
    std::int32_t nMode = 0;            // 0 off, 0x10 cool, 0x20 heat, 0x40 auto, 0x80 emergency heat
    std::int32_t nFan = 0;             // 0x1 on
};

// CMD_WTC: the download of all schedules of a controller. The sender keeps a
// share of the cancel flag and sets it from its own thread while the download
// runs; the share outlives the record, wherever the record is freed.
struct SKazScheduleDownload : SPovYilValue
{
    std::vector<ScheduleListItem> items;
    QString strError;                  // for the user when the download failed
    std::int32_t nScale = 0;           // IDS_SCALE_ code to restore
    std::int32_t nSent = 0;            // schedules sent and verified
    std::shared_ptr<std::atomic<bool>> pCancel = std::make_shared<std::atomic<bool>>(false);
};

// CMD_RVM: 0 "OFF,FAST", 256 "OFF,VERBOSE", 1 "ECHO,FAST", 257 "ECHO,VERBOSE".
struct SKazVerboseMode : SPovYilValue
{
    std::uint16_t wMode = 0;
};

// CMD_WVM.
struct SKazVerboseWrite : SPovYilValue
{
    std::uint8_t bEcho = 0;
    std::uint8_t bVerbose = 0;
};

// CMD_RTS, CMD_WTS: IDS_SCALE_CELSIUS, IDS_SCALE_FAHRENHEIT or IDS_SCALE_UNKNOWN.
struct SKazScale : SPovYilValue
{
    std::int32_t nScale = 0;
};

// CMD_RSN: identification of the thermostat at a number.
struct SKazStatIdent : SPovYilValue
{
    std::int32_t nStat = 0;
    std::uint8_t bFound = 0;
    QString strModel;
    QString strSerial;
    QString strVersion;
};

// CMD_WMM: setpoint limits of a thermostat.
struct SKazStatLimits : SPovYilValue
{
    std::int32_t nStat = 0;
    std::int32_t nCoolLow = 0;
    std::int32_t nCoolHigh = 0;
    std::int32_t nHeatLow = 0;
    std::int32_t nHeatHigh = 0;
};

// CMD_ROS, CMD_WOS: the thermostat that broadcasts its outdoor temperature.
struct SKazOutdoor : SPovYilValue
{
    std::int32_t nStat = 0;
    std::uint8_t bBroadcasting = 0;
};

// CMD_ISOS: the outdoor sensor of a thermostat.
struct SKazOutdoorSensor : SPovYilValue
{
    std::int32_t nStat = 0;
    std::uint8_t bRemote = 0;
    std::uint8_t bPresent = 0;
};

// CMD_LFLW: the two LEDs of a thermostat.
struct SKazLeds : SPovYilValue
{
    std::int32_t nStat = 0;
    std::uint8_t bLed1 = 0;
    std::uint8_t bLed2 = 0;
};

// CMD_RLT: the override of a thermostat: minutes left and the cool and heat
// setpoints it holds.
struct SKazOverride : SPovYilValue
{
    std::int32_t nStat = 0;
    std::int32_t nMinutesLeft = 0;
    std::int32_t nCool = 0;
    std::int32_t nHeat = 0;
};
