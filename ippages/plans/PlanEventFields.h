#pragma once
// The field groups the vacation page and the event editors share: the mode
// settings of a time program (mode, fan, cool and heat setpoints kept a
// deadband apart) and a date and time entered as month, day, year, hour and
// minute with AM/PM. The controls carry the same ids on every form that has
// them.
#include <QString>
#include <cstdint>

#include "platform/COleDateTime.h"

struct SPovYilSetpointRanges;
namespace plat::ui {
class CControlHost;
class Node;
} // namespace plat::ui

namespace plan {

// Mode settings.
enum : int { IDC_MODE = 1069, IDC_FAN = 1070, IDC_COOL = 1038, IDC_HEAT = 1073, IDC_COOL_SPIN = 2250,
             IDC_HEAT_SPIN = 2251 };

// "Mode" and "Fan" combos, "Cool" and "Heat" setpoints with their spins, as
// rows of captions and fields.
plat::ui::Node ModeSettingsLayout();
// Fills the combos, gives the spins the range 0 to 1 until the limits are
// known, and keeps the setpoints a deadband apart as either changes.
void InitModeSettings(plat::ui::CControlHost& form);
// The setpoint spins step within the thermostat's own limits.
void ApplySetpointRanges(plat::ui::CControlHost& form, const SPovYilSetpointRanges& ranges);
// Shows stored settings. A setpoint of 0 means none was ever set: the stored
// value becomes the usual default of the scale (cool 22 / 72, heat 20 / 68)
// before it is shown. A mode or fan the combos do not offer leaves them.
void ShowModeSettings(plat::ui::CControlHost& form, int32_t nMode, int32_t nFan, int32_t& nCool, int32_t& nHeat,
                      bool bCelsius);
void ClearModeSettings(plat::ui::CControlHost& form);
struct SModeSettings
{
    int32_t nMode = 0;
    int32_t nFan = 0;
    int32_t nCool = 0;
    int32_t nHeat = 0;
};
SModeSettings ReadModeSettings(const plat::ui::CControlHost& form);
// Both setpoints within the thermostat's own limits; false while unknown.
bool ModeSetpointsWithinLimits(const plat::ui::CControlHost& form, const SPovYilSetpointRanges* pRanges);

// A date and time group.
struct SDateTimeIds
{
    int idMonth, idDay, idDaySpin, idYear, idYearSpin, idHour, idHourSpin, idMinute, idMinuteSpin, idAm, idPm;
};
inline constexpr SDateTimeIds kStartFields{2200, 2332, 2252, 2334, 2253, 2336, 2254, 2338, 2255, 2210, 2211};
inline constexpr SDateTimeIds kEndFields{2221, 2340, 2256, 2342, 2257, 2344, 2258, 2345, 2259, 2227, 2228};
// A duration of hours and minutes (special events).
enum : int { IDC_DURATION_HOURS = 3298, IDC_DURATION_MINUTES = 3299, IDC_DURATION_HOURS_SPIN = 3300,
             IDC_DURATION_MINUTES_SPIN = 3301 };

// "MTH", "DAY", "YEAR", "HR", "MIN" fields, each with its caption under it,
// and the AM/PM radios (which start a radio group of their own).
plat::ui::Node DateTimeLayout(const SDateTimeIds& ids);
// Months "Jan" to "Dec", day 1-31, years from nFirstYear to 2099, hours
// 1-12, minutes 0-50 in steps of ten, AM checked.
void InitDateTime(plat::ui::CControlHost& form, const SDateTimeIds& ids, int nFirstYear);
// The hour field and radios follow the thermostat's time display: 1 AM/PM,
// 2 24 hours; any other mode leaves them.
void ApplyTimeDisplay(plat::ui::CControlHost& form, const SDateTimeIds& ids, int nDisplayMode);
void ClearDateTime(plat::ui::CControlHost& form, const SDateTimeIds& ids);
// Shows a date-time; the hour and minute only in a known display mode.
void ShowDateTime(plat::ui::CControlHost& form, const SDateTimeIds& ids, const plat::COleDateTime& dt,
                  int nDisplayMode, bool bDate = true);

enum class DateTimeEntry { Ok, Invalid, NotTenMinutes };
// The date-time the fields name (the hour through AM/PM when a radio is
// checked), seconds 0.
DateTimeEntry ReadDateTime(const plat::ui::CControlHost& form, const SDateTimeIds& ids, plat::COleDateTime& dt);

// A start or an end as the user entered it, checked: a date-time at all, on
// ten minutes, a start not in the past and an end in the future. False,
// after telling the user why, when it cannot be one.
bool ReadEventTime(const plat::ui::CControlHost& form, const SDateTimeIds& ids, bool bStart, plat::COleDateTime& dt);

// The nearest multiple of ten minutes, seconds dropped; the date moves with
// it (23:55 becomes 00:00 of the next day). An invalid date-time stays.
plat::COleDateTime RoundToTenMinutes(const plat::COleDateTime& dt);
// The hour of an AM/PM entry as a 24-hour one: AM 12 is 0, PM adds 12
// except to 12; neither checked leaves it.
int HourFromAmPm(int nHour, bool bAm, bool bPm);

} // namespace plan
