// The basic configuration pages' rules: names, LED functions, countries,
// factory limits and ranges by scale, the override time and the firmware
// gates.
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include "ippages/settings/PovYilConfigRules.h"

using namespace povyilconfig;

TEST(PovYilConfigRules, NamesLoseCommasAndSpaces)
{
    // CleanName removes every comma and space, inner ones too, not just the ends; a name made only
    // of commas becomes empty instead of being refused.
    EXPECT_EQ(CleanName(u" Main, Hall 2 "_qs), u"MainHall2");
    EXPECT_EQ(CleanName(u",,"_qs), u"");
}

TEST(PovYilConfigRules, LedFunctionsFollowTheFamily)
{
    // Models 3 and 2 each give a two-entry list. The first entry depends on the model (NONE, or
    // LED1/LED2 picked by the flag) and the second on the flag (Filter or Ineff). Models 1 and 0
    // give no list.
    EXPECT_EQ(LedFunctions(3, false), (QStringList{u"NONE"_qs, u"Filter"_qs}));
    EXPECT_EQ(LedFunctions(3, true), (QStringList{u"NONE"_qs, u"Ineff"_qs}));
    EXPECT_EQ(LedFunctions(2, false), (QStringList{u"LED1"_qs, u"Filter"_qs}));
    EXPECT_EQ(LedFunctions(2, true), (QStringList{u"LED2"_qs, u"Ineff"_qs}));
    EXPECT_TRUE(LedFunctions(1, false).isEmpty());
    EXPECT_TRUE(LedFunctions(0, true).isEmpty());

    // Each case pairs the LED function the device reports with what the page shows for that model
    // and flag.
    struct Case
    {
        const char16_t* pszDevice;
        int nModel;
        bool bYellow;
        const char16_t* pszShown;
    };
    // The device's OFF is matched without regard to case: "off" on model 2 with the flag false
    // shows as LED1. On model 3 it shows as NONE, and on model 1, which has no list, it stays OFF.
    // A real function such as Filter passes through.
    const Case cases[] = {
        {u"OFF", 2, true, u"LED2"}, {u"off", 2, false, u"LED1"}, {u"OFF", 3, true, u"NONE"},
        {u"Filter", 2, false, u"Filter"}, {u"OFF", 1, false, u"OFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownLedFunction(QString::fromUtf16(c.pszDevice), c.nModel, c.bYellow),
                  QString::fromUtf16(c.pszShown));
    // SentLedFunction is the way back. Both display-only LED names go to the device as NONE, so
    // LED1 and LED2 are never sent, and other names are sent unchanged.
    EXPECT_EQ(SentLedFunction(u"LED1"_qs), u"NONE");
    EXPECT_EQ(SentLedFunction(u"LED2"_qs), u"NONE");
    EXPECT_EQ(SentLedFunction(u"Ineff"_qs), u"Ineff");
}

TEST(PovYilConfigRules, CountriesAndStates)
{
    // FindCountry ignores case ("us" is index 0) and gives -1 for an unknown or null code.
    // CountryCode gives an empty string outside the list, so index 6 (PG) is the last entry and 7
    // is out.
    EXPECT_EQ(FindCountry(u"us"_qs), 0);
    EXPECT_EQ(FindCountry(u"PG"_qs), 6);
    EXPECT_EQ(FindCountry(u"DE"_qs), -1);
    EXPECT_EQ(FindCountry(QString()), -1);
    EXPECT_EQ(CountryCode(3), u"AU");
    EXPECT_EQ(CountryCode(-1), u"");
    EXPECT_EQ(CountryCode(7), u"");
    // States holds 50 codes, ordered from AK to WY.
    const QStringList states = States();
    EXPECT_EQ(states.size(), 50);
    EXPECT_EQ(states.first(), u"AK");
    EXPECT_EQ(states.last(), u"WY");
}

TEST(PovYilConfigRules, FactoryValuesAndRangesFollowTheScale)
{
    // Only scales 1 and 2 give factory limits; scale 0 gives an empty optional, so ASSERT_TRUE
    // guards each dereference.
    const auto celsius = FactorySetpointRanges(1);
    ASSERT_TRUE(celsius);
    EXPECT_EQ((std::array{celsius->nCoolLow, celsius->nCoolHigh, celsius->nHeatLow, celsius->nHeatHigh}),
              (std::array{16, 40, 6, 30}));
    const auto fahrenheit = FactorySetpointRanges(2);
    ASSERT_TRUE(fahrenheit);
    EXPECT_EQ((std::array{fahrenheit->nCoolLow, fahrenheit->nCoolHigh, fahrenheit->nHeatLow, fahrenheit->nHeatHigh}),
              (std::array{60, 108, 38, 88}));
    EXPECT_FALSE(FactorySetpointRanges(0));

    ASSERT_TRUE(FactoryBalancePoints(1));
    EXPECT_EQ(FactoryBalancePoints(1)->nLow, -48);
    EXPECT_EQ(FactoryBalancePoints(1)->nHigh, 48);
    ASSERT_TRUE(FactoryBalancePoints(2));
    EXPECT_EQ(FactoryBalancePoints(2)->nLow, -55);
    EXPECT_EQ(FactoryBalancePoints(2)->nHigh, 118);
    EXPECT_FALSE(FactoryBalancePoints(3));

    // The cool and heat ranges equal the factory setpoint limits, but the balance ranges are
    // narrowed. In Celsius low is -48..46 (2 under the top limit 48) and high is -43..48 (5 over
    // the bottom limit -48). In Fahrenheit low keeps the full -55..118 and high starts 5 higher,
    // at -50.
    const auto c = RangesForScale(1);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->cool, (SRange{16, 40}));
    EXPECT_EQ(c->heat, (SRange{6, 30}));
    EXPECT_EQ(c->lowBalance, (SRange{-48, 46}));
    EXPECT_EQ(c->highBalance, (SRange{-43, 48}));
    const auto f = RangesForScale(2);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cool, (SRange{60, 108}));
    EXPECT_EQ(f->heat, (SRange{38, 88}));
    EXPECT_EQ(f->lowBalance, (SRange{-55, 118}));
    EXPECT_EQ(f->highBalance, (SRange{-50, 118}));
    EXPECT_FALSE(RangesForScale(0));
}

