/*
 * Tests the plat time functions: OLE date numbers to and from SYSTEMTIME, UTC and local seconds
 * under a chosen TZ, a fixed Now for tests, the tick counters, and strftime-style formatting in
 * the C locale. St builds a SYSTEMTIME and Text prints it, so that a failed comparison shows every
 * field. ScopedTz sets TZ for the length of a block.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <thread>

#include "platform/Time.h"

using plat::SYSTEMTIME;

namespace {

// Only these seven fields are set, and Text prints only these, so comparisons look at nothing
// else.
SYSTEMTIME St(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int dow = 0)
{
    SYSTEMTIME st;
    st.wYear = std::uint16_t(y);
    st.wMonth = std::uint16_t(mo);
    st.wDay = std::uint16_t(d);
    st.wHour = std::uint16_t(h);
    st.wMinute = std::uint16_t(mi);
    st.wSecond = std::uint16_t(s);
    st.wDayOfWeek = std::uint16_t(dow);
    return st;
}

std::string Text(const SYSTEMTIME& st)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d w%d", st.wYear, st.wMonth, st.wDay, st.wHour,
                  st.wMinute, st.wSecond, st.wDayOfWeek);
    return buf;
}

// Sets TZ for one test and restores it.
class ScopedTz
{
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. tzset
    // makes the C library read TZ again.
    explicit ScopedTz(const char* tz)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // Puts TZ back as it was, or unsets it if it was not set, and rereads it.
    ~ScopedTz()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

} // namespace

TEST(OleDate, BeforeAndAfterTheEpochDay)
{
    // With exact set, the wanted time must convert back to the same number within 1e-9. Rows that
    // round, or that name a moment with another canonical number, leave it unset.
    struct Case { double date; SYSTEMTIME want; bool exact; };
    const Case cases[] = {
        {0.0, St(1899, 12, 30, 0, 0, 0, 6), true},
        {1.0, St(1899, 12, 31, 0, 0, 0, 0), true},
        {2.5, St(1900, 1, 1, 12, 0, 0, 1), true},
        {-1.0, St(1899, 12, 29, 0, 0, 0, 5), true},
        // Below day 0 the fraction still counts forward from the day's start.
        {-1.25, St(1899, 12, 29, 6, 0, 0, 5), true},
        {-2.75, St(1899, 12, 28, 18, 0, 0, 4), true},
        {-0.5, St(1899, 12, 30, 12, 0, 0, 6), false}, // same moment as 0.5; 0.5 is the canonical value
        {36526.0, St(2000, 1, 1, 0, 0, 0, 6), true},
        {45356.0 + 50829.0 / 86400.0, St(2024, 3, 5, 14, 7, 9, 2), true},
        {-657434.0, St(100, 1, 1, 0, 0, 0, 5), true},
        {2958465.0 + 86399.0 / 86400.0, St(9999, 12, 31, 23, 59, 59, 5), true},
        // Rounded to the second, forward across midnight on both sides of day 0.
        {0.9999999999, St(1899, 12, 31, 0, 0, 0, 0), false},
        {-1.9999999999, St(1899, 12, 30, 0, 0, 0, 6), false},
        {1.0 / 86400.0 * 0.4, St(1899, 12, 30, 0, 0, 0, 6), false},
        {1.0 / 86400.0 * 0.6, St(1899, 12, 30, 0, 0, 1, 6), false},
    };
    for (const auto& c : cases) {
        SYSTEMTIME st;
        ASSERT_TRUE(plat::VariantTimeToSystemTime(c.date, st)) << c.date;
        EXPECT_EQ(Text(st), Text(c.want)) << c.date;
        if (c.exact) {
            double back = 12345;
            ASSERT_TRUE(plat::SystemTimeToVariantTime(c.want, back)) << c.date;
            EXPECT_NEAR(back, c.date, 1e-9) << Text(c.want);
        }
    }
}

TEST(OleDate, RefusesWhatItCannotHold)
{
    SYSTEMTIME st;
    // NaN, infinity, one day before year 100, one day past 9999-12-31 and 1e300 are all refused.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -657435.0, 2958466.0, 1e300})
        EXPECT_FALSE(plat::VariantTimeToSystemTime(bad, st)) << bad;
    double d = 0;
    // Refused: Feb 29 in 2023, month 13, April 31, year 99, hour 24, minute 60 and second 60.
    for (const SYSTEMTIME& bad : {St(2023, 2, 29), St(2024, 13, 1), St(2024, 4, 31), St(99, 12, 31),
                                  St(2024, 1, 1, 24), St(2024, 1, 1, 0, 60), St(2024, 1, 1, 0, 0, 60)})
        EXPECT_FALSE(plat::SystemTimeToVariantTime(bad, d)) << Text(bad);
    EXPECT_TRUE(plat::SystemTimeToVariantTime(St(2024, 2, 29), d));
    // 45356 is 2024-03-05, and five days earlier is Feb 29, giving 45351.
    EXPECT_EQ(d, 45351.0);
}

TEST(LocalTime, ConvertsBothWaysInTheProcessZone)
{
    // 2024-03-05 14:07:09 UTC, a Tuesday.
    const std::int64_t t = 1709647629;
    SYSTEMTIME st;
    ASSERT_TRUE(plat::UtcTimeFromSeconds(t, st));
    EXPECT_EQ(Text(st), Text(St(2024, 3, 5, 14, 7, 9, 2)));
    EXPECT_EQ(plat::SecondsFromUtcTime(st), t);
    {
        // One hour ahead of UTC in winter, with summer time from the last Sunday of March to 03:00
        // on the last Sunday of October, so 14:07 UTC reads 15:07.
        ScopedTz tz("CET-1CEST,M3.5.0,M10.5.0/3");
        ASSERT_TRUE(plat::LocalTimeFromSeconds(t, st));
        EXPECT_EQ(Text(st), Text(St(2024, 3, 5, 15, 7, 9, 2)));
        EXPECT_EQ(plat::SecondsFromLocalTime(st), t);
        // Summer time: two hours ahead.
        ASSERT_TRUE(plat::LocalTimeFromSeconds(1720000000, st));
        EXPECT_EQ(Text(st), Text(St(2024, 7, 3, 11, 46, 40, 3)));
        EXPECT_EQ(plat::SecondsFromLocalTime(st), 1720000000);
        // A day past the month's end rolls over.
        EXPECT_EQ(plat::SecondsFromLocalTime(St(2024, 2, 31, 0, 0, 0)), plat::SecondsFromLocalTime(St(2024, 3, 2)));
    }
    // Each of these gives -1, whereas the Feb 31 above rolls over: year 1899, month 0, day 32 and
    // hour 24 are refused.
    for (const SYSTEMTIME& bad : {St(1899, 1, 1), St(2024, 0, 1), St(2024, 1, 32), St(2024, 1, 1, 24)})
        EXPECT_EQ(plat::SecondsFromLocalTime(bad), -1) << Text(bad);
    // Seconds too far out to convert give false.
    EXPECT_FALSE(plat::LocalTimeFromSeconds(std::numeric_limits<std::int64_t>::max() / 2, st));
}

TEST(Now, TestsCanFixTheClock)
{
    plat::SetNowOverride(1709647629);
    EXPECT_EQ(plat::Now(), 1709647629);
    SYSTEMTIME st;
    plat::GetLocalTime(st);
    EXPECT_EQ(Text(st), Text(St(2024, 3, 5, 14, 7, 9, 2))); // TZ=UTC
    plat::GetSystemTime(st);
    EXPECT_EQ(Text(st), Text(St(2024, 3, 5, 14, 7, 9, 2)));
    // The fixed moment equals the OLE number used in the OleDate table.
    EXPECT_NEAR(plat::NowAsOleDate(), 45356.0 + 50829.0 / 86400.0, 1e-9);
    plat::ClearNowOverride();
    // Once the override is cleared, Now follows the real clock to within a second.
    EXPECT_LE(std::llabs(plat::Now() - std::int64_t(std::time(nullptr))), 1);
}

// Ticks are milliseconds: they grow as the steady clock does around them,
// however long the machine keeps this thread waiting.
TEST(TickCount, GrowsWithTime)
{
    using Clock = std::chrono::steady_clock;
    // Milliseconds since t, truncated.
    const auto msSince = [](Clock::time_point t) {
        return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
    };
    const auto before = Clock::now();
    const std::uint64_t a = plat::GetTickCount64();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::uint64_t b = plat::GetTickCount64();
    // 25 allows for coarse ticks over a 30 ms sleep. The upper bound holds the ticks to the steady
    // time measured around them, plus 1 for rounding.
    EXPECT_GE(b - a, 25u);
    EXPECT_LE(b - a, msSince(before) + 1);
    // b is cut to 32 bits for the 32-bit counter, and the unsigned difference still holds if the
    // counter wraps between the two reads.
    EXPECT_LE(std::uint32_t(plat::GetTickCount() - std::uint32_t(b)), msSince(before) + 1);
}

TEST(FormatTime, CLocaleConversions)
{
    const SYSTEMTIME afternoon = St(2024, 3, 5, 14, 7, 9);
    const SYSTEMTIME midnight = St(2023, 1, 1, 0, 0, 0);
    struct Case { const char16_t* format; SYSTEMTIME st; const char* want; };
    // %#d and %#H drop the leading zero. %j for March 5 2024 is 31+29+5 = 065. %U counts
    // Sunday-first weeks and %W Monday-first, so 2023-01-01, a Sunday, gives 01 and 00. An unknown
    // %Q and a lone trailing % come out as written, and year 100 is not padded.
    const Case cases[] = {
        {u"%m/%d/%Y  %H:%M:%S", afternoon, "03/05/2024  14:07:09"},
        {u"%m/%d/%y %H:%M:%S   ", afternoon, "03/05/24 14:07:09   "},
        {u"%A %B %d, %Y  %I:%M %p", afternoon, "Tuesday March 05, 2024  02:07 PM"},
        {u"%A %B %d, %Y  %H:%M", afternoon, "Tuesday March 05, 2024  14:07"},
        {u"%I:%M %p", midnight, "12:00 AM"},
        {u"%a %b %#d %#H", afternoon, "Tue Mar 5 14"},
        {u"%j %U %W %w", afternoon, "065 09 10 2"},
        {u"%j %U %W %w", midnight, "001 01 00 0"},
        {u"%c|%x|%X", afternoon, "03/05/24 14:07:09|03/05/24|14:07:09"},
        {u"%#x", afternoon, "Tuesday, March 5, 2024"},
        {u"100%% %Q %", afternoon, "100% %Q %"},
        {u"%Y", St(100, 1, 1), "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::FormatSystemTime(c.format, c.st), QString(c.want)) << c.want;
    // A month of 13 gives an empty string.
    EXPECT_EQ(plat::FormatSystemTime(u"%d", St(2024, 13, 1)), QString());
    // The seconds are read in the process zone, UTC here, so the text matches the UTC time.
    EXPECT_EQ(plat::FormatLocalTime(u"%Y-%m-%d %H:%M:%S", 1709647629), "2024-03-05 14:07:09");
}
