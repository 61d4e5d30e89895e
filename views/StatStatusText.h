#pragma once
// What the wired-thermostat view shows of a thermostat's live status, and
// which status fields it colours, as plain functions of the status.
#include <QString>
#include <optional>

#include "model/SThermostatData.h"

// The new text of each status field; none where the status holds no value
// and the field keeps what it shows.
struct SStatStatusTexts
{
    std::optional<QString> strMode;
    std::optional<QString> strFan;
    std::optional<QString> strDayNight;
    std::optional<QString> strEquipStatus;
    std::optional<int> nIndoor;
    std::optional<QString> strOutdoor;
    std::optional<QString> strCoolDay;
    std::optional<QString> strHeatDay;
    std::optional<QString> strCoolNight;
    std::optional<QString> strHeatNight;
    std::optional<QString> strLastUpdate;
    std::optional<QString> strOverrideState;
    std::optional<QString> strOverrideMinutes;
    std::optional<QString> strOverrideSetpoint;
    // Lamp states: 0 off, 1 lit, 2 no reading.
    int nLamp1 = 2;
    int nLamp2 = 2;
};

SStatStatusTexts StatStatusTexts(const Elements::SThermostatStatus& status);

// The fields that can be coloured.
enum class EStatField { Mode, EquipStatus, CoolDay, HeatDay, CoolNight, HeatNight, OverrideSetpoint };
enum class EStatColour { None, Cool, Heat };

// A running override: its two bits are set and minutes are left.
bool IsStatOverrideActive(const Elements::SThermostatStatus& status);
// Cool or heat for a field that drives the equipment now.
EStatColour StatFieldColour(const Elements::SThermostatStatus& status, EStatField field);
