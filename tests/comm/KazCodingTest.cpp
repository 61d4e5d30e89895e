/*
 * Checks the KazCoding helpers that turn controller reply text into numbers and times: thermostat
 * numbers both ways, a scanf-like scanner, a field splitter, and the conversion of clock fields
 * and next-event replies into epoch seconds. Expected times come from Local, so they go through
 * the same plat::SecondsFromLocalTime conversion. Refused inputs run against an output seeded with
 * -7, which pins the rule that a refusal leaves the caller's time as it was.
 */
#include "comm/KazCoding.h"

#include "platform/Time.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

std::int64_t Local(int y, int mo, int d, int h, int mi, int s)
{
    plat::SYSTEMTIME st;
    st.wYear = std::uint16_t(y);
    st.wMonth = std::uint16_t(mo);
    st.wDay = std::uint16_t(d);
    st.wHour = std::uint16_t(h);
    st.wMinute = std::uint16_t(mi);
    st.wSecond = std::uint16_t(s);
    return plat::SecondsFromLocalTime(st);
}

// Thermostat numbers travel as their decimal digits read as hexadecimal: 25 becomes 0x25 = 37 and
// 32 becomes 0x32 = 50. Wire values with a hex letter digit, such as 26 = 0x1A, match no
// thermostat and decode to 0. So does wire 5, which is why only rows above 9 are decoded.
TEST(KazCodingTest, StatNumbersBothWays)
{
    struct Row
    {
        int plain, wire;
    } rows[] = {{1, 1}, {9, 9}, {10, 16}, {15, 21}, {19, 25}, {20, 32}, {25, 37}, {29, 41}, {30, 48}, {32, 50}};
    for (const Row& r : rows) {
        EXPECT_EQ(KazCoding::EncodeStatNumber(r.plain), r.wire) << r.plain;
        if (r.plain > 9) {
            EXPECT_EQ(KazCoding::DecodeStatNumber(r.wire), r.plain) << r.wire;
        }
    }
    // Wire numbers that no thermostat number encodes to.
    for (int n : {5, 15, 26, 31, 42, 47})
        EXPECT_EQ(KazCoding::DecodeStatNumber(n), 0) << n;
}

