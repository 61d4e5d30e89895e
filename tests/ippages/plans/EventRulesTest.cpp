// Rules behind the vacation, events, e-mail and weather pages: times rounded
// to ten minutes across midnight, AM/PM hours, the date-time a user entered,
// text addresses of mobile carriers and the weather host's answer.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include "ippages/plans/EmailRules.h"
#include "ippages/plans/PlanEventFields.h"
#include "ippages/plans/WeatherReply.h"
#include "platform/Time.h"

namespace {

// Builds a date-time from calendar fields by way of a SYSTEMTIME and its variant-time value; if
// the conversion fails, the test is marked failed, but a date-time is still returned so the case
// list can be built.
plat::COleDateTime At(int y, int mo, int d, int h, int mi, int s = 0)
{
    plat::SYSTEMTIME st;
    st.wYear = uint16_t(y);
    st.wMonth = uint16_t(mo);
    st.wDay = uint16_t(d);
    st.wHour = uint16_t(h);
    st.wMinute = uint16_t(mi);
    st.wSecond = uint16_t(s);
    double dValue = 0;
    EXPECT_TRUE(plat::SystemTimeToVariantTime(st, dValue));
    return plat::COleDateTime(dValue);
}

// Formats as "YYYY-MM-DD HH:MM:SS" so rounded results compare as plain strings and failures print
// readably; a value that cannot convert shows as "?".
QString Text(const plat::COleDateTime& dt)
{
    plat::SYSTEMTIME st;
    if (!plat::VariantTimeToSystemTime(dt.m_dt, st))
        return QStringLiteral("?");
    return plat::FormatSystemTime(u"%Y-%m-%d %H:%M:%S", st);
}

// Reads a stored weather reply from the test data directory; a file that will not open fails the
// test and gives empty bytes.
QByteArray Sample(const char* pszName)
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA_DIR "/weather/") + QString::fromLatin1(pszName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << pszName;
    return file.readAll();
}

} // namespace

