// The wired-thermostat view's rules as tables: what the status fields show
// and which are coloured, when a command may be sent, setpoint limits and
// deadband, the outdoor broadcast, and the alarm band.
#include <gtest/gtest.h>

#include <functional>

#include "comm/SCommandRequest.h"
#include "common/QtPrinters.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "model/SThermostatData.h"
#include "platform/CJovSettings.h"
#include "platform/MessageBox.h"
#include "res/StringIds.h"
#include "views/StatStatusText.h"
#include "uicore/StatTabRules.h"

using Elements::SThermostatStatus;
using S = SThermostatStatus;

namespace {

// Lists each status text that has a value as "name=value"; fields with no value are left out,
// meaning the view keeps their previous text. Indoor is a number. The lamps entry is always last,
// as nLamp1 followed by nLamp2, so "lamps=22" is the state of two lamps that were not read.
QStringList Describe(const SStatStatusTexts& t)
{
    QStringList out;
    const auto add = [&out](const char* pszName, const std::optional<QString>& value) {
        if (value)
            out << QString::fromLatin1(pszName) + u'=' + *value;
    };
    add("mode", t.strMode);
    add("fan", t.strFan);
    add("daynight", t.strDayNight);
    add("equip", t.strEquipStatus);
    if (t.nIndoor)
        out << QStringLiteral("indoor=%1").arg(*t.nIndoor);
    add("outdoor", t.strOutdoor);
    add("coolday", t.strCoolDay);
    add("heatday", t.strHeatDay);
    add("coolnight", t.strCoolNight);
    add("heatnight", t.strHeatNight);
    add("override", t.strOverrideState);
    add("minutes", t.strOverrideMinutes);
    add("ovsetpoint", t.strOverrideSetpoint);
    out << QStringLiteral("lamps=%1%2").arg(t.nLamp1).arg(t.nLamp2);
    return out;
}

// A status with mask nMask and fixed sample readings; fill, when given, changes fields after the
// samples are set, so each case only states what differs.
SThermostatStatus Status(int32_t nMask, const std::function<void(SThermostatStatus&)>& fill = {})
{
    SThermostatStatus s;
    s.nValidMask = nMask;
    s.strMode = "COOL";
    s.strFan = "FAN ON";
    s.strDayNight = "DAY";
    s.strCall = "COOL";
    s.nStagesOn = 1;
    s.nIndoorTemp = 74;
    // -53 shows as a reading, while -54 shows as "N/A" in the no-outdoor-sensor case.
    s.nOutdoorTemp = -53;
    s.nCoolDay = 75;
    s.nHeatDay = 68;
    s.nCoolNight = 80;
    s.nHeatNight = 62;
    s.nOverrideCool = 73;
    s.nOverrideHeat = 66;
    if (fill)
        fill(s);
    return s;
}

// A document with an established KAZ controller and three thermostats on it.
class StatDocTest : public ::testing::Test
{
protected:
    // Saves the global offline flag and makes this document the current one. Controller 1 gets the
    // same established, online state that GoOnlineKaz sets. Thermostats 2 to 4 go on it, with 4 at
    // address 2 so that two thermostats share an address.
    void SetUp() override
    {
        m_bSavedOffline = g_bWorkOffline;
        g_bWorkOffline = false;
        CJovDoc::SetDoc(&doc);
        doc.SetTemperatureScale(IDS_SCALE_FAHRENHEIT);
        Elements::SControllerKazData kaz(1);
        kaz.strName = "Plant";
        kaz.wNetworkAddress = 1;
        kaz.status.nValidMask = 0x21;
        kaz.status.nConnectionStatus = IDS_CONN_ESTABLISHED;
        kaz.status.bOnline = 1;
        ASSERT_TRUE(doc.AddControllerKaz(kaz));
        for (uint32_t dwID : {2u, 3u, 4u}) {
            Elements::SThermostatData stat(dwID);
            stat.strName = QStringLiteral("Stat %1").arg(dwID);
            stat.dwParentID = 1;
            stat.nAddress = dwID == 4 ? 2 : int(dwID);   // 4 shares 2's address
            stat.status.nValidMask = S::VALID_ONLINE;
            stat.status.bOnline = 1;
            ASSERT_TRUE(doc.AddThermostat(stat));
        }
    }
    // The current-document pointer is cleared before the member document is destroyed, and the
    // offline flag is restored for later tests.
    void TearDown() override
    {
        CJovDoc::SetDoc(nullptr);
        g_bWorkOffline = m_bSavedOffline;
    }

