#pragma once
// What the basic configuration pages work out from texts and codes alone:
// names as the thermostat takes them, the LED functions of each family, the
// country and state lists, the factory limits and the control ranges of each
// temperature scale, the override time text and the firmware gates.
#include <QString>
#include <QStringList>
#include <optional>

#include "model/FirmwareVersion.h"
#include "model/PovYilThermostatValues.h"

namespace povyilconfig {

// A name without commas and spaces (thermostat name, LED names).
QString CleanName(const QString& strName);

// The entries of an LED's function list for a model code (empty for a model
// without programmable LEDs).
QStringList LedFunctions(int nModelCode, bool bYellow);
// The entry that shows a function the thermostat reported: an LED without a
// function reports "OFF".
QString ShownLedFunction(const QString& strDevice, int nModelCode, bool bYellow);
// What goes to the thermostat for a chosen entry: the "no function" entries
// of the second family are sent as "NONE".
QString SentLedFunction(const QString& strShown);

// The countries of the site information, as shown and as sent.
struct SCountry
{
    const char16_t* pszName;
    const char16_t* pszCode;
};
inline constexpr SCountry kCountries[] = {
    {u"United States", u"US"}, {u"Canada", u"CA"}, {u"Mexico", u"MX"}, {u"Australia", u"AU"},
    {u"New Zealand", u"NZ"}, {u"Fiji", u"FJ"}, {u"Papua New Guinea", u"PG"},
};
// The index of a country code, compared without case; -1 for none.
int FindCountry(const QString& strCode);
// The code of a list index; empty for no selection.
QString CountryCode(int nIndex);
// The US state codes, sorted.
QStringList States();

// Setpoint limits and balance points a thermostat leaves the factory with,
// in its scale (1 Celsius, 2 Fahrenheit); none for another scale.
std::optional<SPovYilSetpointRanges> FactorySetpointRanges(int nScale);
struct SBalance
{
    int nLow = 0;
    int nHigh = 0;
};
std::optional<SBalance> FactoryBalancePoints(int nScale);

// The up-down ranges that follow the scale; none for another scale.
struct SRange
{
    int nLower = 0;
    int nUpper = 0;
    bool operator==(const SRange&) const = default;
};
struct SScaleRanges
{
    SRange cool;        // both cooling limits
    SRange heat;        // both heating limits
    SRange lowBalance;  // compressor lockout
    SRange highBalance; // auxiliary heat lockout
};
std::optional<SScaleRanges> RangesForScale(int nScale);

// The override time as the field shows it: "%02d:%02d" of hours and minutes.
QString OverrideText(int nMinutes);
// Minutes from the field's four digits read as "%02d%02d"; 0 unless both
// numbers are there.
int OverrideMinutes(const QString& strDigits);

// The longest override the firmware takes, in minutes.
int OverrideRangeMax(bool bWifi, const SFirmwareVersion& version);
// Whether the firmware keeps an override until the next unoccupied period.
bool SupportsHoldOverride(bool bWifi, bool bEFlag, const SFirmwareVersion& version);

} // namespace povyilconfig
