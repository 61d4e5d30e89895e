#pragma once
// What the status page shows, worked out from the records alone: the mode,
// fan and changeover texts, the system line, the program line and the
// setpoint deadband.
#include <QString>
#include <cstdint>

#include "model/PovYilCodes.h"

struct SPovYilStatus;
namespace Elements {
struct SPovYilData;
struct SPovYilVacationData;
struct SPovYilEventData;
} // namespace Elements

// The names the pages use for the shared code conversions.
inline QString ModeCodeToText(int nMode) { return ModeToText(nMode); }
inline int ModeTextToCode(const QString& strText) { return TextToMode(strText); }
inline QString FanCodeToText(int nFan) { return FanModeToText(nFan); }
inline int FanTextToCode(const QString& strText) { return TextToFanMode(strText); }
inline QString ChangeoverCodeToText(int nChangeover) { return ChangeoverToText(nChangeover); }

namespace povyilstatus {

// "72°", or "--" when the thermostat has no reading.
QString TemperatureText(int32_t nTemperature);
// "IDLE", or the changeover and the running stage ("Heat - 2nd Stage"),
// with " (Recovery)" while recovering.
QString SystemText(const SPovYilStatus& status);

// The program line: its label, its value when one applies (else the value
// field keeps its text), and an event whose name is shown but whose
// definition was not read yet.
struct SProgramRow
{
    QString strLabel;
    QString strValue;
    bool bValue = false;
    enum class Read { None, Calendar, Special } read = Read::None;
    int nEvent = -1;
};
// pVacation and pEvents are the thermostat's pages, null when it has none.
SProgramRow GetProgramRow(const Elements::SPovYilData& stat, const Elements::SPovYilVacationData* pVacation,
                          const Elements::SPovYilEventData* pEvents);

// The deadband kept between the cool and heat setpoints as either changes.
struct SSetpointLimits
{
    int nDeadband = 1;
    int nCoolMin = 0, nCoolMax = 0, nHeatMin = 0, nHeatMax = 0;
};
// The other setpoint's new value, or its old one when it stays: the cool
// setpoint changed (bCoolChanged) or the heat one. Nothing moves while
// either is 0.
int KeepDeadband(bool bCoolChanged, int nCool, int nHeat, const SSetpointLimits& limits);

// Firmware that answers the NS flag: WiFi models from major version 7,
// wired ones from 3, or 2.7 and later; false for a version text that is
// not "V<major>.<minor>".
bool HasNsFlag(const QString& strVersion, bool bWifi);

} // namespace povyilstatus