    CJovDoc doc;
    bool m_bSavedOffline = false;
};

} // namespace

TEST(StatStatusText, FieldsShownByValidityBits)
{
    struct Case { const char* pszWhat; SThermostatStatus status; QStringList expected; };
    const Case cases[] = {
        {"nothing valid keeps every field", Status(0), {"lamps=22"}},
        {"mode, fan without its word, day/night",
         Status(S::VALID_MODE | S::VALID_FAN | S::VALID_DAY_NIGHT),
         {"mode=COOL", "fan=ON", "daynight=DAY", "lamps=22"}},
        {"a fan text under 4 characters shows empty", Status(S::VALID_FAN, [](S& s) { s.strFan = "ON"; }),
         {"fan=", "lamps=22"}},
        {"stages need both bits", Status(S::VALID_STAGES), {"lamps=22"}},
        {"idle", Status(S::VALID_CALL | S::VALID_STAGES, [](S& s) { s.nStagesOn = 0; }), {"equip=Idle", "lamps=22"}},
        {"third stage", Status(S::VALID_CALL | S::VALID_STAGES, [](S& s) { s.nStagesOn = 3; }),
         {"equip=3rd Stage", "lamps=22"}},
        {"four stages show empty", Status(S::VALID_CALL | S::VALID_STAGES, [](S& s) { s.nStagesOn = 4; }),
         {"equip=", "lamps=22"}},
        {"temperatures, -53 outdoor", Status(S::VALID_INDOOR | S::VALID_OUTDOOR),
         {"indoor=74", "outdoor=-53", "lamps=22"}},
        {"no outdoor sensor", Status(S::VALID_OUTDOOR, [](S& s) { s.nOutdoorTemp = -54; }),
         {"outdoor=N/A", "lamps=22"}},
        {"setpoints each by its bit", Status(S::VALID_COOL_DAY | S::VALID_HEAT_NIGHT),
         {"coolday=75", "heatnight=62", "lamps=22"}},
        {"override inactive", Status(S::VALID_OVERRIDE | S::VALID_MODE),
         {"mode=COOL", "override=Inactive", "minutes=", "lamps=22"}},
        {"override without the mode bit keeps its fields", Status(S::VALID_OVERRIDE, [](S& s) {
             s.nOverrideMinutes = 30;
         }),
         {"lamps=22"}},
        {"cooling override", Status(S::VALID_OVERRIDE | S::VALID_MODE, [](S& s) { s.nOverrideMinutes = 45; }),
         {"mode=COOL", "override=Active - COOL", "minutes=45", "ovsetpoint=73", "lamps=22"}},
        {"heating override, word in any case", Status(S::VALID_OVERRIDE | S::VALID_MODE, [](S& s) {
             s.nOverrideMinutes = 5;
             s.strCall = "heat";
         }),
         {"mode=COOL", "override=Active - HEAT", "minutes=5", "ovsetpoint=66", "lamps=22"}},
        {"override of no known call", Status(S::VALID_OVERRIDE | S::VALID_MODE, [](S& s) {
             s.nOverrideMinutes = 5;
             s.strCall = "";
         }),
         {"mode=COOL", "override=Active - ", "minutes=5", "lamps=22"}},
        {"lamps", Status(S::VALID_LED1 | S::VALID_LED2, [](S& s) { s.bLed1State = 3; }), {"lamps=10"}},
        {"one lamp read", Status(S::VALID_LED2, [](S& s) { s.bLed2State = 1; }), {"lamps=21"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(StatStatusTexts(c.status)), c.expected) << c.pszWhat;

    // With the last-query bit set, a time of 86400 seconds gives a last-update text containing two
    // spaces in a row.
    const SStatStatusTexts last = StatStatusTexts(Status(S::VALID_LAST_QUERY, [](S& s) { s.tLastQuery = 86400; }));
    ASSERT_TRUE(last.strLastUpdate);
    EXPECT_TRUE(last.strLastUpdate->contains(QStringLiteral("  ")));
}

TEST(StatStatusText, ColouredFields)
{
    using F = EStatField;
    using C = EStatColour;
    // kRunning holds the bits that setpoint colouring needs; kOverride alone counts as no override
    // until nOverrideMinutes is non-zero.
    const int32_t kRunning = S::VALID_DAY_NIGHT | S::VALID_STAGES | S::VALID_MODE;
    const int32_t kOverride = S::VALID_OVERRIDE | S::VALID_OVERRIDE_MINUTES;
    const auto eheat = [](S& s) { s.strMode = "eheat"; };
    const auto overriding = [](S& s) { s.nOverrideMinutes = 20; };
    struct Case { const char* pszWhat; SThermostatStatus status; F field; C expected; };
    const Case cases[] = {
        {"emergency heat mode", Status(S::VALID_MODE, eheat), F::Mode, C::Heat},
        {"other modes plain", Status(S::VALID_MODE), F::Mode, C::None},
        {"emergency heat under override plain", Status(S::VALID_MODE | kOverride, [](S& s) {
             s.strMode = "EHEAT";
             s.nOverrideMinutes = 20;
         }),
         F::Mode, C::None},
        {"override bits without minutes count as none", Status(S::VALID_MODE | kOverride, eheat), F::Mode, C::Heat},
        {"cooling stage", Status(S::VALID_STAGES), F::EquipStatus, C::Cool},
        {"heating stage, any case", Status(S::VALID_STAGES, [](S& s) { s.strCall = "Heat"; }), F::EquipStatus,
         C::Heat},
        {"no stage on", Status(S::VALID_STAGES, [](S& s) { s.nStagesOn = 0; }), F::EquipStatus, C::None},
        {"stage count of 4 still coloured", Status(S::VALID_STAGES, [](S& s) { s.nStagesOn = 4; }), F::EquipStatus,
         C::Cool},
        {"stage coloured under override", Status(S::VALID_STAGES | kOverride, overriding), F::EquipStatus, C::Cool},
        {"day cool drives", Status(kRunning), F::CoolDay, C::Cool},
        {"day heat not while cooling", Status(kRunning), F::HeatDay, C::None},
        {"night cool not by day", Status(kRunning), F::CoolNight, C::None},
        {"night heat drives", Status(kRunning, [](S& s) {
             s.strDayNight = "night";
             s.strCall = "HEAT";
         }),
         F::HeatNight, C::Heat},
        {"setpoints need the exact call word", Status(kRunning, [](S& s) { s.strCall = "cool"; }), F::CoolDay,
         C::None},
        {"setpoints not under override", Status(kRunning | kOverride, overriding), F::CoolDay, C::None},
        {"setpoints need a running stage", Status(kRunning, [](S& s) { s.nStagesOn = 0; }), F::CoolDay, C::None},
        {"setpoints need the day/night bit", Status(S::VALID_STAGES), F::CoolDay, C::None},
        {"override setpoint while cooling", Status(kOverride, overriding), F::OverrideSetpoint, C::Cool},
        {"override setpoint while heating", Status(kOverride, [](S& s) {
             s.nOverrideMinutes = 1;
             s.strCall = "heat";
         }),
         F::OverrideSetpoint, C::Heat},
        {"no override, no colour", Status(kOverride), F::OverrideSetpoint, C::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatFieldColour(c.status, c.field), c.expected) << c.pszWhat;
}

// The checks run in this order: working offline first (so an unknown id 99 still reports
// WorkingOffline), then the record, the controller being online, and the thermostat being online.
// The last check fails when either bOnline or the online validity bit is clear.
TEST_F(StatDocTest, SendGuardsInOrder)
{
    EXPECT_EQ(CheckStatSend(doc, 2), EStatSendRefusal::None);
    EXPECT_EQ(CheckStatSend(doc, 99), EStatSendRefusal::NoRecord);

    doc.GetControllerKazData(1)->status.bOnline = 0;
    EXPECT_EQ(CheckStatSend(doc, 2), EStatSendRefusal::ControllerNotOnline);
    doc.GetThermostatData(2)->status.bOnline = 0;
    EXPECT_EQ(CheckStatSend(doc, 2), EStatSendRefusal::StatNotOnline);
    doc.GetThermostatData(2)->status.bOnline = 1;
    doc.GetThermostatData(2)->status.nValidMask = 0;
    EXPECT_EQ(CheckStatSend(doc, 2), EStatSendRefusal::StatNotOnline);

    g_bWorkOffline = true;
    EXPECT_EQ(CheckStatSend(doc, 99), EStatSendRefusal::WorkingOffline);
}

TEST_F(StatDocTest, UpdatePageStartsFromStatusOrDefaults)
{
    SThermostatStatus status = Status(S::VALID_COOL_DAY | S::VALID_HEAT_NIGHT);
    // Fields whose bit is set come from the status (75 and 62); the rest are defaults for the
    // scale: 68 and 72 in Fahrenheit, and 22, 20, 22, 20 in Celsius.
    SStatSetpoints sp = StatUpdateSetpoints(doc, status);
    EXPECT_EQ((std::vector<int>{sp.nCoolDay, sp.nHeatDay, sp.nCoolNight, sp.nHeatNight}),
              (std::vector<int>{75, 68, 72, 62}));
    doc.SetTemperatureScale(IDS_SCALE_CELSIUS);
    sp = StatUpdateSetpoints(doc, Status(0));
    EXPECT_EQ((std::vector<int>{sp.nCoolDay, sp.nHeatDay, sp.nCoolNight, sp.nHeatNight}),
              (std::vector<int>{22, 20, 22, 20}));

    struct ModeCase { bool bValid; const char* pszMode; EStatModeRadio radio; bool bUnknown; int nCode; };
    // A mode that is not valid falls back to Auto. A mode word matches in any case; an unknown
    // word such as DRY selects Off and sets bUnknown. Each radio maps to one command code.
    const ModeCase modes[] = {
        {false, "HEAT", MODE_AUTO, false, 0x40}, {true, "off", MODE_OFF, false, 0x00},
        {true, "Auto", MODE_AUTO, false, 0x40},  {true, "COOL", MODE_COOL, false, 0x10},
        {true, "heat", MODE_HEAT, false, 0x20},  {true, "EHEAT", MODE_EHEAT, false, 0x80},
        {true, "DRY", MODE_OFF, true, 0x00},
    };
    for (const ModeCase& c : modes) {
        bool bUnknown = false;
        const EStatModeRadio radio = StatModeRadio(c.bValid, c.pszMode, bUnknown);
        EXPECT_EQ(radio, c.radio) << c.pszMode;
        EXPECT_EQ(bUnknown, c.bUnknown) << c.pszMode;
        EXPECT_EQ(StatModeCode(radio), c.nCode) << c.pszMode;
    }
    // bUnknown is only ever set, never cleared, by StatFanRadio: after the known words it is still
    // false, and RECIRC sets it.
    bool bUnknown = false;
    EXPECT_EQ(StatFanRadio(true, "fan on", bUnknown), 1);
    EXPECT_EQ(StatFanRadio(true, "FAN AUTO", bUnknown), 0);
    EXPECT_EQ(StatFanRadio(false, "FAN ON", bUnknown), 0);
    EXPECT_FALSE(bUnknown);
    EXPECT_EQ(StatFanRadio(true, "RECIRC", bUnknown), 0);
    EXPECT_TRUE(bUnknown);

    // Emergency heat is only offered for HP model names in upper case.
    EXPECT_TRUE(StatHasEmergencyHeat("HP32-BAXO"));
    EXPECT_TRUE(StatHasEmergencyHeat("HP21-BAXO"));
    EXPECT_FALSE(StatHasEmergencyHeat("GE11-BAXO"));
    EXPECT_FALSE(StatHasEmergencyHeat("hp32-baxo"));
}

TEST_F(StatDocTest, SetpointLimitsAndDeadband)
{
    Elements::SThermostatData* pStat = doc.GetThermostatData(2);
    pStat->fCoolMin = doc.GetInternalTemperature(70);
    pStat->fCoolMax = doc.GetInternalTemperature(85);
    pStat->fHeatMin = doc.GetInternalTemperature(55);
    pStat->fHeatMax = doc.GetInternalTemperature(72);
    // Limits stored as internal temperatures come back on the document's scale as the same whole
    // degrees.
    const SStatLimits limits = StatLimits(doc, *pStat);
    EXPECT_EQ((std::vector<int>{limits.nCoolMin, limits.nCoolMax, limits.nHeatMin, limits.nHeatMax}),
              (std::vector<int>{70, 85, 55, 72}));

    struct Case { int nCool, nHeat; bool bFault, bCool; QString strText; };
    // Limits are inclusive. Cool is checked before heat, so 69/54 reports the cool fault.
    const Case cases[] = {
        {70, 72, false, false, {}},
        {85, 55, false, false, {}},
        {69, 54, true, true, "This setpoint is below the configured minimum value 70"},   // cool first
        {86, 60, true, true, "This setpoint is above the configured maximum value 85"},
        {75, 54, true, false, "This setpoint is below the configured minimum value 55"},
        {75, 73, true, false, "This setpoint is above the configured maximum value 72"},
    };
    for (const Case& c : cases) {
        const auto fault = CheckStatSetpoints(c.nCool, c.nHeat, limits);
        ASSERT_EQ(fault.has_value(), c.bFault) << c.nCool << "/" << c.nHeat;
        if (fault) {
            EXPECT_EQ(fault->bCool, c.bCool);
            EXPECT_EQ(fault->strText, c.strText);
        }
    }

    EXPECT_EQ(StatDeadband(IDS_SCALE_FAHRENHEIT), 2);
    EXPECT_EQ(StatDeadband(IDS_SCALE_CELSIUS), 1);
    // Raising heat to 72 under a cool of 73 in Fahrenheit pushes cool to 74.
    EXPECT_EQ(PushCoolFromHeat(73, 72, 2, 60, 108), std::optional<int>(74));
    EXPECT_EQ(PushCoolFromHeat(74, 72, 2, 60, 108), std::nullopt);       // already apart
    EXPECT_EQ(PushCoolFromHeat(73, 107, 2, 60, 108), std::nullopt);      // beyond the cool limits
    EXPECT_EQ(PushCoolFromHeat(0, 72, 2, 60, 108), std::nullopt);        // an empty edit
    EXPECT_EQ(PushHeatFromCool(22, 22, 1, 6, 30), std::optional<int>(21));
    EXPECT_EQ(PushHeatFromCool(23, 22, 1, 6, 30), std::nullopt);
    EXPECT_EQ(PushHeatFromCool(6, 6, 1, 6, 30), std::nullopt);
    EXPECT_EQ(PushHeatFromCool(22, 0, 1, 6, 30), std::nullopt);
}

TEST(StatAttributes, ModelsAddressesAndLabels)
{
    // A name matches a model as a case-insensitive prefix, and the first match wins, so "HP" gives
    // the HP21 entry at index 2. No match, or an empty name, gives -1.
    EXPECT_EQ(StatModelIndex("HP21-BAXO"), 2);
    EXPECT_EQ(StatModelIndex("ge22"), 1);          // a prefix, case ignored
    EXPECT_EQ(StatModelIndex("HP"), 2);
    EXPECT_EQ(StatModelIndex("XX"), -1);
    EXPECT_EQ(StatModelIndex(""), -1);
    EXPECT_EQ(StatModelNames(), (QStringList{"GE11-BAXO", "GE22-BAXO", "HP21-BAXO", "HP32-BAXO"}));

    // 32 and 16 are kept, 2 gives 32, and 0 gives 1.
    EXPECT_EQ(StatAddressMax(2), 32);
    EXPECT_EQ(StatAddressMax(32), 32);
    EXPECT_EQ(StatAddressMax(16), 16);
    EXPECT_EQ(StatAddressMax(0), 1);

    // Text equal to the second label, ignoring case, selects radio 1. Any other text selects radio
    // 0 and sets bReplaced.
    bool bReplaced = false;
    EXPECT_EQ(StatLabelRadio("return air", IDS_STAT_LABEL_ROOM, IDS_STAT_LABEL_RETURN_AIR, bReplaced), 1);
    EXPECT_FALSE(bReplaced);
    EXPECT_EQ(StatLabelRadio("Kitchen", IDS_STAT_LABEL_ROOM, IDS_STAT_LABEL_RETURN_AIR, bReplaced), 0);
    EXPECT_TRUE(bReplaced);
    EXPECT_EQ(StatLabelRadio("SUPPLY AIR", IDS_STAT_LABEL_OUTDOOR, IDS_STAT_LABEL_SUPPLY_AIR, bReplaced), 1);
}

TEST(StatAttributes, OutdoorBroadcast)
{
    using B = EBroadcastClick;
    struct Click { int nBox, nBroadcaster, nAddress; B expected; };
    // With the box checked and this thermostat as broadcaster, the broadcast is turned off. With
    // the box clear or indeterminate and no broadcaster (0), it is turned on. Another broadcaster
    // means asking first. The same address, or -1, means doing nothing.
    const Click clicks[] = {
        {1, 3, 3, B::SendOff}, {0, 0, 3, B::SendOn}, {2, 0, 3, B::SendOn},
        {0, 5, 3, B::AskThenSendOn}, {0, 3, 3, B::Nothing}, {0, -1, 3, B::Nothing},
    };
    for (const Click& c : clicks)
        EXPECT_EQ(StatBroadcastClick(c.nBox, c.nBroadcaster, c.nAddress), c.expected)
            << c.nBox << " " << c.nBroadcaster << " " << c.nAddress;

    // Removing a sensor stops the broadcast only when this thermostat, at a non-zero address, is
    // the broadcaster.
    EXPECT_TRUE(StatSensorRemovalStopsBroadcast(3, 3));
    EXPECT_FALSE(StatSensorRemovalStopsBroadcast(5, 3));     // another one broadcasts: leave it be
    EXPECT_FALSE(StatSensorRemovalStopsBroadcast(0, 0));

    struct Reply { int nResult, nNumber, nByte; QString strText; int nBox; bool bRecord; };
    // Only result 1 succeeds. Number 0 means disabled; number 3 with byte 1 means enabled and
    // checks the box; byte 0 means no outdoor sensor. Any other byte, or any other result, fails
    // without recording. The caption is Success just for the enabled and disabled outcomes.
    const Reply replies[] = {
        {0, 3, 1, "Unable to change Outdoor Broadcast settings.", 0, false},
        {CMD_RESULT_NOT_CONNECTED, 0, 0, "Unable to change Outdoor Broadcast settings.", 0, false},
        {1, 0, 0, "Outdoor broadcast has been disabled", 0, true},
        {1, 3, 1, "Outdoor broadcast has been enabled", 1, true},
        {1, 3, 0, "Could not locate an Outdoor sensor on this thermostat.\nOutdoor broadcast is disabled.", 0, false},
        {1, 3, 7, "Unable to change Outdoor Broadcast settings.", 0, false},
    };
    for (const Reply& r : replies) {
        const SBroadcastOutcome o = StatBroadcastOutcome(r.nResult, r.nNumber, uint8_t(r.nByte));
        SCOPED_TRACE(testing::Message() << r.nResult << " " << r.nNumber << " " << r.nByte);
        EXPECT_EQ(o.strText, r.strText);
        EXPECT_EQ(o.nBoxState, r.nBox);
        EXPECT_EQ(o.bRecord, r.bRecord);
        EXPECT_EQ(o.strCaption, r.nBox == 1 || (r.nResult == 1 && r.nNumber == 0) ? "Success" : "Failure");
    }
}

TEST_F(StatDocTest, AlarmBandDefaultsPairsAndState)
{
    Elements::SThermostatAlarmBand band;
    // The first call fills an empty band and returns true; the second finds the band already
    // filled and returns false.
    ASSERT_TRUE(FillDefaultAlarmBand(band));
    EXPECT_FALSE(FillDefaultAlarmBand(band));
    EXPECT_EQ(doc.GetScaledTemperature(band.fIndoorLow), 60);
    EXPECT_EQ(doc.GetScaledTemperature(band.fIndoorHigh), 85);
    EXPECT_EQ(doc.GetScaledTemperature(band.fOutdoorLow), 35);
    EXPECT_EQ(doc.GetScaledTemperature(band.fOutdoorHigh), 95);
    const SAlarmPair indoorF = DefaultIndoorAlarmPair(doc);
    doc.SetTemperatureScale(IDS_SCALE_CELSIUS);
    const SAlarmPair indoorC = DefaultIndoorAlarmPair(doc);
    const SAlarmPair outdoorC = DefaultOutdoorAlarmPair(doc);
    EXPECT_EQ((std::vector<int>{indoorF.nLow, indoorF.nHigh, indoorC.nLow, indoorC.nHigh, outdoorC.nLow,
                                outdoorC.nHigh}),
              (std::vector<int>{60, 85, 16, 30, 2, 35}));

    const SAlarmPair defaults{60, 85};
    struct PairCase { int nLow, nHigh, nExpLow, nExpHigh; };
    // A pair is kept only when low is below high and both lie within -20 to 132. Otherwise the
    // defaults are returned, so equal, reversed or out-of-range pairs all give 60/85.
    const PairCase pairs[] = {
        {65, 70, 65, 70}, {70, 65, 60, 85}, {-20, 132, -20, 132}, {70, 70, 60, 85}, {-21, 80, 60, 85}, {50, 133, 60, 85},
    };
    for (const PairCase& p : pairs) {
        const SAlarmPair got = StatAlarmPair(p.nLow, p.nHigh, defaults);
        EXPECT_EQ(got.nLow, p.nExpLow) << p.nLow << "/" << p.nHigh;
        EXPECT_EQ(got.nHigh, p.nExpHigh) << p.nLow << "/" << p.nHigh;
    }

    // Active at or beyond either limit, so 85 and 60 count and 84 does not. An alarm that is not
    // enabled, or a reading that is not valid, is never active.
    EXPECT_TRUE(StatAlarmActive(true, true, 85, defaults));     // on the "Above" limit
    EXPECT_TRUE(StatAlarmActive(true, true, 60, defaults));
    EXPECT_TRUE(StatAlarmActive(true, true, -5, defaults));
    EXPECT_FALSE(StatAlarmActive(true, true, 84, defaults));
    EXPECT_FALSE(StatAlarmActive(false, true, 99, defaults));
    EXPECT_FALSE(StatAlarmActive(true, false, 99, defaults));  // no valid reading: never active
}

TEST_F(StatDocTest, CopyAlarmsSkipsTheSameAddress)
{
    Elements::SThermostatData* pSource = doc.GetThermostatData(2);
    // The source thermostat (id 2, address 2) gets a band with indoor high 300 and indoor alarms
    // enabled.
    pSource->alarm = {280.0f, 300.0f, 270.0f, 310.0f, 1, 0};
    std::vector<uint32_t> stats;
    ASSERT_EQ(doc.GetControllerThermostats(1, stats), 3);
    // Of the three thermostats, the source itself and thermostat 4, which shares its address, are
    // skipped. Only thermostat 3 is copied to, giving a count of 1.
    EXPECT_EQ(CopyAlarmBand(doc, *pSource, stats), 1);
    EXPECT_EQ(doc.GetThermostatData(3)->alarm.fIndoorHigh, 300.0f);
    EXPECT_EQ(doc.GetThermostatData(3)->alarm.bIndoorEnabled, 1);
    EXPECT_EQ(doc.GetThermostatData(4)->alarm.fIndoorHigh, 0.0f);   // shares the source's address
}
