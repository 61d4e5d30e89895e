#pragma once
// How the values of IP-thermostat commands look on the line: the shared field
// encodings of every command table.
#include <QString>
#include <QStringView>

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
// "%d:%02d" of minutes ÷ 60 and minutes mod 60.
QString DurationText(int nMinutes);

// White space at both ends and every comma removed.
QString CleanText(const QString& strText);

} // namespace dax
