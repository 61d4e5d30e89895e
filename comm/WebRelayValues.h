#pragma once
#include "model/PovYilValue.h"
#include "platform/Time.h"

#include <QString>
#include <cstdint>

// Value records of the web relay commands (an SCommandRequest's pData, hence
// the common value-record root). A missing element of the relay's answer
// leaves its field as the sender made it.

// CMD_WEBRELAY_DIAG (40032), read.
struct SWebRelayDiagnostics : SPovYilValue
{
    float fInternalTemp = 0;    // "internalTemp"
    float fInputVoltage = 0;    // "vin"
    float fFiveVolt = 0;        // "fiveVolt"
    bool bMemoryPowerUp = false; // "memoryPowerUpFlag"
    bool bDevicePowerUp = false; // "devicePowerUpFlag"
    int nPowerLossCounter = 0;  // "powerLossCounter"
};

// CMD_WEBRELAY_STATE (40033), read.
struct SWebRelayState : SPovYilValue
{
    bool bInput1 = false;
    bool bInput2 = false;
    bool bRelay1 = false;
    bool bRelay2 = false;
    float fHighTime1 = 0;
    float fHighTime2 = 0;
    int nCount1 = 0;
    int nCount2 = 0;
    float fExtVar[5] = {0, 0, 0, 0, 0};
    QString strSerialNumber; // changed only when the answer has one
    std::int64_t nTime = 0;  // the relay's clock, seconds
};

// CMD_WEBRELAY_SET_RELAY (40034), written.
struct SWebRelaySetRelay : SPovYilValue
{
    int nRelay = 1; // 1 or 2
    bool bState = false;
};
using SWebRelaySwitch = SWebRelaySetRelay;

// CMD_WEBRELAY_EVENT (40035) read, CMD_WEBRELAY_EVENT_SETUP (40036) written.
struct SWebRelayEvent : SPovYilValue
{
    int nEvent = 0; // 0..41 relay 1, from 42 relay 2; six a day
    bool bActive = false;
    int nAction = 0; // 0 turn relay on, 1 turn relay off, 2 pulse relay
    // Read: the next occurrence, seconds since 1970 (0 unknown). Written: the
    // time of day in seconds.
    std::int64_t nTime = 0;
    float fPulseDuration = 0; // seconds
};

// CMD_WEBRELAY_RTC_SETUP (40037), written.
struct SWebRelayClock : SPovYilValue
{
    plat::SYSTEMTIME stLocal; // the relay's local date and time
    int nUtcOffset = 0;       // hours
};
using SWebRelayClockSetup = SWebRelayClock;
