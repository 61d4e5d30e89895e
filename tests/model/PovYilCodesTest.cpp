/*
 * Tests for the thermostat code tables, which turn words into numeric codes and back for mode,
 * fan, changeover, access level and Wi-Fi security. Matching ignores case but nothing else: a
 * trailing blank or a missing hyphen gives 0, the "not recognized" code. Unknown codes print as
 * "Unknown", "Disabled" or "None", depending on the table. The second half covers two CJovDoc
 * helpers that pack mode, fan and day/night words into one byte and add stage bits. A recording
 * trace sink installed by the fixture collects what those helpers log.
 */
#include <gtest/gtest.h>

#include "model/CJovDoc.h"
#include "model/PovYilCodes.h"
#include "platform/TraceLog.h"

#include <utility>
#include <vector>

namespace {

// One input word and the code the conversion must return for it.
struct WordCase
{
    const char* pszWord;
    int nCode;
};

// One code and the exact text the conversion must return for it.
struct CodeCase
{
    int nCode;
    const char* pszText;
};

// toCode can be any callable taking a QString; literals are read as UTF-8, and a failing word is
// printed in quotes so blanks show.
template <typename F>
void ExpectWords(F toCode, std::initializer_list<WordCase> cases)
{
    for (const WordCase& c : cases)
        EXPECT_EQ(toCode(QString::fromUtf8(c.pszWord)), c.nCode) << '"' << c.pszWord << '"';
}

// Same pattern as ExpectWords in the other direction; a failure reports the code.
template <typename F>
void ExpectTexts(F toText, std::initializer_list<CodeCase> cases)
{
    for (const CodeCase& c : cases)
        EXPECT_EQ(toText(c.nCode), QString::fromUtf8(c.pszText)) << c.nCode;
}

} // namespace

TEST(PovYilCodes, ModeWordsAndTexts)
{
    // "EHEAT" and "EHeat" both match, but "E-HEAT" and "AUTO " (trailing blank) do not, and
    // neither does the fan word "FAN AUTO".
    ExpectWords(TextToMode, {{"AUTO", 1}, {"cool", 2}, {"Heat", 3}, {"EHEAT", 4}, {"EHeat", 4}, {"off", 5},
                             {"E-HEAT", 0}, {"", 0}, {"AUTO ", 0}, {"A", 0}, {"FAN AUTO", 0}});
    ExpectTexts(ModeToText, {{1, "Auto"}, {2, "Cool"}, {3, "Heat"}, {4, "EHeat"}, {5, "Off"},
                             {0, "Unknown"}, {6, "Unknown"}, {-1, "Unknown"}});
}

TEST(PovYilCodes, FanWordsAndTexts)
{
    // The "FAN " prefix is optional, but with it the words must be separated by a blank: "FANAUTO"
    // and "FAN" alone give 0.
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
    // "DISABLED" gives 0, the same code as an unknown word, and every unknown code prints as
    // "Disabled".
    ExpectWords(TextToAccessLevel, {{"USER", 1}, {"user", 1}, {"CONTRACTOR", 2}, {"Both", 3},
                                    {"DISABLED", 0}, {"", 0}});
    ExpectTexts(AccessLevelToText, {{1, "User"}, {2, "Contractor"}, {3, "Both"}, {0, "Disabled"}, {7, "Disabled"}});
}

TEST(PovYilCodes, WifiSecurityShortAndLongForms)
{
    // Both a short and a long spelling map to each code. "wpa2-psk2" is accepted while "WPA2-PSK"
    // and "WPA3" give 0, which is also the code of "None".
    ExpectWords(TextToWifiSecurity,
                {{"None", 0}, {"NONE", 0}, {"WEP40-ASCII", 1}, {"WEP 40/64-bit ASCII", 1}, {"WEP40-HEX", 2},
                 {"wep 40/64-bit hex", 2}, {"WEP104-ASCII", 3}, {"WEP 104/128-bit ASCII", 3},
                 {"WEP104-HEX", 4}, {"WEP 104/128-bit Hex", 4}, {"WPA", 5}, {"WPA-PSK", 5}, {"wpa2", 6},
                 {"wpa2-psk2", 6}, {"WPA2-PSK", 0}, {"WPA3", 0}, {"", 0}});
    // Out-of-range codes, below or above the table, print as "None".
    ExpectTexts(WifiSecurityToText, {{0, "None"}, {1, "WEP40-ASCII"}, {2, "WEP40-HEX"}, {3, "WEP104-ASCII"},
                                     {4, "WEP104-HEX"}, {5, "WPA"}, {6, "WPA2"}, {7, "None"}, {-1, "None"}});
}

