// The date and time page's rules: time zones both ways, the hour in its three
// forms and the clock line.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "common/TestDates.h"

#include "ipstat/PovYilClockRules.h"
#include "model/SPovYilDateTimeData.h"
#include "platform/Time.h"

using namespace povyilclock;

// ZoneToSend keeps only the text inside the parentheses and drops the space after GMT, so "(GMT
// +5:45) Kathmandu" is sent as "GMT+5:45". A name with no parentheses, or with no closing one,
// gives an empty string.
TEST(PovYilClockRules, ZonesAreSentAsTheTextBetweenTheParentheses)
{
    const QStringList zones = TimeZones();
    ASSERT_EQ(zones.size(), 31);
    EXPECT_EQ(ZoneToSend(zones[7]), u"GMT-5:00");
    EXPECT_EQ(ZoneToSend(u"(GMT +5:45) Kathmandu"_qs), u"GMT+5:45");
    EXPECT_EQ(ZoneToSend(u"(GMT -3:30) Newfoundland"_qs), u"GMT-3:30");
    EXPECT_EQ(ZoneToSend(u"(GMT +10:00) Eastern Australia, Guam, Vladivostok"_qs), u"GMT+10:00");
    EXPECT_EQ(ZoneToSend(u"Kathmandu"_qs), u"");
    EXPECT_EQ(ZoneToSend(u"(GMT +5:45 Kathmandu"_qs), u"");
}

TEST(PovYilClockRules, ZonesReportedByTheThermostatSelectTheirEntry)
{
    const QStringList zones = TimeZones();
    struct Case
    {
        const char16_t* pszZone;
        const char16_t* pszEntryStart;
    };
    // FindZone ignores case ("gmt+5:45" still finds Kathmandu) and returns -1 for a zone name, for
    // an offset the list lacks such as GMT+5:15, and for an empty string.
    const Case cases[] = {
        {u"GMT-5:00", u"(GMT -5:00) Eastern"},  {u"gmt+5:45", u"(GMT +5:45) Kathmandu"},
        {u"GMT-3:30", u"(GMT -3:30) Newfoundland"}, {u"GMT+9:30", u"(GMT +9:30) Adelaide"},
        {u"GMT+10:00", u"(GMT +10:00) Eastern Australia"}, {u"GMT+0:00", u"(GMT +0:00) Western Europe"},
        // Nothing matches: no entry.
        {u"Eastern Standard Time", nullptr}, {u"GMT+5:15", nullptr}, {u"", nullptr},
    };
    for (const Case& c : cases) {
        const int nIndex = FindZone(QString::fromUtf16(c.pszZone));
        if (!c.pszEntryStart) {
            EXPECT_EQ(nIndex, -1) << QString::fromUtf16(c.pszZone).toStdString();
            continue;
        }
        ASSERT_GE(nIndex, 0);
        // Only the start of the entry is compared, because entries go on to list several cities.
        EXPECT_TRUE(zones[nIndex].startsWith(QString::fromUtf16(c.pszEntryStart)))
            << QString::fromUtf16(c.pszZone).toStdString() << " -> " << zones[nIndex].toStdString();
    }
    // The loop below sends each entry and looks it up again. Getting the same index back proves
    // that no two entries share an offset text.
    EXPECT_EQ(zones.value(13), u"(GMT +0:00) Western Europe Time, London, Lisbon, Casablanca");
    // Every entry comes back to itself.
    for (int i = 0; i < zones.size(); ++i)
        EXPECT_EQ(FindZone(ZoneToSend(zones[i])), i) << zones[i].toStdString();
}

// Eight servers with kOtherServer last; removeDuplicates returning 0 proves no name appears twice.
TEST(PovYilClockRules, TimeServersEndWithOther)
{
    QStringList servers = TimeServers();
    ASSERT_EQ(servers.size(), 8);
    EXPECT_EQ(servers.last(), kOtherServer);
    EXPECT_EQ(servers.removeDuplicates(), 0);
}

TEST(PovYilClockRules, HoursInTheirThreeForms)
{
    struct SendCase
    {
        int nHour;
        HourForm form;
        int nSent;
    };
    // In the 12-hour forms, 12 AM is sent as 0, 12 PM as 12 and 1 PM as 13. H24 passes the hour
    // through unchanged.
    const SendCase sent[] = {
        {12, HourForm::Am, 0}, {1, HourForm::Am, 1},  {11, HourForm::Am, 11}, {12, HourForm::Pm, 12},
        {1, HourForm::Pm, 13}, {11, HourForm::Pm, 23}, {0, HourForm::H24, 0}, {17, HourForm::H24, 17},
    };
    for (const SendCase& c : sent)
        EXPECT_EQ(HourToSend(c.nHour, c.form), c.nSent) << c.nHour << " " << int(c.form);

    struct ShownCase
    {
        int nHour24;
        bool bAmPm;
        int nShown;
        HourForm form;
    };
    // HourShown is the reverse of HourToSend. With bAmPm, hour 0 shows as 12 AM and 13 as 1 PM.
    // Without it, the hour stays as it is under H24.
    const ShownCase shown[] = {
        {0, true, 12, HourForm::Am},   {11, true, 11, HourForm::Am}, {12, true, 12, HourForm::Pm},
        {13, true, 1, HourForm::Pm},   {23, true, 11, HourForm::Pm}, {0, false, 0, HourForm::H24},
        {17, false, 17, HourForm::H24},
    };
    for (const ShownCase& c : shown) {
        const SShownHour h = HourShown(c.nHour24, c.bAmPm);
        EXPECT_EQ(h.nHour, c.nShown) << c.nHour24;
        EXPECT_EQ(h.form, c.form) << c.nHour24;
        // Shown and sent again, an hour is itself.
        EXPECT_EQ(HourToSend(h.nHour, h.form), c.nHour24);
    }
}

// ClockLine adds the offset in seconds to the time, so -86400 gives Monday. The last argument
// picks the form: 1 is 12-hour with AM/PM, 2 is 24-hour, and 0 gives an empty line, as does
// NO_CLOCK_OFFSET. Date and time are separated by two spaces.
TEST(PovYilClockRules, ClockLineInTheDisplayForm)
{
    // Tests run in UTC: 2024-03-05 14:07:09 is a Tuesday.
    const std::int64_t t = test::Secs(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(ClockLine(t, 0, 1), u"Tuesday March 05, 2024  02:07 PM");
    EXPECT_EQ(ClockLine(t, 3600, 2), u"Tuesday March 05, 2024  15:07");
    EXPECT_EQ(ClockLine(t, -86400, 2), u"Monday March 04, 2024  14:07");
    EXPECT_EQ(ClockLine(t, 0, 0), u"");
    EXPECT_EQ(ClockLine(t, Elements::SPovYilDateTimeData::NO_CLOCK_OFFSET, 1), u"");
}
