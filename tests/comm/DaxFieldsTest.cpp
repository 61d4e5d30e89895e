// The field encodings shared by every IP-thermostat command.
#include <gtest/gtest.h>

#include "comm/DaxFields.h"
#include "platform/Time.h"

TEST(DaxFields, NumbersTemperaturesAndWords)
{
    EXPECT_EQ(dax::ReadNumber(u" 68"), 68);
    EXPECT_EQ(dax::ReadNumber(u"x"), 0);
    EXPECT_EQ(dax::ReadTemperature(u"NA"), dax::NO_VALUE);
    EXPECT_EQ(dax::ReadTemperature(u"na"), dax::NO_VALUE);
    EXPECT_EQ(dax::ReadTemperature(u"-54"), -54);
    EXPECT_TRUE(dax::IsWord(u"yes", u"YES"));
    EXPECT_FALSE(dax::IsWord(u"YES ", u"YES"));
    EXPECT_FALSE(dax::IsWord(u"Y", u"YES"));
}

TEST(DaxFields, ModeAndFanLetters)
{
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
    struct Case
    {
        const char16_t* text;
        bool ok;
        int minutes;
    } cases[] = {
        {u"1:30", true, 90}, {u"01:30", true, 90}, {u"2:00", true, 120}, {u" 0: 5", true, 5},
        {u"5", false, -1},   {u"1 :30", false, -1}, {u":30", false, -1}, {u"1:", false, -1},
        {u"", false, -1},    {u"1:30:10", true, 90},
    };
    for (const auto& c : cases) {
        int minutes = -1;
        EXPECT_EQ(dax::ReadDuration(c.text, minutes), c.ok) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(minutes, c.minutes) << QString::fromUtf16(c.text).toStdString();
    }
    EXPECT_EQ(dax::DurationText(90), u"1:30");
    EXPECT_EQ(dax::DurationText(5), u"0:05");
    EXPECT_EQ(dax::DurationText(600), u"10:00");
}

TEST(DaxFields, CleanText)
{
    EXPECT_EQ(dax::CleanText(u"  Main St, Suite 4 "_qs), u"Main St Suite 4");
    EXPECT_EQ(dax::CleanText(u",,"_qs), u"");
}

namespace {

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
    EXPECT_EQ(dax::DeviceDateTimeText(dt), u"2024-03-05,14:07");
    dt.SetStatus(plat::COleDateTime::invalid);
    EXPECT_EQ(dax::DeviceDateTimeText(dt), u",,");

    plat::COleDateTime tod;
    ASSERT_TRUE(dax::ReadTimeOfDay(u"06:30", tod));
    EXPECT_EQ(dax::TimeOfDayText(tod), u"06:30");
    EXPECT_LT(tod.m_dt, 1.0);
    EXPECT_FALSE(dax::ReadTimeOfDay(u"6.30", tod));
    EXPECT_FALSE(dax::ReadTimeOfDay(u"25:00", tod));
}
