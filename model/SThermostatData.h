#pragma once
// A wired thermostat on a serial controller.
#include <QString>
#include <cstdint>
#include <vector>

#include "model/SDataHeader.h"

namespace Elements {

// Live status written by the thermostat table from the status replies.
struct SThermostatStatus
{
    // Bits of nValidMask.
    enum : int32_t {
        VALID_ONLINE = 0x01,
        VALID_INDOOR = 0x08,
        VALID_OUTDOOR = 0x10,
        VALID_MODE = 0x20,
        VALID_FAN = 0x40,
        VALID_DAY_NIGHT = 0x80,
        VALID_COOL_DAY = 0x100,
        VALID_COOL_NIGHT = 0x200,
        VALID_HEAT_DAY = 0x400,
        VALID_HEAT_NIGHT = 0x800,
        VALID_OVERRIDE = 0x1000,
        VALID_OVERRIDE_MINUTES = 0x2000,
        VALID_LED1 = 0x4000,
        VALID_LED2 = 0x8000,
        VALID_CALL = 0x10000,
        VALID_STAGES = 0x20000,
        VALID_LAST_QUERY = 0x40000,
    };
    // The outdoor reading of a thermostat without an outdoor sensor.
    static constexpr int32_t NO_OUTDOOR_SENSOR = -54;

    int32_t nValidMask = 0;          // one bit per field that holds a value
    uint8_t bOnline = 0;
    int32_t nIndoorTemp = 0;         // display scale
    int32_t nOutdoorTemp = 0;
    QString strMode;
    QString strFan;
    QString strDayNight;
    int32_t nCoolDay = 0;
    int32_t nCoolNight = 0;
    int32_t nHeatDay = 0;
    int32_t nHeatNight = 0;
    QString strCall;                 // kind of the running stage
    int32_t nStagesOn = 0;
    int64_t tLastQuery = 0;
    int32_t nOverrideMinutes = 0;
    int32_t nOverrideCool = 0;
    int32_t nOverrideHeat = 0;
    uint8_t bOutdoorSource = 0;
    uint8_t bOutdoorPresent = 0;
    uint8_t bLed1State = 0;
    uint8_t bLed2State = 0;
    uint8_t bIndoorAlarm = 0;
    uint8_t bOutdoorAlarm = 0;
    uint8_t bIndoorAlarmAck = 0;
    uint8_t bOutdoorAlarmAck = 0;
    int64_t tIndoorSnoozeUntil = 0;  // 0 none
    int64_t tOutdoorSnoozeUntil = 0;
};

// Temperature alarm band, copied as one block between records.
struct SThermostatAlarmBand
{
    float fIndoorLow = 0.0f;         // Kelvin
    float fIndoorHigh = 0.0f;
    float fOutdoorLow = 0.0f;
    float fOutdoorHigh = 0.0f;
    uint8_t bIndoorEnabled = 0;
    uint8_t bOutdoorEnabled = 0;
};

struct SThermostatData : SDataHeader
{
    explicit SThermostatData(uint32_t id = 0) : SDataHeader(id) {}

    uint32_t GetType() const override;
    void Reset() override;

    uint32_t dwParentID = 0;         // its controller
    int32_t nAddress = 0;            // on its controller
    QString strModel;
    uint8_t bRemoteIndoor = 0;
    QString strIndoorLabel;          // "Room" or "Return Air"
    uint8_t bRemoteOutdoor = 0;
    QString strOutdoorLabel;         // "Outdoor" or "Supply Air"
    uint8_t bLed1 = 0;               // filter indicator fitted
    uint8_t bLed2 = 0;               // fault indicator fitted
    QString strLed1Label;
    QString strLed2Label;
    float fCoolMin = 0.0f;           // Kelvin
    float fCoolMax = 0.0f;
    float fHeatMin = 0.0f;
    float fHeatMax = 0.0f;
    std::vector<uint32_t> arrScheduleIDs;
    SThermostatStatus status;
    SThermostatAlarmBand alarm;
};

} // namespace Elements

using Elements::SThermostatStatus;
