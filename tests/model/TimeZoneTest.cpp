/*
 * Checks the Windows time zone table and the CTimeZoneArray built from it for 2024. The tests
 * cover uniqueness in the table and its agreement with Qt's Windows-to-IANA mapping, the array's
 * sort order, the bias and transition rules it derives, lookups by name, and the names reported
 * for the PC's own zone. Zones2024 loads the array once, and all tests then share that copy
 * read-only. Tests that depend on the PC's zone or clock set both with test::PinnedTime inside a
 * block, so each pin ends before the next one starts.
 */
#include <gtest/gtest.h>

#include "TimeTestSupport.h"
#include "model/CTimeZone.h"
#include "model/WindowsZones.h"

#include <QSet>
#include <QTimeZone>

namespace {

// One moment in northern summer and one in northern winter, so New York is on daylight time at the
// first and on standard time at the second, while Sydney is the other way round.
constexpr std::int64_t kJuly2024 = 1720099800;   // 2024-07-04 13:30 UTC
constexpr std::int64_t kJanuary2024 = 1705320000; // 2024-01-15 12:00 UTC

// Builds a transition rule in the Windows day-in-month form: wDay holds the week of the month
// rather than a date, with 5 meaning the last, and wDayOfWeek 0 is Sunday. Example: Rule(3, 0, 2,
// 2) is the second Sunday of March at 02:00.
plat::SYSTEMTIME Rule(int nMonth, int nDayOfWeek, int nWeek, int nHour)
{
    plat::SYSTEMTIME st;
    st.wMonth = static_cast<std::uint16_t>(nMonth);
    st.wDayOfWeek = static_cast<std::uint16_t>(nDayOfWeek);
    st.wDay = static_cast<std::uint16_t>(nWeek);
    st.wHour = static_cast<std::uint16_t>(nHour);
    return st;
}

const CTimeZoneArray& Zones2024()
{
    // A function-local static, so LoadForYear runs on first use only and later callers get the
    // same array; the language makes this first initialisation thread-safe.
    static const CTimeZoneArray zones = [] {
        CTimeZoneArray z;
        z.LoadForYear(2024);
        return z;
    }();
    return zones;
}

} // namespace

// Walks the raw table. Ids, display names and standard names must each be unique, and the first
// IANA id of each entry must be valid for Qt. Outside the listed exceptions, Qt's default IANA id
// for the Windows key must also appear somewhere in the entry's list.
TEST(TimeZoneTable, EveryZoneIsKnownToTheSystemAndAgreesWithTheWindowsMapping)
{
    std::size_t nCount = 0;
    const WindowsZone* pZones = WindowsZones(nCount);
    // Only a lower bound is checked, so the table can grow without this line changing.
    ASSERT_GT(nCount, 130u);
    QSet<QString> keys, displays, standards;
    // Keys the Windows-to-IANA data knows under another default than the table picks,
    // or does not know at all (zones Windows keeps only for old settings).
    const QSet<QString> exceptions = {"Mountain Standard Time (Mexico)", "Mid-Atlantic Standard Time",
                                      "Kamchatka Standard Time"};
    for (std::size_t i = 0; i < nCount; ++i) {
        const WindowsZone& z = pZones[i];
        const QString strKey = QString::fromUtf16(z.pszId);
        EXPECT_FALSE(keys.contains(strKey)) << strKey.toStdString();
        EXPECT_FALSE(displays.contains(QString::fromUtf16(z.pszDisplay))) << strKey.toStdString();
        EXPECT_FALSE(standards.contains(QString::fromUtf16(z.pszStandard))) << strKey.toStdString();
        keys << strKey;
        displays << QString::fromUtf16(z.pszDisplay);
        standards << QString::fromUtf16(z.pszStandard);

        // pszIana may name several IANA zones separated by single spaces; only the first is
        // checked for validity.
        const QList<QByteArray> ids = QByteArray(z.pszIana).split(' ');
        EXPECT_TRUE(QTimeZone(ids.first()).isValid()) << ids.first().constData();
        // The exceptions still need a valid first id; only the comparison with Qt's default is
        // skipped.
        if (exceptions.contains(strKey))
            continue;
        // Qt's default may be any id in the entry's list, not necessarily the first.
        const QByteArray cldr = QTimeZone::windowsIdToDefaultIanaId(strKey.toUtf8());
        EXPECT_TRUE(ids.contains(cldr)) << strKey.toStdString() << " -> " << cldr.constData();
    }
}

