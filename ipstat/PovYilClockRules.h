#pragma once
// What the date and time page works out from texts and numbers alone: the
// time zones it offers and how a zone travels to and from the thermostat,
// the time servers, the 12- and 24-hour forms of the hour and the clock line.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace povyilclock {

// The zones of the list, in order.
QStringList TimeZones();
// What is written for a zone entry: the text between the parentheses without
// spaces ("GMT-5:00"); empty when the entry has no parentheses.
QString ZoneToSend(const QString& strEntry);
// The entry that shows a zone the thermostat reported: the first one that
// begins with the zone written as the list writes it ("GMT-5:00" as
// "(GMT -5:00"), without regard to case; -1 when none does, so that no zone
// the thermostat did not name is shown, nor sent back unchosen.
int FindZone(const QString& strZone);

// The time servers of the list: public servers, then "Other", whose name
// comes from the edit beside the list.
QStringList TimeServers();
inline const QString kOtherServer = QStringLiteral("Other");

// Which of the three hour forms the manual fields use.
enum class HourForm
{
    Am,
    Pm,
    H24,
};
// The 24-hour value sent for the hour typed in that form: 12 AM is 0, PM
// adds 12 to every hour but 12.
int HourToSend(int nHour, HourForm form);
// An hour of the day as the manual fields show it: 1 to 12 with AM or PM,
// or as it is in the 24-hour form.
struct SShownHour
{
    int nHour = 0;
    HourForm form = HourForm::H24;
};
SShownHour HourShown(int nHour24, bool bAmPm);

// The date and time of fields typed by hand, as the thermostat keeps it
// (a two-digit year: 2000 to 2099); none when it is no real date and time.
std::optional<double> ClockDate(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);

// The running clock: the PC's time plus the thermostat's offset in the
// thermostat's display form (1 AM/PM, 2 24-hour); empty for another form or
// without an offset.
QString ClockLine(std::int64_t tNow, std::int32_t nOffset, int nDisplayMode);

} // namespace povyilclock
