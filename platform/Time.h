#pragma once
#include <QString>
#include <QStringView>
#include <QTime>
#include <cstdint>

#include "platform/COleDateTime.h"

// Clocks and calendar conversions. "Now" can be fixed by tests; local time
// follows the process time zone (TZ).
namespace plat {

// Milliseconds since the system started (counting suspended time); the 32-bit
// count wraps after 49.7 days.
std::uint32_t GetTickCount();
std::uint64_t GetTickCount64();

// Seconds since 1970-01-01 UTC.
std::int64_t Now();
// Fixes Now() (and GetLocalTime/GetSystemTime) at a value until cleared.
void SetNowOverride(std::int64_t t);
void ClearNowOverride();

// A calendar time broken into fields; wDayOfWeek 0 is Sunday.
struct SYSTEMTIME
{
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;

    bool operator==(const SYSTEMTIME&) const = default;
};

// The current time as local time or as UTC.
void GetLocalTime(SYSTEMTIME& st);
void GetSystemTime(SYSTEMTIME& st);

// Seconds since 1970 to fields and back. The From* functions fail (false)
// for times before year 1 or after 9999. The To* functions answer -1 for
// fields outside their ranges (year 1900..9999, month 1..12, day 1..31,
// hour 0..23, minute and second 0..59); a day past the month's end rolls
// into the next month. Local times in a daylight-saving gap or overlap
// resolve as the C library's mktime does.
bool LocalTimeFromSeconds(std::int64_t t, SYSTEMTIME& st);
bool UtcTimeFromSeconds(std::int64_t t, SYSTEMTIME& st);
std::int64_t SecondsFromLocalTime(const SYSTEMTIME& st);
std::int64_t SecondsFromUtcTime(const SYSTEMTIME& st);

// OLE date values: days since 1899-12-30 00:00, the fraction being the time
// of day. For negative values the fraction still counts forward from the
// start of the day, so -1.25 is 1899-12-29 06:00. Valid for years 100 to
// 9999; times are whole seconds (milliseconds are ignored on the way in and
// rounded away on the way out).
bool SystemTimeToVariantTime(const SYSTEMTIME& st, double& date);
bool VariantTimeToSystemTime(double date, SYSTEMTIME& st);
// The current local time as an OLE date value.
double NowAsOleDate();
// The time of day of a date-time, as time fields show it; an invalid time
// for a date-time that is not valid.
QTime TimeOfDay(const COleDateTime& dt);
// A time of day as a date-time on day 0 (30 December 1899).
COleDateTime FromTimeOfDay(const QTime& time);

// strftime in the C locale with the Windows runtime's conversions:
// %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %z %Z %%, and
// "#" to drop leading zeros (%#d). %c is "%m/%d/%y %H:%M:%S", %x "%m/%d/%y",
// %X "%H:%M:%S". Unknown conversions are copied as written.
QString FormatSystemTime(QStringView format, const SYSTEMTIME& st);
// The same for seconds since 1970, shown as local time; empty when the time
// cannot be converted.
QString FormatLocalTime(QStringView format, std::int64_t t);

} // namespace plat