// The array holds one valid entry per table entry, ordered by Bias ascending and then by display
// name.
TEST(CTimeZoneArray, SortedByBiasEastToWest)
{
    const CTimeZoneArray& zones = Zones2024();
    std::size_t nCount = 0;
    // Called only for its count, so the array's size can be compared with the table's.
    WindowsZones(nCount);
    ASSERT_EQ(static_cast<std::size_t>(zones.size()), nCount);
    for (qsizetype i = 0; i < zones.size(); ++i) {
        EXPECT_EQ(zones[i].m_bValid, 1);
        if (i > 0) {
            const CTimeZone& a = zones[i - 1];
            const CTimeZone& b = zones[i];
            // Equal biases fall back to display-name order, and the comparison is strict, so two
            // entries with the same bias and name fail here too.
            EXPECT_TRUE(a.m_tzi.Bias < b.m_tzi.Bias
                        || (a.m_tzi.Bias == b.m_tzi.Bias && a.m_strDisplayName < b.m_strDisplayName))
                << a.m_strDisplayName.toStdString() << " / " << b.m_strDisplayName.toStdString();
        }
    }
    EXPECT_EQ(zones.first().m_strDisplayName, QStringLiteral("(UTC+14:00) Kiritimati Island"));
    // Bias is the minutes added to local time to give UTC, so UTC+14:00 gives -14 * 60 = -840 and
    // sorts first, while UTC-12:00 gives 720 and sorts last.
    EXPECT_EQ(zones.first().m_tzi.Bias, -840);
    EXPECT_EQ(zones.last().m_strDisplayName, QStringLiteral("(UTC-12:00) International Date Line West"));
    EXPECT_EQ(zones.last().m_tzi.Bias, 720);
    // Zones of one bias stand together: the US Central zone and its neighbours of bias 360.
    const auto central = std::find_if(zones.begin(), zones.end(),
                                      [](const CTimeZone& z) { return z.m_strKey == u"Central Standard Time"; });
    ASSERT_NE(central, zones.end());
    // UTC-06:00 is 6 hours behind UTC: 6 * 60 = 360.
    EXPECT_EQ(central->m_tzi.Bias, 360);
}

// Compares each listed zone's 2024 rules with the expected bias, daylight bias and transition
// dates; StandardBias is expected to be 0 in every case.
TEST(CTimeZoneArray, RulesComeFromTheZoneDatabase)
{
    struct Case { const char* pszKey; TimeZoneRules rules; };
    // Builds the expected rules; a zone without daylight time gets a daylight bias of 0 and empty
    // ({}) transition dates.
    auto rules = [](int nBias, int nDaylightBias, plat::SYSTEMTIME std, plat::SYSTEMTIME dlt) {
        TimeZoneRules r;
        r.Bias = nBias;
        r.DaylightBias = nDaylightBias;
        r.StandardDate = std;
        r.DaylightDate = dlt;
        return r;
    };
    // Biases need not be whole hours: Newfoundland's 210 is 3 h 30 min, and India's -330 is
    // UTC+05:30.
    const Case cases[] = {
        // Second Sunday of March 02:00 to first Sunday of November 02:00.
        {"Eastern Standard Time", rules(300, -60, Rule(11, 0, 1, 2), Rule(3, 0, 2, 2))},
        // Last Sunday of March 01:00 GMT to last Sunday of October 02:00 BST.
        {"GMT Standard Time", rules(0, -60, Rule(10, 0, 5, 2), Rule(3, 0, 5, 1))},
        {"W. Europe Standard Time", rules(-60, -60, Rule(10, 0, 5, 3), Rule(3, 0, 5, 2))},
        // Southern hemisphere: first Sunday of April 03:00 back, first Sunday of October 02:00 forward.
        {"AUS Eastern Standard Time", rules(-600, -60, Rule(4, 0, 1, 3), Rule(10, 0, 1, 2))},
        {"Tokyo Standard Time", rules(-540, 0, {}, {})},
        {"India Standard Time", rules(-330, 0, {}, {})},
        {"Newfoundland Standard Time", rules(210, -60, Rule(11, 0, 1, 2), Rule(3, 0, 2, 2))},
        {"UTC", rules(0, 0, {}, {})},
        {"UTC-11", rules(660, 0, {}, {})},
    };
    for (const Case& c : cases) {
        // Looked up by Windows key rather than display name, since each case names a key.
        const auto it = std::find_if(Zones2024().begin(), Zones2024().end(),
                                     [&](const CTimeZone& z) { return z.m_strKey == QLatin1String(c.pszKey); });
        ASSERT_NE(it, Zones2024().end()) << c.pszKey;
        EXPECT_EQ(it->m_tzi.Bias, c.rules.Bias) << c.pszKey;
        EXPECT_EQ(it->m_tzi.StandardBias, 0) << c.pszKey;
        EXPECT_EQ(it->m_tzi.DaylightBias, c.rules.DaylightBias) << c.pszKey;
        EXPECT_TRUE(it->m_tzi.StandardDate == c.rules.StandardDate) << c.pszKey;
        EXPECT_TRUE(it->m_tzi.DaylightDate == c.rules.DaylightDate) << c.pszKey;
    }
}

