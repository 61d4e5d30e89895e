// What the bulk tasks work out without a thermostat: the count line and the
// summary, setpoints by scale, the override time, time server names, the
// locale's hour form and the clock typed by hand.
#include <gtest/gtest.h>

#include <QLocale>

#include "common/QtPrinters.h"
#include "common/TestDates.h"
#include "dialogs/PovYilTaskRules.h"
#include "ipstat/PovYilClockRules.h"

namespace tasks = povyiltasks;

// For an empty failure list, SummaryText is SettingLine followed by ": COMPLETED"; "thermostat"
// and "location" take an s for any count other than 1, including 0.
TEST(PovYilTaskRules, CountLineAndSummaryUseThePluralOnlyForOtherThanOne)
{
    struct SCase
    {
        int nStats, nLocations;
        const char16_t* pszLine;
    };
    const SCase cases[] = {
        {1, 1, u"Setting 1 thermostat in 1 location"},
        {2, 1, u"Setting 2 thermostats in 1 location"},
        {1, 3, u"Setting 1 thermostat in 3 locations"},
        {0, 2, u"Setting 0 thermostats in 2 locations"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(tasks::SettingLine(c.nStats, c.nLocations), QString::fromUtf16(c.pszLine));
        EXPECT_EQ(tasks::SummaryText(c.nStats, c.nLocations, {}), QString::fromUtf16(c.pszLine) + u": COMPLETED"_qs);
    }
    // The FAILED line keeps its plural whatever the number, as the program always wrote it.
    EXPECT_EQ(tasks::SummaryText(3, 2, {u"Annex : Lobby"_qs}),
              u"Setting 3 thermostats in 2 locations: FAILED to set 1 thermostats:\nAnnex : Lobby\n");
    // Each failed name goes on its own line ending in a newline, in the order given; the count in
    // the FAILED part is the number of names.
    EXPECT_EQ(tasks::SummaryText(1, 1, {u"A : x"_qs, u"B : y"_qs}),
              u"Setting 1 thermostat in 1 location: FAILED to set 2 thermostats:\nA : x\nB : y\n");
}

TEST(PovYilTaskRules, SetpointsByScale)
{
    // Scale code 1 yields the Celsius table and 2 the Fahrenheit table; any other code yields an
    // empty result, which is checked with ASSERT_TRUE or EXPECT_FALSE.
    const auto celsius = tasks::SetpointsForScale(1);
    ASSERT_TRUE(celsius);
    // Fields packed as cool min and max, heat min and max, cool and heat defaults, and deadband;
    // the defaults differ by exactly the deadband for Celsius but by more for Fahrenheit (72 and
    // 68, deadband 2).
    EXPECT_EQ((std::array{celsius->nCoolMin, celsius->nCoolMax, celsius->nHeatMin, celsius->nHeatMax,
                          celsius->nCoolDefault, celsius->nHeatDefault, celsius->nDeadband}),
              (std::array{16, 40, 6, 30, 22, 20, 1}));
    const auto fahrenheit = tasks::SetpointsForScale(2);
    ASSERT_TRUE(fahrenheit);
    EXPECT_EQ((std::array{fahrenheit->nCoolMin, fahrenheit->nCoolMax, fahrenheit->nHeatMin, fahrenheit->nHeatMax,
                          fahrenheit->nCoolDefault, fahrenheit->nHeatDefault, fahrenheit->nDeadband}),
              (std::array{60, 108, 38, 88, 72, 68, 2}));
    EXPECT_FALSE(tasks::SetpointsForScale(0));
    EXPECT_FALSE(tasks::SetpointsForScale(38103)); // a document scale code is no thermostat code
}

TEST(PovYilTaskRules, NoOverrideIsShorterThanTenMinutes)
{
    // Arguments are hours and minutes: 0h 0m is raised to 10 and 0h 20m is kept, while 1h 0m keeps
    // 0 minutes and 23h 50m keeps 50, so only a zero hour raises the minutes.
    EXPECT_EQ(tasks::OverrideMinutes(0, 0), 10);
    EXPECT_EQ(tasks::OverrideMinutes(0, 20), 20);
    EXPECT_EQ(tasks::OverrideMinutes(1, 0), 0);
    EXPECT_EQ(tasks::OverrideMinutes(23, 50), 50);
}

TEST(PovYilTaskRules, TimeServerIsAHostNameOrAnAddress)
{
    struct SCase
    {
        const char16_t* pszName;
        bool bValid;
    };
    // Refused: an empty name or label, a leading or trailing hyphen, a comma, a space or a
    // carriage return; all-digit dotted forms must have four parts, each no higher than 255, and a
    // first part other than 0.
    const SCase cases[] = {
        {u"pool.ntp.org", true},
        {u"time-a.example", true},
        {u"ntp1", true},
        {u"192.168.1.20", true},
        {u"", false},
        {u"pool..org", false},
        {u"-pool.org", false},
        {u"pool-.org", false},
        {u"pool.org,ON", false},
        {u"pool org", false},
        {u"pool.org\r", false},
        {u"300.1.1.1", false},
        {u"1.2.3", false},
        {u"0.1.2.3", false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(tasks::IsHostNameOrIPv4(QString::fromUtf16(c.pszName)), c.bValid) << QString::fromUtf16(c.pszName).toStdString();
    // A label of 64 characters is refused and one of 63 is accepted.
    EXPECT_FALSE(tasks::IsHostNameOrIPv4(QString(64, u'a') + u".org"_qs)); // a label of 64
    EXPECT_TRUE(tasks::IsHostNameOrIPv4(QString(63, u'a') + u".org"_qs));
}

TEST(PovYilTaskRules, HourFormFollowsTheLocale)
{
    // A default-constructed QLocale copies the current default, so this saves it for restoring
    // below.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The United States locale uses the 12-hour form; the German one does not.
    EXPECT_TRUE(tasks::LocaleUsesTwelveHour());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_FALSE(tasks::LocaleUsesTwelveHour());
    QLocale::setDefault(saved);
}

TEST(PovYilTaskRules, ClockTypedByHandMustBeARealDateAndTime)
{
    struct SCase
    {
        int y, mo, d, h, mi, s;
        bool bValid;
    };
    // Cases: 29 February passes in 2028 and fails in 2026; days past the month's end fail; months
    // 0 and 13, hour 24, and minute or second 60 fail; the years 1999 and 2100 are refused.
    const SCase cases[] = {
        {2026, 2, 28, 23, 59, 59, true}, {2028, 2, 29, 0, 0, 0, true}, {2026, 2, 29, 0, 0, 0, false},
        {2026, 2, 31, 10, 0, 0, false},  {2026, 4, 31, 10, 0, 0, false}, {2026, 13, 1, 0, 0, 0, false},
        {2026, 0, 1, 0, 0, 0, false},    {2026, 1, 1, 24, 0, 0, false}, {2026, 1, 1, 0, 60, 0, false},
        {2026, 1, 1, 0, 0, 60, false},   {1999, 12, 31, 0, 0, 0, false}, {2100, 1, 1, 0, 0, 0, false},
    };
    for (const SCase& c : cases) {
        // ClockDate returns an empty result for an invalid date or time.
        const auto date = povyilclock::ClockDate(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(bool(date), c.bValid) << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi;
        if (date && c.bValid) {
            // A valid result equals the test's OLE date value for the same fields.
            EXPECT_EQ(*date, test::Ole(c.y, c.mo, c.d, c.h, c.mi, c.s).m_dt);
        }
    }
}