TEST(EventRules, TimesRoundToTheNearestTenMinutesAcrossMidnight)
{
    struct Case
    {
        plat::COleDateTime from;
        const char* pszRounded;
    };
    // 10:05 rounds up to 10:10 and 10:04:59 down to 10:00; 23:55 carries into the next day, 23:57
    // on 31 December into the next year, and 23:59 on 28 February 2028 into the leap day.
    const Case cases[] = {
        {At(2026, 7, 1, 10, 5), "2026-07-01 10:10:00"},
        {At(2026, 7, 1, 10, 4, 59), "2026-07-01 10:00:00"},
        {At(2026, 7, 1, 14, 55), "2026-07-01 15:00:00"},
        {At(2026, 7, 1, 10, 30), "2026-07-01 10:30:00"},
        {At(2026, 7, 1, 23, 55), "2026-07-02 00:00:00"},
        {At(2026, 12, 31, 23, 57), "2027-01-01 00:00:00"},
        {At(2028, 2, 28, 23, 59), "2028-02-29 00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(plan::RoundToTenMinutes(c.from)), QString::fromLatin1(c.pszRounded)) << Text(c.from).toStdString();
    // A date-time the thermostat did not give stays as it is.
    const plat::COleDateTime none(0.3, plat::COleDateTime::invalid);
    // An invalid value comes back unchanged, checked with the date-time's own equality.
    EXPECT_EQ(plan::RoundToTenMinutes(none), none);
}

TEST(EventRules, AmPmHours)
{
    struct Case
    {
        int nHour;
        bool bAm, bPm;
        int n24;
    };
    // Twelve is the awkward hour: 12 AM becomes 0 and 12 PM stays 12, while 1 PM becomes 13 and 11
    // PM becomes 23.
    const Case cases[] = {
        {12, true, false, 0},  {12, false, true, 12}, {1, true, false, 1},
        {1, false, true, 13},  {11, false, true, 23}, {15, false, false, 15},  // neither checked: as typed
    };
    for (const Case& c : cases)
        EXPECT_EQ(plan::HourFromAmPm(c.nHour, c.bAm, c.bPm), c.n24) << c.nHour << c.bAm << c.bPm;
}

TEST(EventRules, TextAddressesOfMobileCarriers)
{
    const QStringList& names = email::CarrierNames();
    // Twenty carriers with gateways plus "Other" as the last entry, which is why the first twenty
    // names are taken as the carriers below.
    ASSERT_EQ(names.size(), 21);
    EXPECT_EQ(names.first(), u"Verizon");
    EXPECT_EQ(names.last(), u"Other");
    // Every carrier but "Other" has a gateway, each its own.
    QStringList domains;
    for (const QString& name : names.mid(0, 20))
        domains << email::CarrierDomain(name);
    EXPECT_FALSE(domains.contains(QString()));
    // Twenty distinct domains across twenty carriers proves no two carriers share a gateway.
    EXPECT_EQ(QSet<QString>(domains.begin(), domains.end()).size(), 20);
    EXPECT_TRUE(email::CarrierDomain(u"Other"_qs).isEmpty());

    struct Case
    {
        const char* pszAddress;
        bool bHasMobile;
        const char* pszMobile;
        const char* pszCarrier;
    };
    const Case cases[] = {
        {"5550100@vtext.com", true, "5550100", "Verizon"},
        {"5550100@VText.COM", true, "5550100", "Verizon"},         // any case
        {"5550100@sms.example.com", true, "5550100", "Other"},     // unknown gateway
        {"txt.att.net", false, "", "AT&T (formerly Cingular)"},    // no "@": the whole text is the domain
        {"somebody", false, "", "Other"},
        {"", false, "", "Other"},
        {"a@b@tmomail.net", true, "a", "Other"},                   // the first "@" splits
    };
    for (const Case& c : cases) {
        const email::STextAddress parts = email::SplitTextAddress(QString::fromLatin1(c.pszAddress));
        EXPECT_EQ(parts.bHasMobile, c.bHasMobile) << c.pszAddress;
        EXPECT_EQ(parts.strMobile, QString::fromLatin1(c.pszMobile)) << c.pszAddress;
        EXPECT_EQ(parts.strCarrier, QString::fromLatin1(c.pszCarrier)) << c.pszAddress;
    }
    // The lower-case name still finds T-Mobile's gateway, and the address is joined as number,
    // "@", domain.
    EXPECT_EQ(email::TextAddress(u"5550100"_qs, email::CarrierDomain(u"t-mobile"_qs)), u"5550100@tmomail.net");
}

TEST(EventRules, TheWeatherHostsAnswer)
{
    const weather::SReply full = weather::ParseReply(Sample("full.xml"));
    ASSERT_EQ(full.kind, weather::SReply::Kind::Conditions);
    EXPECT_EQ(full.lastUpdate.value_or(QString()), u"Sunday, December 13 at 9:45am CST");
    EXPECT_EQ(full.temperature.value_or(QString()), u"41.5\u00B0F");
    // The whole-number field keeps only the integer part: 41.5 gives 41, not 42.
    EXPECT_EQ(full.nTemperature, 41);
    EXPECT_EQ(full.feelsLike.value_or(QString()), u"37\u00B0F");
    EXPECT_EQ(full.humidity.value_or(QString()), u"64%");
    EXPECT_EQ(full.nHumidity, 64);
    EXPECT_EQ(full.wind.value_or(QString()), u"9 mph NW");
    ASSERT_TRUE(full.days[0].has_value());
    EXPECT_EQ(full.days[0]->strDay, u"Sunday");
    EXPECT_EQ(full.days[0]->strDate, u"12/13");
    EXPECT_EQ(full.days[0]->strHigh, u"45\u00B0F");
    EXPECT_EQ(full.days[0]->strLow, u"30\u00B0F");
    EXPECT_FALSE(full.days[6].has_value());   // day 7 has no low
    EXPECT_EQ(full.icons[0], u"http://icons.example.test/forecast/cloudy.png?size=64");
    // Days with the same forecast picture share one address.
    EXPECT_EQ(full.icons[1], full.icons[0]);
    EXPECT_TRUE(full.icons[3].isEmpty());

    // Groups missing one element are left out; "year" is needed though not shown.
    const weather::SReply partial = weather::ParseReply(Sample("partial.xml"));
    ASSERT_EQ(partial.kind, weather::SReply::Kind::Conditions);
    EXPECT_FALSE(partial.lastUpdate.has_value());   // no time zone
    EXPECT_EQ(partial.temperature.value_or(QString()), u"-3\u00B0C");
    EXPECT_EQ(partial.nTemperature, -3);
    EXPECT_FALSE(partial.humidity.has_value());     // no units
    EXPECT_FALSE(partial.feelsLike.has_value());
    EXPECT_EQ(partial.wind.value_or(QString()), u"12 km/h E");
    EXPECT_TRUE(partial.icons[0].isEmpty());        // no quotes, no address

    // A well-formed reply flagged invalid is NotValid; unparsable XML, the wrong root element or
    // no bytes at all give NoDocument.
    EXPECT_EQ(weather::ParseReply(Sample("not-valid.xml")).kind, weather::SReply::Kind::NotValid);
    for (const char* pszName : {"broken.xml", "other-root.xml"})
        EXPECT_EQ(weather::ParseReply(Sample(pszName)).kind, weather::SReply::Kind::NoDocument) << pszName;
    EXPECT_EQ(weather::ParseReply(QByteArray()).kind, weather::SReply::Kind::NoDocument);
    // Beyond the size limit an answer is not read at all.
    QByteArray huge = Sample("full.xml");
    // The padding of kMaxReplyBytes spaces goes before "<valid>", so the XML stays well formed; a
    // NoDocument result therefore comes from the size limit and not from a parse error.
    huge.insert(huge.indexOf("<valid>"), QByteArray(weather::kMaxReplyBytes, ' '));
    EXPECT_EQ(weather::ParseReply(huge).kind, weather::SReply::Kind::NoDocument);

    // The address is the text between the first and the last double quote, so an extra attribute
    // is kept inside it; with only one quote, nothing is returned.
    EXPECT_EQ(weather::IconAddress(u"<img src=\"a/b.png\" alt=\"x\">"_qs), u"a/b.png\" alt=\"x");
    EXPECT_TRUE(weather::IconAddress(u"\"only one"_qs).isEmpty());
}
