#pragma once
// How the KAZ controller's replies and numbers are read: thermostat numbers on
// the wire, numbers out of reply values, the clock and next-event replies.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace KazCoding {

// Thermostat numbers of 10 and above travel with their decimal digits read as
// hexadecimal (25 is sent as 37); the inverse gives 0 for a number that no
// thermostat number encodes to.
int EncodeStatNumber(int n);
int DecodeStatNumber(int n);

// Reads numbers out of a reply value as the C runtime's scanf does with a
// format of "%d" or "%u" conversions and literal characters: blanks before a
// number are skipped, a blank in the format matches any run of blanks, every
// other character must match. Numbers beyond 32 bits saturate. Each number
// read is stored at once; returns how many were read before the first mismatch.
int ScanNumbers(QStringView text, std::string_view format, std::initializer_list<int*> values);

// The fields of a reply value split at ":" and "," (runs count as one).
QStringList SplitValue(const QString& strValue);

// The local time of a controller's date and clock fields; year 0 means 1970,
// others 2000 + yy. False outside 1970..2038, month 1..12, day 1..31, hour
// 0..23, minute and second 0..59.
bool ClockTime(int nYear2, int nMonth, int nDay, int nHour, int nMinute, int nSecond, std::int64_t& tTime);

// The next scheduled event: "%d:%d,%d-%d-%d" (hour, minute, year, month,
// day), or with three leading numbers when the sixth character is ":". Year 0
// is 1 January 1970 at that hour and minute. False when the value does not
// read or is no date.
bool ReadNextEvent(const QString& strValue, std::int64_t& tTime);

} // namespace KazCoding