// FindByName matches a standard name or a display name exactly and with case counted. The cases
// show that a name differing from a display name only in its first four characters, such as "(GMT"
// or "XXXX", still matches. A differing offset lies beyond those four characters, so it does not
// match.
TEST(CTimeZoneArray, FindByName)
{
    const CTimeZoneArray& zones = Zones2024();
    const QString strEastern = QStringLiteral("(UTC-05:00) Eastern Time (US & Canada)");
    struct Case { QString strName; QString strDisplay; };
    const Case cases[] = {
        {"Eastern Standard Time", strEastern},                       // standard name
        {strEastern, strEastern},                                    // display name
        {"(GMT-05:00) Eastern Time (US & Canada)", strEastern},      // older prefix
        {"XXXX-05:00) Eastern Time (US & Canada)", strEastern},
        {"(GMT) Coordinated Universal Time", "(UTC) Coordinated Universal Time"},
        {"Russia TZ 2 Standard Time", "(UTC+03:00) Moscow, St. Petersburg"},
        {"Jerusalem Standard Time", "(UTC+02:00) Jerusalem"},
        {"Eastern Daylight Time", ""},                               // daylight names do not count
        {"eastern standard time", ""},                               // case counts
        {"Eastern Time (US & Canada)", ""},
        {"(UTC-06:00) Eastern Time (US & Canada)", ""},              // the offset is past the prefix
        {"Israel Standard Time", ""},                                // keys do not count
        {"", ""},
    };
    for (const Case& c : cases) {
        // On a miss, FindByName gives a default CTimeZone: m_bValid is 0 and the display name is
        // empty, which is why an empty expected display means no match.
        const CTimeZone zone = zones.FindByName(c.strName);
        EXPECT_EQ(zone.m_strDisplayName, c.strDisplay) << c.strName.toStdString();
        EXPECT_EQ(zone.m_bValid, c.strDisplay.isEmpty() ? 0 : 1) << c.strName.toStdString();
    }
    // A miss also leaves both names and all rules at their defaults.
    const CTimeZone empty = zones.FindByName("nowhere");
    EXPECT_TRUE(empty.m_strStandardName.isEmpty() && empty.m_strDaylightName.isEmpty());
    EXPECT_TRUE(empty.m_tzi == TimeZoneRules());
}

// GetZoneName gives the named zone's daylight name only when daylight is asked for and the PC
// itself is on daylight time at the pinned moment. Otherwise it gives the standard name. An
// unknown name gives an empty string either way.
TEST(CTimeZoneArray, ZoneNameFollowsThePcsDaylightState)
{
    const CTimeZoneArray& zones = Zones2024();
    const QString strParis = QStringLiteral("(UTC+01:00) Brussels, Copenhagen, Madrid, Paris");
    {
        test::PinnedTime pin("America/New_York", kJuly2024);
        EXPECT_EQ(zones.GetZoneName(strParis, true), QStringLiteral("Romance Daylight Time"));
        EXPECT_EQ(zones.GetZoneName(strParis, false), QStringLiteral("Romance Standard Time"));
        // The PC's state counts, not the named zone's: Tokyo never changes.
        EXPECT_EQ(zones.GetZoneName("Tokyo Standard Time", true), QStringLiteral("Tokyo Daylight Time"));
        EXPECT_EQ(zones.GetZoneName("nowhere", true), QString());
        EXPECT_EQ(zones.GetZoneName("nowhere", false), QString());
    }
    {
        // New York is on standard time in January, so the standard name comes back even though
        // true is passed.
        test::PinnedTime pin("America/New_York", kJanuary2024);
        EXPECT_EQ(zones.GetZoneName(strParis, true), QStringLiteral("Romance Standard Time"));
    }
    {
        // Tokyo has no daylight time, so the PC's state stays standard in July as well.
        test::PinnedTime pin("Asia/Tokyo", kJuly2024);
        EXPECT_EQ(zones.GetZoneName(strParis, true), QStringLiteral("Romance Standard Time"));
    }
}