TEST(PovYilConfigRules, OverrideTimeBothWays)
{
    // Minutes become HH:MM: 90 gives 01:30, and 1440 shows as 24:00 rather than wrapping to 00:00.
    EXPECT_EQ(OverrideText(90), u"01:30");
    EXPECT_EQ(OverrideText(1440), u"24:00");
    EXPECT_EQ(OverrideText(0), u"00:00");
    struct Case
    {
        const char16_t* pszDigits;
        int nMinutes;
    };
    // The four slots are hour then minute digits, with _ for unfilled. "013_" reads as 1 hour and
    // 3 minutes, which is 63. A blank in the hour or an empty minute pair ("1_30", "01__") gives 0
    // for the whole time, as do all blanks and the empty string.
    const Case cases[] = {
        {u"0130", 90}, {u"2400", 1440}, {u"____", 0}, {u"", 0}, {u"01__", 0}, {u"013_", 63}, {u"1_30", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverrideMinutes(QString::fromUtf16(c.pszDigits)), c.nMinutes) << QString::fromUtf16(c.pszDigits).toStdString();
}

TEST(PovYilConfigRules, FirmwareGates)
{
    struct VersionCase
    {
        const char16_t* pszText;
        bool bParses;
        int nMajor, nMinor;
    };
    // A version needs a leading V, a major, a dot and a minor. Spaces after V and after the dot
    // are allowed ("V 3. 7" gives 3.7), while a missing V, minor or dot makes it fail.
    const VersionCase versions[] = {
        {u"V2.14", true, 2, 14}, {u"V10.0", true, 10, 0}, {u"V 3. 7", true, 3, 7},
        {u"2.14", false, 0, 0},  {u"V2", false, 0, 0},    {u"V2.", false, 0, 0}, {u"", false, 0, 0},
    };
    for (const VersionCase& v : versions) {
        const auto parsed = ParseFirmwareVersion(QString::fromUtf16(v.pszText));
        ASSERT_EQ(parsed.has_value(), v.bParses) << QString::fromUtf16(v.pszText).toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->nMajor, v.nMajor) << QString::fromUtf16(v.pszText).toStdString();
            EXPECT_EQ(parsed->nMinor, v.nMinor) << QString::fromUtf16(v.pszText).toStdString();
        }
    }

    struct RangeCase
    {
        bool bWifi;
        SFirmwareVersion version;
        int nMax;
    };
    // The maximum is 480 below a threshold version and 1440 from it on: major 6 for Wi-Fi units,
    // major 2 for the others.
    const RangeCase ranges[] = {
        {true, {5, 9}, 480}, {true, {6, 0}, 1440}, {false, {1, 9}, 480}, {false, {2, 0}, 1440},
    };
    for (const RangeCase& r : ranges)
        EXPECT_EQ(OverrideRangeMax(r.bWifi, r.version), r.nMax) << r.bWifi << " " << r.version.nMajor;

    struct HoldCase
    {
        bool bWifi, bE;
        SFirmwareVersion version;
        bool bSupported;
    };
    // Thresholds per kind: non-Wi-Fi from 2.8, non-Wi-Fi E from 3.11, Wi-Fi from 7.3, Wi-Fi E from
    // 8.1. Because a higher major passes whatever its minor (3.0, 9.0), versions are compared by
    // major first, then minor.
    const HoldCase holds[] = {
        {false, false, {2, 7}, false}, {false, false, {2, 8}, true},   {false, false, {3, 0}, true},
        {false, true, {3, 10}, false}, {false, true, {3, 11}, true},   {true, false, {7, 2}, false},
        {true, false, {7, 3}, true},   {true, true, {8, 0}, false},    {true, true, {8, 1}, true},
        {true, true, {9, 0}, true},
    };
    for (const HoldCase& h : holds)
        EXPECT_EQ(SupportsHoldOverride(h.bWifi, h.bE, h.version), h.bSupported)
            << h.bWifi << h.bE << " V" << h.version.nMajor << "." << h.version.nMinor;
}