// Loops start at 1 where code 0 is the unrecognized result. The Wi-Fi table starts at 0 because
// "None" maps back to 0.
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

namespace {

// Keeps the level and text of each trace event; the third argument is ignored.
class RecordingSink : public CTraceSink
{
public:
    void AddTraceEvent(int nLevel, const QString& strText, const QString&) override
    {
        lines.push_back({nLevel, strText});
    }
    // Pairs of level and text in arrival order, compared whole by the tests.
    std::vector<std::pair<int, QString>> lines;
};

// Each test gets a fresh sink. Resetting it to nullptr in TearDown keeps the member of a finished
// test from receiving later events.
class ModeByteTest : public ::testing::Test
{
protected:
    void SetUp() override { SetTraceSink(&m_sink); }
    void TearDown() override { SetTraceSink(nullptr); }
    RecordingSink m_sink;
};

} // namespace

// From these cases, AUTO gives 0x40, COOL 0x10, HEAT 0x20 and OFF nothing, while FAN ON adds 0x01
// and NIGHT 0x04. For example, heat + FAN ON + NIGHT = 0x20 + 0x01 + 0x04 = 0x25. FAN AUTO and DAY
// add nothing, and case is ignored.
TEST_F(ModeByteTest, ModeFanAndNightWords)
{
    struct Case { const char *pszMode, *pszFan, *pszDayNight; int nByte; };
    const Case cases[] = {
        {"AUTO", "FAN AUTO", "DAY", 0x40}, {"OFF", "FAN AUTO", "DAY", 0x00}, {"COOL", "FAN ON", "DAY", 0x11},
        {"heat", "FAN ON", "NIGHT", 0x25}, {"Heat", "fan auto", "night", 0x24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJovDoc::ConvertDeviceModeStrToChar(c.pszMode, c.pszFan, c.pszDayNight), c.nByte) << c.pszMode;
    // Recognized words log nothing.
    EXPECT_TRUE(m_sink.lines.empty());
}

TEST_F(ModeByteTest, UnknownWordsAddNothingAndAreLogged)
{
    // EHEAT is not known to this helper, so only FAN ON's 0x01 remains.
    EXPECT_EQ(CJovDoc::ConvertDeviceModeStrToChar("EHEAT", "FAN ON", "DAY"), 0x01);
    // "ON" is refused here although TextToFanMode accepts it: this helper wants the full "FAN ON".
    // The expected 0x10 is just COOL.
    EXPECT_EQ(CJovDoc::ConvertDeviceModeStrToChar("COOL", "ON", "EVENING"), 0x10);
    const std::vector<std::pair<int, QString>> expected = {
        {3, "CJovDoc::ConvertDeviceModeStrToChar()  unrecognized mode select \"EHEAT\" "},
        {3, "CJovDoc::ConvertDeviceModeStrToChar()  unrecognized mode fan \"ON\" "},
        {3, "CJovDoc::ConvertDeviceModeStrToChar()  unrecognized mode daynight \"EVENING\" "},
    };
    // One level-3 line per unknown word, quoting the word and ending in a blank, in the order
    // mode, fan, day/night.
    EXPECT_EQ(m_sink.lines, expected);
}

TEST_F(ModeByteTest, StageBits)
{
    // HEAT sets 0x10 on top of the given 0x05, giving 0x15.
    EXPECT_EQ(CJovDoc::ConvertStageStatusToChar("HEAT", 0x05), 0x15);
    // COOL sets 0x20, giving 0x10 → 0x30.
    EXPECT_EQ(CJovDoc::ConvertStageStatusToChar("cool", 0x10), 0x30);
    EXPECT_TRUE(m_sink.lines.empty());
    // An unknown stage leaves the byte as given and logs one line.
    EXPECT_EQ(CJovDoc::ConvertStageStatusToChar("IDLE", 0x41), 0x41);
    ASSERT_EQ(m_sink.lines.size(), 1u);
    EXPECT_EQ(m_sink.lines[0].second, QStringLiteral("CJovDoc::ConvertStageStatusToChar()  unrecognized stage \"IDLE\" "));
}
