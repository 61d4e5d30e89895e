#include <gtest/gtest.h>

#include "model/PovYilCodes.h"

namespace {

struct WordCase
{
    const char* pszWord;
    int nCode;
};

struct CodeCase
{
    int nCode;
    const char* pszText;
};

template <typename F>
void ExpectWords(F toCode, std::initializer_list<WordCase> cases)
{
    for (const WordCase& c : cases)
        EXPECT_EQ(toCode(QString::fromUtf8(c.pszWord)), c.nCode) << '"' << c.pszWord << '"';
}

template <typename F>
void ExpectTexts(F toText, std::initializer_list<CodeCase> cases)
{
    for (const CodeCase& c : cases)
        EXPECT_EQ(toText(c.nCode), QString::fromUtf8(c.pszText)) << c.nCode;
}

} // namespace

TEST(PovYilCodes, ModeWordsAndTexts)
{
    ExpectWords(TextToMode, {{"AUTO", 1}, {"cool", 2}, {"Heat", 3}, {"EHEAT", 4}, {"EHeat", 4}, {"off", 5},
                             {"E-HEAT", 0}, {"", 0}, {"AUTO ", 0}, {"A", 0}, {"FAN AUTO", 0}});
    ExpectTexts(ModeToText, {{1, "Auto"}, {2, "Cool"}, {3, "Heat"}, {4, "EHeat"}, {5, "Off"},
                             {0, "Unknown"}, {6, "Unknown"}, {-1, "Unknown"}});
}

TEST(PovYilCodes, FanWordsAndTexts)
{
    ExpectWords(TextToFanMode, {{"FAN AUTO", 1}, {"fan auto", 1}, {"Auto", 1}, {"AUTO", 1}, {"FAN ON", 2},
                                {"on", 2}, {"FAN RECIRC", 3}, {"Recirc", 3}, {"FAN", 0}, {"FANAUTO", 0},
                                {"OFF", 0}, {"", 0}});
    ExpectTexts(FanModeToText, {{1, "Auto"}, {2, "On"}, {3, "Recirc"}, {0, "Unknown"}, {4, "Unknown"}});
}

TEST(PovYilCodes, ChangeoverWordsAndTexts)
{
    ExpectWords(TextToChangeover, {{"HEAT", 1}, {"heat", 1}, {"COOL", 2}, {"AUTO", 0}, {"", 0}});
    ExpectTexts(ChangeoverToText, {{1, "Heat"}, {2, "Cool"}, {0, "Unknown"}, {3, "Unknown"}});
}

TEST(PovYilCodes, AccessLevelWordsAndTexts)
{
    ExpectWords(TextToAccessLevel, {{"USER", 1}, {"user", 1}, {"CONTRACTOR", 2}, {"Both", 3},
                                    {"DISABLED", 0}, {"", 0}});
    ExpectTexts(AccessLevelToText, {{1, "User"}, {2, "Contractor"}, {3, "Both"}, {0, "Disabled"}, {7, "Disabled"}});
}

TEST(PovYilCodes, WifiSecurityShortAndLongForms)
{
    ExpectWords(TextToWifiSecurity,
                {{"None", 0}, {"NONE", 0}, {"WEP40-ASCII", 1}, {"WEP 40/64-bit ASCII", 1}, {"WEP40-HEX", 2},
                 {"wep 40/64-bit hex", 2}, {"WEP104-ASCII", 3}, {"WEP 104/128-bit ASCII", 3},
                 {"WEP104-HEX", 4}, {"WEP 104/128-bit Hex", 4}, {"WPA", 5}, {"WPA-PSK", 5}, {"wpa2", 6},
                 {"wpa2-psk2", 6}, {"WPA2-PSK", 0}, {"WPA3", 0}, {"", 0}});
    ExpectTexts(WifiSecurityToText, {{0, "None"}, {1, "WEP40-ASCII"}, {2, "WEP40-HEX"}, {3, "WEP104-ASCII"},
                                     {4, "WEP104-HEX"}, {5, "WPA"}, {6, "WPA2"}, {7, "None"}, {-1, "None"}});
}

TEST(PovYilCodes, EveryCodeRoundTripsThroughItsText)
{
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(TextToMode(ModeToText(n)), n);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(TextToFanMode(FanModeToText(n)), n);
    for (int n = 1; n <= 2; ++n)
        EXPECT_EQ(TextToChangeover(ChangeoverToText(n)), n);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(TextToAccessLevel(AccessLevelToText(n)), n);
    for (int n = 0; n <= 6; ++n)
        EXPECT_EQ(TextToWifiSecurity(WifiSecurityToText(n)), n);
}
