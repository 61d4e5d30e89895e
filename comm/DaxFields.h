#pragma once
// How the values of IP-thermostat commands look on the line: the shared field
// encodings of every command table.
#include <QString>
#include <QStringView>

#include "platform/COleDateTime.h"

namespace dax {

// A temperature the thermostat reports as "NA" (no reading).
constexpr int NO_VALUE = 2147483647;

// A decimal number by the C runtime's rule (0 when there is none).
int ReadNumber(QStringView field);
// A number, or NO_VALUE for "NA" in any case.
int ReadTemperature(QStringView field);
// A flag word: true exactly when the field is the word, case ignored.
bool IsWord(QStringView field, QStringView word);

// Mode letter of a write: A C H E O for codes 1 to 5, nothing for another code.
QString ModeLetter(int nMode);
// The schedule, vacation and event writes know no emergency heat: A C H O for 1, 2, 3, 5.
QString PlanModeLetter(int nMode);
// Fan letter of a write: A for 1, O for 2, nothing for another code.
QString FanLetter(int nFan);
// A letter followed by a comma, or nothing at all when there is no letter.
QString WithComma(const QString& strLetter);

// Reads "%d:%d" (hours, minutes) the way the C library's scanner does; false
// unless both numbers were read.
bool ReadHoursMinutes(QStringView field, int& nHours, int& nMinutes);
// Minutes from "h:m", or false with nMinutes untouched.
bool ReadDuration(QStringView field, int& nMinutes);
// Reads "%d:%d:%d" (days, hours, minutes) as the C library's scanner does;
// false, values untouched, unless all three were read.
bool ReadDaysHoursMinutes(QStringView field, int& nDays, int& nHours, int& nMinutes);
// "%d:%02d" of minutes ÷ 60 and minutes mod 60.
QString DurationText(int nMinutes);

// A date and time of a reply: "20", the date field (two-digit year), a blank
// and the time field, parsed as one local date and time. False (dt untouched)
// when it does not parse.
bool ReadDeviceDateTime(QStringView date, QStringView time, plat::COleDateTime& dt);
// The parser behind it: a four-digit year, month and day ("-", "/" or "."
// between them), blanks, then hours and minutes with optional seconds.
bool ParseDateTime(QStringView text, plat::COleDateTime& dt);
// A time of day alone ("06:30", "6:30:15"); the date part stays 0.
bool ReadTimeOfDay(QStringView text, plat::COleDateTime& dt);
// The same, but a text that does not parse gives an invalid value (day 0).
plat::COleDateTime DeviceDateTimeOrInvalid(QStringView date, QStringView time);
plat::COleDateTime TimeOfDayOrInvalid(QStringView text);
// "%04u-%02u-%02u,%02u:%02u" (date, then hours and minutes); ",," when the
// value is not a valid date and time.
QString DeviceDateTimeText(const plat::COleDateTime& dt);
// "%02u:%02u" of a time of day.
QString TimeOfDayText(const plat::COleDateTime& dt);

// White space at both ends and every comma removed.
QString CleanText(const QString& strText);

// The switch and flag words of writes.
QString OnOff(bool bOn);   // "ON" / "OFF"
QString YesNo(bool bYes);  // "YES" / "NO"

// A decimal number by the C runtime's rule (leading blanks, sign, digits, a
// point and more digits, an exponent; 0 when there is none).
double ReadDecimal(QStringView field);

// The module clock of a write: "%02u-%02u-%02u,%02u:%02u:%02u" with the year
// less 2000. False (text untouched) for a date that is not valid or whose year
// has no two-digit form.
bool ModuleClockText(const plat::COleDateTime& dt, QString& strText);

// The current local time as a date-time value.
plat::COleDateTime LocalNow();
// What a date that did not parse is replaced by: the current local time plus
// the days and hours given, then, when bRound, moved back to a whole ten
// minutes (the seconds are kept).
plat::COleDateTime ReplacementTime(int nDays, int nHours, bool bRound);

} // namespace dax