// Leading spaces are skipped and %d takes a sign. A literal in the format must match, or nothing
// is read. Scanning stops at the first missing field, and an overflowing number is clamped to
// INT_MAX and still counted. Empty text reports 0. Outputs the scan never reaches keep the 0 set
// before the call.
TEST(KazCodingTest, ScanNumbersFollowsTheRuntimeRules)
{
    struct Row
    {
        const char* text;
        const char* format;
        int count;
        int a, b, c;
    } rows[] = {
        {"2:1", "%u:%u", 2, 2, 1, 0},
        {" 37: -5", "%u:%d", 2, 37, -5, 0},
        {"12:30:45", "%d:%d:%d", 3, 12, 30, 45},
        {"24-05-01", "%d-%d-%d", 3, 24, 5, 1},
        {"0:5", "0:%u", 1, 5, 0, 0},
        {"5:7", "0:%u", 0, 0, 0, 0},     // the literal must match
        {"2", "%u:%u", 1, 2, 0, 0},        // the second number is missing
        {"YES", "%d", 0, 0, 0, 0},
        {"99999999999:1", "%d:%d", 2, INT_MAX, 1, 0},
        {"", "%d", 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        int a = 0, b = 0, c = 0;
        EXPECT_EQ(KazCoding::ScanNumbers(QString::fromLatin1(r.text), r.format, {&a, &b, &c}), r.count) << r.text;
        EXPECT_EQ(a, r.a) << r.text;
        EXPECT_EQ(b, r.b) << r.text;
        EXPECT_EQ(c, r.c) << r.text;
    }
}

// Fields stay text, so '0042' keeps its leading zeros.
TEST(KazCodingTest, SplitValueTreatsRunsOfSeparatorsAsOne)
{
    EXPECT_EQ(KazCoding::SplitValue(QStringLiteral("5:KT-200,0042,3.1")),
              (QStringList{"5", "KT-200", "0042", "3.1"}));
    EXPECT_EQ(KazCoding::SplitValue(QStringLiteral("5LFLW::ON,,OFF")), (QStringList{"5LFLW", "ON", "OFF"}));
    EXPECT_TRUE(KazCoding::SplitValue(QString()).isEmpty());
}

// Year 0 stands for 1970 and 24 for 2024, and 38 is the last year accepted. The refused rows mark
// each edge: month 1-12, day 1-31, hour 0-23, minute and second 0-59.
TEST(KazCodingTest, ClockFieldsBecomeLocalTimeWithinTheControllersRange)
{
    std::int64_t t = -7;
    ASSERT_TRUE(KazCoding::ClockTime(0, 1, 1, 0, 0, 0, t));
    EXPECT_EQ(t, Local(1970, 1, 1, 0, 0, 0)) << "year 0 is 1970";
    ASSERT_TRUE(KazCoding::ClockTime(24, 5, 1, 12, 30, 45, t));
    EXPECT_EQ(t, Local(2024, 5, 1, 12, 30, 45));
    ASSERT_TRUE(KazCoding::ClockTime(38, 1, 1, 0, 0, 0, t));
    t = -7;
    struct Row
    {
        int y, mo, d, h, mi, s;
    } refused[] = {{39, 1, 1, 0, 0, 0}, {24, 0, 1, 0, 0, 0}, {24, 13, 1, 0, 0, 0}, {24, 1, 0, 0, 0, 0},
                   {24, 1, 32, 0, 0, 0}, {24, 1, 1, 24, 0, 0}, {24, 1, 1, 0, 60, 0}, {24, 1, 1, 0, 0, 60}};
    for (const Row& r : refused) {
        EXPECT_FALSE(KazCoding::ClockTime(r.y, r.mo, r.d, r.h, r.mi, r.s, t)) << r.y << "-" << r.mo << "-" << r.d;
        EXPECT_EQ(t, -7) << "a refused clock leaves the time alone";
    }
}

// There are two reply forms: 'hh:mm,yy-mm-dd', or three fields whose first (01:02:03 here) plays
// no part. Seconds come out 0 in every case here. Under year 0 the month and day are disregarded,
// as 00-07-04 shows, but hour 24 is still refused.
TEST(KazCodingTest, NextEventInBothForms)
{
    std::int64_t t = -7;
    ASSERT_TRUE(KazCoding::ReadNextEvent(QStringLiteral("06:00,24-05-02"), t));
    EXPECT_EQ(t, Local(2024, 5, 2, 6, 0, 0));
    ASSERT_TRUE(KazCoding::ReadNextEvent(QStringLiteral("01:02:03,18:45,24-12-31"), t));
    EXPECT_EQ(t, Local(2024, 12, 31, 18, 45, 0));
    ASSERT_TRUE(KazCoding::ReadNextEvent(QStringLiteral("00:00,00-00-00"), t));
    EXPECT_EQ(t, Local(1970, 1, 1, 0, 0, 0));
    // Year 0 is 1 January 1970, at the hour and minute of the reply.
    ASSERT_TRUE(KazCoding::ReadNextEvent(QStringLiteral("06:30,00-00-00"), t));
    EXPECT_EQ(t, Local(1970, 1, 1, 6, 30, 0));
    ASSERT_TRUE(KazCoding::ReadNextEvent(QStringLiteral("01:02:03,18:45,00-07-04"), t));
    EXPECT_EQ(t, Local(1970, 1, 1, 18, 45, 0));
    t = -7;
    for (const char* bad : {"", "06:0", "06:00", "06:00,24-13-02", "01:02:03,18:45", "NONE", "06:00,39-01-01",
                            "24:00,00-00-00"})
        EXPECT_FALSE(KazCoding::ReadNextEvent(QString::fromLatin1(bad), t)) << bad;
    EXPECT_EQ(t, -7);
}

} // namespace
