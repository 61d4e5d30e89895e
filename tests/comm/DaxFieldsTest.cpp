// The field encodings shared by every IP-thermostat command.
#include <gtest/gtest.h>

#include <climits>

#include "comm/DaxFields.h"
#include "common/QtPrinters.h"
#include "platform/Time.h"

// Each kind of number takes what a thermostat can mean by it, read by the C
// runtime's rule; anything else (beyond 32 bits, out of the kind's range) is
// refused and leaves the value as it was.
TEST(DaxFields, NumbersOfEachKind)
{
    using dax::Number;
    // A row holds text, kind, whether it is taken and the value afterwards. 'x' reads 0 and '-54F'
    // reads -54, because reading stops at the first non-digit and no digits count as zero. The
    // Plain rows stand at, and one past, each end of the 32-bit range.
    struct Case
    {
        const char16_t* text;
        Number kind;
        bool ok;
        int value;
    } cases[] = {
        {u" 68", Number::Degrees, true, 68},          {u"x", Number::Degrees, true, 0},
        {u"-54F", Number::Degrees, true, -54},        {u"999", Number::Degrees, true, 999},
        {u"-1000", Number::Degrees, false, -1},       {u"2147483647", Number::Plain, true, 2147483647},
        {u"-2147483648", Number::Plain, true, INT_MIN}, {u"2147483648", Number::Plain, false, -1},
        {u"-2147483649", Number::Plain, false, -1},   {u"99999999999999999999", Number::Plain, false, -1},
        {u"100", Number::Percent, true, 100},         {u"101", Number::Percent, false, -1},
        {u"-1", Number::Percent, false, -1},          {u"-1", Number::Count, false, -1},
        {u"65535", Number::Port, true, 65535},        {u"65536", Number::Port, false, -1},
        {u"60", Number::MinutesPerHour, true, 60},    {u"61", Number::MinutesPerHour, false, -1},
        {u"1440", Number::DayMinutes, true, 1440},    {u"1441", Number::DayMinutes, false, -1},
        {u"65536", Number::CloudInterval, false, -1}, {u"255", Number::CloudTimeout, true, 255},
        {u"256", Number::CloudTimeout, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        // Preset to -1, so a refused read shows the value untouched.
        int value = -1;
        EXPECT_EQ(dax::ReadNumber(c.text, c.kind, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
    int value = 0;
    // 'na' counts as no reading and stores NO_VALUE; the refused '12345' leaves that NO_VALUE in
    // place.
    EXPECT_TRUE(dax::ReadTemperature(u"na", value));
    EXPECT_EQ(value, dax::NO_VALUE);
    EXPECT_FALSE(dax::ReadTemperature(u"12345", value));
    EXPECT_EQ(value, dax::NO_VALUE);

    // Several numbers of one reply: one refused refuses them all.
    int cool = 1;
    int heat = 2;
    // Into only queues; nothing is written until Store. 4000 is refused as Degrees, so Store fails
    // and cool and heat keep 1 and 2. Calling the reader reads and returns one number at once.
    dax::NumberReader numbers;
    numbers.Into(cool, u"72", Number::Degrees).Into(heat, u"4000", Number::Degrees);
    EXPECT_EQ(numbers(u"70", Number::Degrees), 70);
    EXPECT_FALSE(numbers.Store());
    EXPECT_EQ(cool, 1);
    EXPECT_EQ(heat, 2);
    // With every queued number in range, Store writes all of them.
    dax::NumberReader good;
    good.Into(cool, u"72", Number::Degrees).Into(heat, u"68", Number::Degrees);
    EXPECT_TRUE(good.Store());
    EXPECT_EQ(cool, 72);
    EXPECT_EQ(heat, 68);

    double pulse = -1;
    EXPECT_TRUE(dax::ReadDecimal(u"2.5", Number::PulseSeconds, pulse));
    EXPECT_DOUBLE_EQ(pulse, 2.5);
    // A negative pulse and one that overflows a double are both refused and keep the earlier 2.5.
    EXPECT_FALSE(dax::ReadDecimal(u"-0.5", Number::PulseSeconds, pulse));
    EXPECT_FALSE(dax::ReadDecimal(u"1e999", Number::PulseSeconds, pulse));
    EXPECT_DOUBLE_EQ(pulse, 2.5);
}

TEST(DaxFields, Words)
{
    // Case is ignored, but the whole word must match: a trailing blank or a prefix is refused.
    EXPECT_TRUE(dax::IsWord(u"yes", u"YES"));
    EXPECT_FALSE(dax::IsWord(u"YES ", u"YES"));
    EXPECT_FALSE(dax::IsWord(u"Y", u"YES"));
}

TEST(DaxFields, ModeAndFanLetters)
{
    // Indexed by code 0..6. Codes 0 and 6 have no letter, and the plan form has none for code 4
    // either, so WithComma adds a comma only after a letter.
    const char16_t* mode[] = {u"", u"A", u"C", u"H", u"E", u"O", u""};
    const char16_t* plan[] = {u"", u"A,", u"C,", u"H,", u"", u"O,", u""};
    for (int code = 0; code <= 6; ++code) {
        EXPECT_EQ(dax::ModeLetter(code), QString::fromUtf16(mode[code])) << code;
        EXPECT_EQ(dax::WithComma(dax::PlanModeLetter(code)), QString::fromUtf16(plan[code])) << code;
    }
    EXPECT_EQ(dax::FanLetter(1), u"A");
    EXPECT_EQ(dax::FanLetter(2), u"O");
    EXPECT_EQ(dax::FanLetter(3), u"");
    EXPECT_EQ(dax::WithComma(dax::FanLetter(3)), u"");
}

TEST(DaxFields, Durations)
{
    using dax::Colons;
    using dax::Number;
    // The result is None when the text is not hours:minutes, Refused when it is but a part is
    // negative or the total exceeds the kind's range, and Read otherwise. Minutes is written only
    // on Read, and text after a second colon is ignored.
    struct Case
    {
        const char16_t* text;
        Number kind;
        Colons read;
        int minutes;
    } cases[] = {
        {u"1:30", Number::Count, Colons::Read, 90},
        {u"01:30", Number::Count, Colons::Read, 90},
        {u"2:00", Number::Count, Colons::Read, 120},
        {u" 0: 5", Number::Count, Colons::Read, 5},
        {u"5", Number::Count, Colons::None, -1},
        {u"-5", Number::Count, Colons::None, -1},
        {u"1 :30", Number::Count, Colons::None, -1},
        {u":30", Number::Count, Colons::None, -1},
        {u"1:", Number::Count, Colons::None, -1},
        {u"", Number::Count, Colons::None, -1},
        {u"1:30:10", Number::Count, Colons::Read, 90},
        // Hours beyond 32 bits once made minutes of them.
        {u"35791395:00", Number::Count, Colons::Refused, -1},
        {u"35791394:07", Number::Count, Colons::Read, 2147483647},
        {u"99999999:00", Number::DayMinutes, Colons::Refused, -1},
        {u"99999999999:00", Number::Count, Colons::Refused, -1},
        {u"-1:30", Number::Count, Colons::Refused, -1},
        {u"1:-30", Number::Count, Colons::Refused, -1},
        {u"24:00", Number::DayMinutes, Colons::Read, 1440},
        {u"23:61", Number::DayMinutes, Colons::Refused, -1},
    };
    // 35791394:07 is 35791394 × 60 + 7 = 2147483647, the largest int, so it reads; 35791395:00
    // would be 2147483700 and is refused instead of wrapping.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        int minutes = -1;
        EXPECT_EQ(dax::ReadDuration(c.text, c.kind, minutes), c.read);
        EXPECT_EQ(minutes, c.minutes);
    }
    // Hours are not padded, but minutes always take two digits: 5 minutes is 0:05.
    EXPECT_EQ(dax::DurationText(90), u"1:30");
    EXPECT_EQ(dax::DurationText(5), u"0:05");
    EXPECT_EQ(dax::DurationText(600), u"10:00");
}

// Commas go first, so no blank that stood before one is left at an end.
TEST(DaxFields, CleanText)
{
    EXPECT_EQ(dax::CleanText(u"  Main St, Suite 4 "_qs), u"Main St Suite 4");
    // A text of commas alone comes back empty.
    EXPECT_EQ(dax::CleanText(u",,"_qs), u"");
    EXPECT_EQ(dax::CleanText(u"a ,"_qs), u"a");
    EXPECT_EQ(dax::CleanText(u", me@example.com ,"_qs), u"me@example.com");
}

namespace {

// Formats a date-time for comparison; a value the conversion rejects shows as '?', so the mismatch
// reads plainly in the failure.
QString Text(const plat::COleDateTime& dt)
{
    plat::SYSTEMTIME st;
    if (!plat::VariantTimeToSystemTime(dt.m_dt, st))
        return u"?"_qs;
    return plat::FormatSystemTime(u"%Y-%m-%d %H:%M:%S", st);
}

} // namespace

TEST(DaxFields, DeviceDatesAndTimes)
{
    // Two-digit years read as 20xx, '/' works like '-', single-digit month and hour are accepted,
    // and seconds are optional. A day the month lacks in a non-leap year is refused, and so is
    // trailing text.
    struct Case
    {
        const char16_t* date;
        const char16_t* time;
        const char16_t* expect; // nullptr: does not parse
    } cases[] = {
        {u"24-03-05", u"14:07", u"2024-03-05 14:07:00"},
        {u"24-03-05", u"14:07:09", u"2024-03-05 14:07:09"},
        {u"09-12-31", u"23:59", u"2009-12-31 23:59:00"},
        {u"24/2/29", u"6:05", u"2024-02-29 06:05:00"},
        {u"23-02-29", u"06:05", nullptr}, // no such day
        {u"24-13-01", u"06:05", nullptr},
        {u"24-03-05", u"24:00", nullptr},
        {u"24-03-05", u"", nullptr},
        {u"", u"10:00", nullptr},
        {u"garbage", u"10:00", nullptr},
        {u"24-03-05x", u"10:00", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.date).toStdString() + " " + QString::fromUtf16(c.time).toStdString());
        // Preset to 1.5, so a failed parse can be seen to leave the value as it was.
        plat::COleDateTime dt(1.5);
        bool ok = dax::ReadDeviceDateTime(c.date, c.time, dt);
        EXPECT_EQ(ok, c.expect != nullptr);
        if (c.expect)
            EXPECT_EQ(Text(dt), QString::fromUtf16(c.expect));
        else
            EXPECT_EQ(dt.m_dt, 1.5); // untouched
    }
    // The parser also takes the four-digit form the writes send.
    plat::COleDateTime dt;
    ASSERT_TRUE(dax::ParseDateTime(u"2024-03-05 14:07", dt));
    // The write form joins date and time with a comma; an invalid value gives ',,' with both
    // fields empty.
    EXPECT_EQ(dax::DeviceDateTimeText(dt), u"2024-03-05,14:07");
    dt.SetStatus(plat::COleDateTime::invalid);
    EXPECT_EQ(dax::DeviceDateTimeText(dt), u",,");

    plat::COleDateTime tod;
    ASSERT_TRUE(dax::ReadTimeOfDay(u"06:30", tod));
    EXPECT_EQ(dax::TimeOfDayText(tod), u"06:30");
    // A time of day carries no date part, so its value is under one whole day.
    EXPECT_LT(tod.m_dt, 1.0);
    EXPECT_FALSE(dax::ReadTimeOfDay(u"6.30", tod));
    EXPECT_FALSE(dax::ReadTimeOfDay(u"25:00", tod));
}

TEST(DaxFields, WordsOfWrites)
{
    EXPECT_EQ(dax::OnOff(true), u"ON");
    EXPECT_EQ(dax::OnOff(false), u"OFF");
    EXPECT_EQ(dax::YesNo(true), u"YES");
    EXPECT_EQ(dax::YesNo(false), u"NO");
}

TEST(DaxFields, DecimalsByTheRuntimeRule)
{
    struct Case
    {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"2.5", 2.5}, {u" -1.25x", -1.25}, {u"3", 3.0},  {u".5", 0.5},  {u"5.", 5.0},   {u"+7.0s", 7.0},
        {u"abc", 0.0}, {u"", 0.0},          {u".", 0.0},  {u"1e2", 100}, {u"1e", 1.0},   {u"2,5", 2.0},
    };
    // Read by the C runtime's rule: leading blanks and a sign are taken, and reading stops where
    // the number can't go on. So '1e' gives 1, '2,5' gives 2, and text with no number gives 0.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(dax::ReadDecimal(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(DaxFields, ColonNumbers)
{
    using dax::Colons;
    struct Case
    {
        const char16_t* text;
        Colons read;
        int days, hours, minutes;
    } cases[] = {
        {u"2:3:15", Colons::Read, 2, 3, 15},     {u"0:0:0", Colons::Read, 0, 0, 0},
        {u" 1: 2: 3", Colons::Read, 1, 2, 3},    {u"2:3", Colons::None, -1, -1, -1},
        {u"2:3:", Colons::None, -1, -1, -1},     {u"a:b:c", Colons::None, -1, -1, -1},
        {u"", Colons::None, -1, -1, -1},         {u"1:24:0", Colons::Refused, -1, -1, -1},
        {u"1:2:60", Colons::Refused, -1, -1, -1}, {u"-1:2:3", Colons::Refused, -1, -1, -1},
        {u"99999999999:0:0", Colons::Refused, -1, -1, -1},
    };
    // Three colon-separated numbers are needed. Hour 24, minute 60, a negative part and one past
    // 32 bits are refused, and the outputs stay -1 unless the read succeeds.
    for (const auto& c : cases) {
        int d = -1, h = -1, m = -1;
        EXPECT_EQ(dax::ReadDaysHoursMinutes(c.text, d, h, m), c.read) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(d, c.days);
        EXPECT_EQ(h, c.hours);
        EXPECT_EQ(m, c.minutes);
    }
}

TEST(DaxFields, ModuleClockAndParsedOrInvalid)
{
    struct Case
    {
        const char16_t* when; // nullptr: an invalid date-time
        const char16_t* text; // nullptr: no two-digit-year form
    } cases[] = {
        {u"2024-03-05 14:07:09", u"24-03-05,14:07:09"},
        {u"2009-12-31 23:59:00", u"09-12-31,23:59:00"},
        {u"2000-01-01 00:00:00", u"00-01-01,00:00:00"},
        {u"2099-12-31 23:59:59", u"99-12-31,23:59:59"},
        {u"1999-12-31 23:59:59", nullptr},
        {u"2100-01-01 00:00:00", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Starts invalid, so the row with no date feeds an invalid value to ModuleClockText.
        plat::COleDateTime dt(0.0, plat::COleDateTime::invalid);
        if (c.when) {
            ASSERT_TRUE(dax::ParseDateTime(c.when, dt));
        }
        QString text = u"untouched"_qs;
        // Only years 2000 to 2099 have the two-digit form; outside them, or for an invalid value,
        // the call returns false and leaves text alone.
        EXPECT_EQ(dax::ModuleClockText(dt, text), c.text != nullptr);
        EXPECT_EQ(text, c.text ? QString::fromUtf16(c.text) : u"untouched"_qs);
    }

    plat::COleDateTime dt = dax::DeviceDateTimeOrInvalid(u"24-03-05", u"14:07");
    EXPECT_EQ(dt.GetStatus(), plat::COleDateTime::valid);
    EXPECT_EQ(Text(dt), u"2024-03-05 14:07:00");
    // A failed parse gives an invalid value whose number is 0.0, not a leftover.
    dt = dax::DeviceDateTimeOrInvalid(u"24-03-05", u"");
    EXPECT_EQ(dt.GetStatus(), plat::COleDateTime::invalid);
    EXPECT_EQ(dt.m_dt, 0.0);
    EXPECT_EQ(dax::TimeOfDayOrInvalid(u"7:05").GetStatus(), plat::COleDateTime::valid);
    EXPECT_EQ(dax::TimeOfDayText(dax::TimeOfDayOrInvalid(u"7:05")), u"07:05");
    EXPECT_EQ(dax::TimeOfDayOrInvalid(u"7h05").GetStatus(), plat::COleDateTime::invalid);
}

// What an unreadable date becomes: the local time moved on, then back to a
// whole ten minutes with the seconds kept.
TEST(DaxFields, ReplacementTimes)
{
    struct Case
    {
        std::int64_t now;
        int days, hours;
        bool round;
        const char16_t* expect;
    } cases[] = {
        {1715336853, 0, 1, true, u"2024-05-10 11:20:33"},  // 10:27:33
        {1715336853, 1, 0, true, u"2024-05-11 10:20:33"},
        {1715336853, 0, 0, false, u"2024-05-10 10:27:33"},
        {1715336853, 30, 0, true, u"2024-06-09 10:20:33"},
        {1715337005, 0, 1, true, u"2024-05-10 11:30:05"},  // 10:30:05 stays on its ten minutes
        {1735689599, 0, 1, true, u"2025-01-01 00:50:59"},  // 23:59:59 on new year's eve
    };
    for (const auto& c : cases) {
        // Pins 'now' for ReplacementTime. 10:27:33 plus an hour is 11:27:33, cut back to 11:20
        // with the 33 seconds kept. The last row crosses midnight into a new year: 23:59:59 plus
        // an hour is 00:59:59, cut to 00:50:59.
        plat::SetNowOverride(c.now);
        plat::COleDateTime dt = dax::ReplacementTime(c.days, c.hours, c.round);
        EXPECT_EQ(dt.GetStatus(), plat::COleDateTime::valid);
        EXPECT_EQ(Text(dt), QString::fromUtf16(c.expect));
    }
    // Cleared so later tests read the real clock again.
    plat::ClearNowOverride();
}
