#pragma once
// Rules shared by the time-program pages of an IP thermostat, apart from the
// widgets that show them: weekdays and their codes, the ten-minute steps of
// start times, occupancy words, relay functions and relay pulse lengths.
#include <QString>
#include <QTime>
#include <array>
#include <span>

struct SPovYilSetpointRanges;

namespace plan {

// A weekday of the day tabs: its tab (day) id, the code the thermostat uses,
// and its Copy check box with caption.
struct SDay
{
    int nTabID;
    const char16_t* pszCode;
    int idCopy;
    const char16_t* pszCopy;
};
// Sunday to Saturday: the order in which copies are written.
extern const std::array<SDay, 7> kDays;
// The day of a tab id; null for any other id.
const SDay* FindDay(int nTabID);
// "SU" ... "SA" for a weekday tab id; empty for any other.
QString DayCode(int nTabID);

// Start times move in steps of ten minutes: a minute the user stepped or
// typed to becomes the nearest step in the direction it came from (51 wraps
// to 0 of the same hour, 59 comes down to 50, 41 goes up to 50, 37 down to 30).
int SnapMinuteToTen(int nMinute);
// The time of day with the minute snapped and no seconds.
QTime SnapTimeToTen(const QTime& time);

// The thermostat's own setpoint limits hold every cool and every heat
// setpoint given (both ends included); false while the limits are unknown.
bool WithinSetpointLimits(const SPovYilSetpointRanges* pRanges, std::span<const int> cools, std::span<const int> heats);
// What a page says when they do not: nothing is written.
QString SetpointLimitsMessage();

QString OccupancyToText(bool bOccupied);       // "Occupied" / "Unoccupied"
bool TextToOccupancy(const QString& strText);  // true only for "Occupied", any case

// The relay output's functions: combo entries in order, with their codes.
struct SRelayFunction
{
    const char16_t* pszEntry;
    int nCode;
};
extern const std::array<SRelayFunction, 6> kRelayFunctions;
enum RelayFunction : int { RF_OFF = 0, RF_HUMIDIFY = 1, RF_DEHUMIDIFY = 2, RF_DAMPER = 3, RF_MANUAL = 4, RF_SCHEDULE = 5 };
// The thermostat's word for a function ("DAMPER", "HUM", "DEHUM", "AUX",
// "SCH", any case) as a code; 0 for any other word.
int RelayFunctionCode(const QString& strWord);
// The word written for a code; "OFF" for any code outside 1 to 5.
QString RelayFunctionWord(int nCode);

// Relay pulses last 0.2 to 2.0 seconds in steps of a tenth.
constexpr int kMinPulseTenths = 2;
constexpr int kMaxPulseTenths = 20;
// The pulse a field's text stands for, within the limits; a text that holds
// no number stands for the nearest allowed length, the shortest.
float PulseSeconds(const QString& strText);
// What the field shows after it is left: a value outside the limits becomes
// the nearest one ("0.2", "2.0"), as does a text without a number; a value
// within them stays as typed.
QString ClampPulseText(const QString& strText);
// A spin press on the field: one tenth up (+1) or down (-1) within the limits.
QString StepPulseText(const QString& strText, int nDirection);
// A pulse as the field shows it: "%0.1f".
QString PulseText(float fSeconds);

} // namespace plan
