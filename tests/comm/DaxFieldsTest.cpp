// The field encodings shared by every IP-thermostat command.
#include <gtest/gtest.h>

#include "comm/DaxFields.h"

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