// For each pinned IANA zone, the current zone is the array entry whose Windows zone covers it.
// GetPcZoneStateName gives that zone's daylight or standard name according to the season at the
// pinned time.
TEST(CTimeZoneArray, CurrentZoneOfThePc)
{
    const CTimeZoneArray& zones = Zones2024();
    struct Case { const char* pszTz; const char* pszDisplay; const char* pszJuly; const char* pszJanuary; };
    const Case cases[] = {
        {"America/New_York", "(UTC-05:00) Eastern Time (US & Canada)", "Eastern Daylight Time", "Eastern Standard Time"},
        {"UTC", "(UTC) Coordinated Universal Time", "Coordinated Universal Time", "Coordinated Universal Time"},
        // Not the zone the table names, but one of the same Windows zone.
        {"Europe/Amsterdam", "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna", "W. Europe Daylight Time",
         "W. Europe Standard Time"},
        // Renamed IANA zones are found under both names.
        {"Asia/Kolkata", "(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi", "India Standard Time", "India Standard Time"},
        {"Asia/Calcutta", "(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi", "India Standard Time", "India Standard Time"},
        {"Australia/Sydney", "(UTC+10:00) Canberra, Melbourne, Sydney", "AUS Eastern Standard Time",
         "AUS Eastern Daylight Time"},
    };
    for (const Case& c : cases) {
        {
            test::PinnedTime pin(c.pszTz, kJuly2024);
            EXPECT_EQ(zones.GetCurrentZoneName(), QString::fromUtf8(c.pszDisplay)) << c.pszTz;
            EXPECT_EQ(zones.GetCurrentZone().m_strDisplayName, QString::fromUtf8(c.pszDisplay)) << c.pszTz;
            EXPECT_EQ(GetPcZoneStateName(), QString::fromUtf8(c.pszJuly)) << c.pszTz;
        }
        {
            // Sydney's case shows the southern seasons: daylight in January, standard in July.
            test::PinnedTime pin(c.pszTz, kJanuary2024);
            EXPECT_EQ(GetPcZoneStateName(), QString::fromUtf8(c.pszJanuary)) << c.pszTz;
        }
    }
}

// The pinned zone has no entry in the array, so the name is empty and the zone returned is the
// default, invalid one.
TEST(CTimeZoneArray, PcZoneOutsideTheList)
{
    const CTimeZoneArray& zones = Zones2024();
    test::PinnedTime pin("Antarctica/Troll", kJuly2024);
    EXPECT_EQ(zones.GetCurrentZoneName(), QString());
    EXPECT_EQ(zones.GetCurrentZone().m_bValid, 0);
}

// ToTimeZoneInformation copies the bias, rules and names into the Windows structure. Its name
// fields are 32 characters including the terminating NUL, so a 40-character name comes out as 31.
TEST(CTimeZone, ToTimeZoneInformationCutsNames)
{
    const CTimeZone empty;
    EXPECT_EQ(empty.m_bValid, 0);
    EXPECT_TRUE(empty.m_tzi == TimeZoneRules());

    // A copy of the array's entry, so changing its daylight name leaves the shared array
    // untouched.
    CTimeZone zone = Zones2024().FindByName("Eastern Standard Time");
    zone.m_strDaylightName = QString(40, 'd');
    TIME_ZONE_INFORMATION tzi;
    zone.ToTimeZoneInformation(tzi);
    EXPECT_EQ(tzi.Bias, 300);
    EXPECT_EQ(tzi.StandardName, QStringLiteral("Eastern Standard Time"));
    EXPECT_EQ(tzi.DaylightName, QString(31, 'd'));
    EXPECT_EQ(tzi.DaylightBias, -60);
    // Eastern's rules again: daylight time from the second Sunday of March, standard time from the
    // first Sunday of November, both at 02:00.
    EXPECT_TRUE(tzi.DaylightDate == Rule(3, 0, 2, 2));
    EXPECT_TRUE(tzi.StandardDate == Rule(11, 0, 1, 2));
}
