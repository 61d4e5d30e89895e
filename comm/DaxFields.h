#pragma once
// How the values of IP-thermostat commands look on the line: the shared field
// encodings of every command table.
#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

#include "platform/COleDateTime.h"

namespace dax {

// A temperature the thermostat reports as "NA" (no reading).
constexpr int NO_VALUE = 2147483647;

// What a number in a reply stands for. Each kind has the values a thermostat
// can mean by it, in one table (kNumberRanges, DaxFields.cpp). A number
// outside them, or beyond 32 bits, is a fault of the reply: the line it came
// on is a failed read and the number is stored nowhere.
enum class Number
{
    Plain,          // any 32-bit number
    Count,          // never negative: days, minutes of a delay or an alert
    Degrees,        // a temperature or setpoint in the thermostat's scale
    Percent,        // relative humidity
    Port,           // a TCP port
    MinutesPerHour, // recirculation and damper run time
    DayMinutes,     // the override timer, a special event: at most a day
    HourOfDay,      // the hours of days, hours and minutes
    MinuteOfHour,   // the minutes of days, hours and minutes
    CloudInterval,  // seconds between cloud connections
    CloudTimeout,   // seconds a cloud connection may take
    PulseSeconds,   // a relay pulse
};

// The field as a number of that kind, read by the C runtime's rule (leading
// blanks, a sign, digits up to the first other character; 0 when there are
// none). False, nValue untouched, when it is not one of that kind.
bool ReadNumber(QStringView field, Number kind, int& nValue);
// A temperature: NO_VALUE for "NA" in any case, else a number of degrees.
bool ReadTemperature(QStringView field, int& nValue);
// A decimal number of that kind (ReadDecimal's reading).
bool ReadDecimal(QStringView field, Number kind, double& dValue);

// The numbers of one reply, each read against its kind. Once any of them was
// not one the thermostat can mean Ok() is false, and the reply is stored
// nowhere: the numbers go to their fields by Store(), all or none.
class NumberReader
{
public:
    int operator()(QStringView field, Number kind);
    int Temperature(QStringView field);
    // Reads the field now; Store() puts it into nTarget.
    NumberReader& Into(int& nTarget, QStringView field, Number kind);
    // Counts a fault found outside the reader (a duration refused).
    void Refuse() { m_bOk = false; }
    bool Ok() const { return m_bOk; }
    // When every number was one the thermostat can mean, stores those read
    // with Into; false, nothing stored, otherwise.
    bool Store();

private:
    bool m_bOk = true;
    std::vector<std::pair<int*, int>> m_stores;
};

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

// What a field of numbers separated by colons held.
enum class Colons
{
    None,    // not that many numbers: the tables say what is stored then
    Refused, // numbers no thermostat means: negative, out of range, beyond 32 bits
    Read,
};
// Minutes from hours and minutes ("%d:%d" as the C library's scanner reads
// it), hours × 60 + minutes, within the kind; nMinutes is untouched unless Read.
Colons ReadDuration(QStringView field, Number kind, int& nMinutes);
// Days, hours and minutes ("%d:%d:%d"), each within its kind; the values are
// untouched unless Read.
Colons ReadDaysHoursMinutes(QStringView field, int& nDays, int& nHours, int& nMinutes);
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

// A text the thermostat keeps as one comma field (a mail setting, a contact,
// the site information): every comma removed, then white space at both ends.
// The login and registration credentials are cleaned as the login digest
// needs them instead (CleanLoginText).
QString CleanText(const QString& strText);

// The switch and flag words of writes.
QString OnOff(bool bOn);   // "ON" / "OFF"
QString YesNo(bool bYes);  // "YES" / "NO"

// A decimal number by the C runtime's rule (leading blanks, sign, digits, a
// point and more digits, an exponent; 0 when there is none, an infinity past
// the largest double); not checked.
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
