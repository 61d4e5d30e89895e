#pragma once
// Value records of the thermostat's own state: status, control, identity,
// login and the basic configuration settings.
#include <cstdint>

#include "model/PovYilValue.h"

struct SPovYilStatus : SPovYilValue
{
    // A temperature the thermostat reported as no reading.
    static constexpr int32_t NO_READING = 2147483647;

    int32_t nIndoorTemp = 0;
    int32_t nOutdoorTemp = 0;
    int32_t nMode = 0;
    int32_t nFan = 0;
    uint8_t bOverride = 0;
    uint8_t bRecovery = 0;
    int32_t nCoolSetpoint = 0;
    int32_t nHeatSetpoint = 0;
    int32_t nChangeover = 0;
    int32_t nStage = 0;          // 0 idle, 1 to 3 the running stage
    QString strEvent;            // "CE" or "SE" and the event number
    int64_t tTime = 0;           // seconds since 1970, when the reply was parsed
};

struct SPovYilThermostatControl : SPovYilValue
{
    int32_t nCoolSetpoint = 0;
    int32_t nHeatSetpoint = 0;
    int32_t nMode = 0;
    int32_t nFan = 0;
};

struct SPovYilVersion : SPovYilValue
{
    QString strModel;
    QString strFirmware;
};

// The three bytes are the thermostat's answer.
struct SPovYilLogin : SPovYilValue
{
    QString strUser;
    QString strPassword;
    uint8_t bAccepted = 0;
    uint8_t bWriteAccess = 0;
    uint8_t bHashed = 0;
};

// Lines: the green texts, then the yellow ones.
struct SPovYilLedNames : SPovYilLinesValue
{
    static constexpr int LINES = 2;
    int LineCount() const override { return LINES; }

    QString strGreen1;
    QString strYellow1;
    QString strGreen2;
    QString strYellow2;

    void CopyLine(int nLine, const SPovYilLedNames& from)
    {
        if (nLine == 0) {
            strGreen1 = from.strGreen1;
            strGreen2 = from.strGreen2;
        } else {
            strYellow1 = from.strYellow1;
            strYellow2 = from.strYellow2;
        }
    }
};

// One line per limit, in this order.
struct SPovYilSetpointRanges : SPovYilLinesValue
{
    static constexpr int LINES = 4;
    int LineCount() const override { return LINES; }

    int32_t nCoolLow = 0;
    int32_t nCoolHigh = 0;
    int32_t nHeatLow = 0;
    int32_t nHeatHigh = 0;

    void CopyLine(int nLine, const SPovYilSetpointRanges& from)
    {
        int32_t SPovYilSetpointRanges::*const limits[] = {
            &SPovYilSetpointRanges::nCoolLow, &SPovYilSetpointRanges::nCoolHigh, &SPovYilSetpointRanges::nHeatLow,
            &SPovYilSetpointRanges::nHeatHigh};
        this->*limits[nLine] = from.*limits[nLine];
    }
};

// One line per value, in this order.
struct SPovYilBalancePoints : SPovYilLinesValue
{
    static constexpr int LINES = 3;
    int LineCount() const override { return LINES; }

    int32_t nLowBalance = 0;     // compressor lockout
    int32_t nHighBalance = 0;    // auxiliary heat lockout
    QString strThirdBalance;     // read only

    void CopyLine(int nLine, const SPovYilBalancePoints& from)
    {
        switch (nLine) {
        case 0: nLowBalance = from.nLowBalance; break;
        case 1: nHighBalance = from.nHighBalance; break;
        default: strThirdBalance = from.strThirdBalance; break;
        }
    }
};

struct SPovYilSiteInfo : SPovYilValue
{
    QString strSiteName;
    QString strAddress;
    QString strCity;
    QString strState;
    QString strZip;
    QString strCountry;          // "US", "CA", "MX", "AU", "NZ", "FJ" or "PG"
    QString strContact;
};

struct SPovYilCloudLogin : SPovYilValue
{
    QString strUser;
    QString strPassword;
    uint8_t bHashed = 0;
};

struct SPovYilDipSwitches : SPovYilValue
{
    uint8_t bSwitches[8] = {};   // switch 1 first
};
