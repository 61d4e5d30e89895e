/*
 * Checks how the document converts between stored Kelvin values and the whole numbers shown in the
 * chosen temperature scale. It also covers the setpoint limits and defaults each scale allows, the
 * scale shared by the IP thermostats, and the help address built from a thermostat's model. Each
 * test sets a scale on the fixture's document first, because every conversion and limit reads the
 * current scale. Table-driven cases stream the scale and input into failure messages, so a failing
 * row can be found.
 */
#include "DocTestSupport.h"

#include <cmath>

#include "model/Elements.h"
#include "platform/CJovSettings.h"
#include "res/StringIds.h"

using namespace Elements;
using mtest::DocTest;

namespace {

class DocTemperatureTest : public DocTest
{};

// One row: in scale nScale, the stored Kelvin value fKelvin must show as nShown.
struct ScaledCase
{
    int nScale;
    float fKelvin;
    int nShown;
};

TEST_F(DocTemperatureTest, KelvinValuesShowAsWholeNumbersRoundedHalfAwayFromZero)
{
    // The expectations fix the freezing point at 273 K, not 273.15. So 295.15 K is 22.15 C, and
    // 22.15 × 1.8 + 32 = 71.87 F, which rounds to 72. Halves round away from zero, so 273.5 K
    // gives 1 and 272.5 K gives -1, while -0.4 rounds to 0.
    const ScaledCase cases[] = {
        {IDS_SCALE_CELSIUS, 295.15f, 22},
        {IDS_SCALE_FAHRENHEIT, 295.15f, 72},   // 71.87
        {IDS_SCALE_CELSIUS, 272.6f, 0},        // -0.4
        {IDS_SCALE_CELSIUS, 272.4f, -1},       // -0.6
        {IDS_SCALE_CELSIUS, 273.5f, 1},        // half goes up ...
        {IDS_SCALE_CELSIUS, 272.5f, -1},       // ... and down, away from zero
        {IDS_SCALE_FAHRENHEIT, 255.0f, 0},     // -0.4 F
        {IDS_SCALE_FAHRENHEIT, 233.0f, -40},
        {IDS_SCALE_KELVIN, 295.15f, 295},
        {IDS_SCALE_KELVIN, 295.5f, 296},
    };
    for (const ScaledCase& c : cases) {
        doc.SetTemperatureScale(c.nScale);
        EXPECT_EQ(doc.GetScaledTemperature(c.fKelvin), c.nShown) << c.nScale << " " << c.fKelvin;
    }
}

// One row: the value nValue entered in scale nScale must be stored as fKelvin.
struct InternalCase
{
    int nScale;
    int nValue;
    float fKelvin;
};

TEST_F(DocTemperatureTest, ShownValuesConvertToKelvinAndBack)
{
    // Fahrenheit 72 is (72 − 32) × 5 / 9 + 273 = 295.2222 K; Celsius and Kelvin differ only by the
    // 273 offset.
    const InternalCase cases[] = {
        {IDS_SCALE_FAHRENHEIT, 72, 295.2222f},
        {IDS_SCALE_FAHRENHEIT, 32, 273.0f},
        {IDS_SCALE_FAHRENHEIT, -40, 233.0f},
        {IDS_SCALE_CELSIUS, 22, 295.0f},
        {IDS_SCALE_CELSIUS, -5, 268.0f},
        {IDS_SCALE_KELVIN, 300, 300.0f},
    };
    for (const InternalCase& c : cases) {
        doc.SetTemperatureScale(c.nScale);
        EXPECT_NEAR(doc.GetInternalTemperature(c.nValue), c.fKelvin, 0.0005f) << c.nScale << " " << c.nValue;
        // The static overload takes the scale as an argument and must agree exactly with the
        // member one, which uses the document's current scale.
        EXPECT_EQ(CJovDoc::GetInternalTemperature(c.nValue, c.nScale), doc.GetInternalTemperature(c.nValue));
        EXPECT_EQ(doc.GetScaledTemperature(doc.GetInternalTemperature(c.nValue)), c.nValue);
    }
    // Every Fahrenheit setpoint of the usable range survives the round trip.
    doc.SetTemperatureScale(IDS_SCALE_FAHRENHEIT);
    // Every integer from -60 to 150 is checked. ASSERT stops at the first failure, so one bad
    // rounding doesn't flood the output.
    for (int f = -60; f <= 150; ++f)
        ASSERT_EQ(doc.GetScaledTemperature(doc.GetInternalTemperature(f)), f);
}

// An unknown scale doesn't fail hard: the conversion yields 0, and each call writes one trace line
// naming the function and the scale it rejected, in call order.
TEST_F(DocTemperatureTest, UnknownScaleGivesZeroAndAnErrorLine)
{
    doc.SetTemperatureScale(IDS_SCALE_UNKNOWN);
    EXPECT_EQ(doc.GetScaledTemperature(295.0f), 0);
    EXPECT_EQ(CJovDoc::GetInternalTemperature(72, 12345), 0.0f);
    EXPECT_EQ(trace.lines, QStringList({"4 CJovDoc::GetScaledTemperature()  unknown temperature type 38100",
                                        "4 CJovDoc::GetInternalTemperature()  unknown temperature type 12345"}));
}

TEST_F(DocTemperatureTest, LimitsAndDefaultsByScale)
{
    struct Limits
    {
        int nScale, coolMin, coolMax, heatMin, heatMax, coolDefault, heatDefault;
    };
    // Only Celsius and Fahrenheit have limits. Kelvin is treated like an unknown scale, and every
    // limit and default is then 0.
    const Limits table[] = {
        {IDS_SCALE_CELSIUS, 16, 40, 6, 30, 22, 20},
        {IDS_SCALE_FAHRENHEIT, 60, 108, 38, 88, 72, 68},
        {IDS_SCALE_KELVIN, 0, 0, 0, 0, 0, 0},
        {IDS_SCALE_UNKNOWN, 0, 0, 0, 0, 0, 0},
    };
    for (const Limits& l : table) {
        doc.SetTemperatureScale(l.nScale);
        EXPECT_EQ(doc.GetCoolSetpointMin(), l.coolMin) << l.nScale;
        EXPECT_EQ(doc.GetCoolSetpointMax(), l.coolMax) << l.nScale;
        EXPECT_EQ(doc.GetHeatSetpointMin(), l.heatMin) << l.nScale;
        EXPECT_EQ(doc.GetHeatSetpointMax(), l.heatMax) << l.nScale;
        EXPECT_EQ(doc.GetDefaultCoolSetpoint(), l.coolDefault) << l.nScale;
        EXPECT_EQ(doc.GetDefaultHeatSetpoint(), l.heatDefault) << l.nScale;
    }
}

TEST_F(DocTemperatureTest, SetpointRangeValidity)
{
    struct RangeCase
    {
        int nScale, coolLow, coolHigh, heatLow, heatHigh;
        bool bValid;
    };
    // A range is valid only when, for both cool and heat, low is strictly below high and both ends
    // lie within that scale's inclusive minimum and maximum. Any one failing check makes the whole
    // call false.
    const RangeCase cases[] = {
        {IDS_SCALE_FAHRENHEIT, 60, 108, 38, 88, true},    // the bounds themselves
        {IDS_SCALE_FAHRENHEIT, 60, 60, 38, 88, false},    // low not below high
        {IDS_SCALE_FAHRENHEIT, 70, 80, 88, 38, false},
        {IDS_SCALE_FAHRENHEIT, 59, 80, 40, 60, false},    // cool low below its minimum
        {IDS_SCALE_FAHRENHEIT, 61, 109, 40, 60, false},
        {IDS_SCALE_FAHRENHEIT, 61, 80, 37, 60, false},
        {IDS_SCALE_FAHRENHEIT, 61, 80, 40, 89, false},
        {IDS_SCALE_CELSIUS, 16, 40, 6, 30, true},
        {IDS_SCALE_CELSIUS, 20, 25, 10, 31, false},
        {IDS_SCALE_KELVIN, 0, 1, 0, 1, false},             // nothing lies within [0, 0] twice
        {IDS_SCALE_KELVIN, 0, 0, 0, 0, false},
    };
    for (const RangeCase& c : cases) {
        doc.SetTemperatureScale(c.nScale);
        EXPECT_EQ(doc.IsSetpointRangeValid(c.coolLow, c.coolHigh, c.heatLow, c.heatHigh), c.bValid)
            << c.nScale << ": " << c.coolLow << "-" << c.coolHigh << ", " << c.heatLow << "-" << c.heatHigh;
    }
}

TEST_F(DocTemperatureTest, NewProjectIsFahrenheit)
{
    // A document that never ran OnNewDocument has no scale. The fixture's document ran it in
    // SetUp, which sets Fahrenheit and marks the document loaded.
    CJovDoc fresh;
    EXPECT_EQ(fresh.GetTemperatureScale(), IDS_SCALE_UNKNOWN);
    EXPECT_EQ(doc.GetTemperatureScale(), IDS_SCALE_FAHRENHEIT);
    EXPECT_TRUE(doc.IsLoaded());
}

// Thermostats 0x10.. each with the given basic-configuration scale codes
// (no entry: no page; two entries: two pages).
void AddThermostats(CJovDoc& doc, const std::vector<std::vector<int>>& scales)
{
    // IDs run on from 0x10 in insertion order, each thermostat followed by its pages. For
    // {{1},{2}} the thermostats get 0x10 and 0x12 and their pages 0x11 and 0x13.
    uint32_t dwID = 0x10;
    for (const auto& pages : scales) {
        const uint32_t dwStat = dwID++;
        // An ASSERT in a void helper returns only from the helper; the calling test goes on.
        ASSERT_TRUE(doc.AddElement(std::make_unique<SPovYilData>(dwStat)));
        for (int nScale : pages) {
            auto pPage = std::make_unique<SPovYilConfigBasicData>(dwID++);
            pPage->dwParentID = dwStat;
            pPage->nScale = nScale;
            ASSERT_TRUE(doc.AddElement(std::move(pPage)));
        }
    }
}

TEST_F(DocTemperatureTest, CommonScaleOfTheIpThermostats)
{
    struct CommonCase
    {
        std::vector<std::vector<int>> scales;
        int nCommon;
    };
    // Only codes 1 and 2 count as scales, and a thermostat adds its scale only if it has exactly
    // one basic-configuration page with a known code. The result is that scale when all counted
    // thermostats agree, and 0 when none count or two disagree.
    const CommonCase cases[] = {
        {{}, 0},
        {{{1}, {1}}, 1},
        {{{0}, {2}, {}, {2}}, 2},          // unknown codes and missing pages are skipped
        {{{1}, {2}}, 0},                   // two scales disagree
        {{{2}, {1, 1}}, 2},                // two pages: that thermostat is skipped
        {{{0}, {0}}, 0},
    };
    for (const CommonCase& c : cases) {
        // Each case gets a fresh document, so thermostats from earlier rows don't take part.
        CJovDoc other;
        AddThermostats(other, c.scales);
        EXPECT_EQ(other.GetCommonPovYilScale(), c.nCommon);
    }
}

TEST_F(DocTemperatureTest, HelpAddressOfTheModel)
{
    settings::HelpSiteUrl.Write(QStringLiteral("https://help.example.test/stats"));
    struct HelpCase
    {
        int nModel;
        bool bHumidity, bE, bWifi;
        const char* pszUrl;
    };
    // The address is the help-site setting followed by a folder built from the record. Model 2 or
    // 3 selects the leading letters, then come 32, H for humidity, E for the flag, and -WIFI or
    // -IP. Model 1 gives only the suffix, and model 0 gives the bare setting.
    const HelpCase cases[] = {
        {2, true, false, true, "https://help.example.test/stats/POV32H-WIFI/"},
        {3, false, true, false, "https://help.example.test/stats/YIL32E-IP/"},
        {3, true, true, true, "https://help.example.test/stats/YIL32HE-WIFI/"},
        {1, false, false, false, "https://help.example.test/stats/-IP/"},
        {0, true, true, true, "https://help.example.test/stats/"},
    };
    for (const HelpCase& c : cases) {
        SPovYilData* pStat = nullptr;
        // pStat is taken before the move because the document then owns the record, and fields set
        // through it afterwards are what GetHelpUrl reads. The old record under 0x99 is removed
        // first, so the ID can be reused on each pass.
        auto pRecord = std::make_unique<SPovYilData>(0x99);
        pStat = pRecord.get();
        doc.RemoveElement(0x99);
        ASSERT_TRUE(doc.AddElement(std::move(pRecord)));
        pStat->nModelCode = c.nModel;
        pStat->bHumidity = c.bHumidity;
        pStat->bEFlag = c.bE;
        pStat->bWifi = c.bWifi;
        EXPECT_EQ(doc.GetHelpUrl(0x99), QString::fromLatin1(c.pszUrl)) << c.nModel;
    }
    // An ID with no element gets the bare setting.
    EXPECT_EQ(doc.GetHelpUrl(0x1234), QStringLiteral("https://help.example.test/stats/"));
    // Without the setting there is no address to open.
    settings::HelpSiteUrl.Write(QString());
    EXPECT_EQ(doc.GetHelpUrl(0x99), QString());
}

} // namespace
