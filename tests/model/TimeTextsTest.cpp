/*
 * Tests the helpers that turn Unix seconds and OLE dates into text, under pinned zones and
 * locales. PinnedTime fixes the zone and, where needed, the current time. LocaleScope swaps the
 * default QLocale and puts the earlier one back.
 */
#include <gtest/gtest.h>

#include "TimeTestSupport.h"
#include "model/TimeTexts.h"

#include <QLocale>

namespace {

// 5 March 2024, 14:07:09 in New York (EST), and the same wall clock as an OLE date.
constexpr std::int64_t kMarch5NewYork = 1709665629;
constexpr double kMarch5Ole = 45356.58829861111;

class LocaleScope
{
public:
    // The old default is saved before setDefault replaces it.
    explicit LocaleScope(const QLocale& locale) : m_saved(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

TEST(TimeTexts, FixedFormAndUnsetTimes)
{
    test::PinnedTime tz("America/New_York", kMarch5NewYork);
    EXPECT_EQ(FormatTime(kMarch5NewYork), QStringLiteral("03/05/2024  14:07:09"));
    EXPECT_EQ(FormatCurrentTime(), QStringLiteral("03/05/2024  14:07:09"));
    // A Unix time of 0 counts as unset and gives an empty string, as does an OLE date of 0.0.
    EXPECT_EQ(FormatTime(0), QString());
    // Summer time is local too.
    EXPECT_EQ(FormatTime(1720099800), QStringLiteral("07/04/2024  09:30:00"));

    EXPECT_EQ(FormatOleDateTime(kMarch5Ole), QStringLiteral("03/05/2024  14:07:09"));
    EXPECT_EQ(FormatOleDateTime(0.0), QString());
    // Before the OLE epoch the fraction still counts forward from midnight.
    EXPECT_EQ(FormatOleDateTime(-1.25), QStringLiteral("12/29/1899  06:00:00"));
}

TEST(TimeTexts, FixedFormFollowsTheZone)
{
    test::PinnedTime tz("UTC");
    EXPECT_EQ(FormatTime(kMarch5NewYork), QStringLiteral("03/05/2024  19:07:09"));
    // OLE dates carry no zone.
    EXPECT_EQ(FormatOleDateTime(kMarch5Ole), QStringLiteral("03/05/2024  14:07:09"));
}

TEST(TimeTexts, LocaleForms)
{
    test::PinnedTime tz("America/New_York");
    {
        LocaleScope locale(QLocale::c());
        EXPECT_EQ(FormatLocaleDateTime(kMarch5NewYork), QStringLiteral("5 Mar 2024  14:07:09"));
        // The same name takes both a Unix time and an OLE date, and both give the same text here.
        EXPECT_EQ(FormatLocaleDateTime(kMarch5Ole), QStringLiteral("5 Mar 2024  14:07:09"));
        EXPECT_EQ(FormatLocaleTime(kMarch5Ole), QStringLiteral("14:07:09"));
    }
    {
        LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
        // Under the US locale, the short date and the 12-hour clock come from the locale itself.
        EXPECT_EQ(FormatLocaleDateTime(kMarch5NewYork), QStringLiteral("3/5/24  2:07:09 PM"));
        EXPECT_EQ(FormatLocaleTime(kMarch5Ole), QStringLiteral("2:07:09 PM"));
    }
    {
        LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(FormatLocaleDateTime(kMarch5Ole), QStringLiteral("05.03.24  14:07:09"));
    }
}
