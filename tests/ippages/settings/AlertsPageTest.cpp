// The alerts pages against the simulated thermostat: the reads of each
// family's page, what a row shows, Apply and Reset of every kind of row,
// the time fields and their arrows, and the captions taken from other pages.
#include "ippages/settings/PovYilPageFixture.h"

#include <QLineEdit>

#include "ippages/settings/CRightViewPOVYILAlerts.h"
#include "ippages/settings/PovYilPageVariant.h"
#include "model/SPovYilConfigBasicData.h"
#include "platform/CSpinButtonCtrl.h"

namespace {

using Alerts = CRightViewPOVYILAlerts;

// Ids of the rows the tests use.
enum : int {
    HI_RECIPIENT = 2360, HI_THRESHOLD = 2452, HI_THRESHOLD_SPIN = 2450, HI_EMAIL = 2361, HI_REPEAT_TIME = 2793,
    HI_REPEAT_SPIN = 2794, HI_LAST = 2372, HI_RESET = 2444, HI_APPLY = 2373, HI_CAPTION = 2366, HI_TEXT = 2362,
    HI_REPEAT = 2363, LI_RECIPIENT = 2377, LI_THRESHOLD_SPIN = 2453,
    IE_THRESHOLD = 2454, IE_THRESHOLD_SPIN = 2455, IE_APPLY = 2401, IE_RESET = 2447,
    CF_THRESHOLD = 2456, CF_THRESHOLD_SPIN = 2457, CF_REPEAT = 2410, CF_APPLY = 2415, CF_RESET = 2446,
    HO_RECIPIENT = 2419, HO_REPEAT_TIME = 2813, HO_APPLY = 2429, HO_RESET = 2448, HO_LAST = 2428,
    LO_REPEAT_TIME = 2815, LO_REPEAT_SPIN = 2816,
    AUX1_HIGH_CAPTION = 2913, AUX1_HIGH_SPIN = 2916, AUX3_LOW_CAPTION = 2977,
    LED1_CAPTION = 2993, LED1_REPEAT_TIME = 2866, LED1_APPLY = 3001, LED1_RESET = 3000, LED1_LAST = 2999,
    LED1_RECIPIENT = 2992,
    UV_THRESHOLD = 3121, UV_APPLY = 3133, UV_RESET = 3132,
    FA_TEXT = 3141, FA_EMAIL = 3142, FA_APPLY = 3150, FA_RESET = 3149,
};

class AlertsPageTest : public ptest::PovYilPageFixture
{
protected:
    // Online as a thermostat of that model, with its alerts page shown.
    void ShowPage(const char* pszModel = "POV32IP")
    {
        Sim([&](sim::PovYilThermostat& t) { t.Set("model", pszModel); });
        GoOnline();
        ClearLines();
        Select(Page(ET_POVYIL_ALERTS));
        Settle();
        ASSERT_NE(ViewAs<Alerts>(), nullptr);
    }
    std::pair<int, int> Range(int nSpin)
    {
        int nLower = 0;
        int nUpper = 0;
        static_cast<plat::CSpinButtonCtrl*>(Item(nSpin))->GetRange(nLower, nUpper);
        return {nLower, nUpper};
    }
    // The shown text of a masked time field ("_:__" when empty).
    QString Shown(int nID) { return qobject_cast<QLineEdit*>(Item(nID))->displayText(); }
};

} // namespace

TEST_F(AlertsPageTest, EachFamilyReadsItsRows)
{
    struct Case
    {
        const char* pszModel;
        int nView;
        qsizetype nReads;
    };
    const Case cases[] = {
        {"YIL32IP", PovYilView::Alerts, 12},
        {"YIL32HIP", PovYilView::AlertsYilH, 18},
        {"POV32IP", PovYilView::AlertsPov, 38},
    };
    const QStringList base = {u"RAHI1"_qs,  u"RALI1"_qs,  u"RAIE1"_qs,  u"RACF1"_qs,  u"RAHO1"_qs,  u"RALO1"_qs,
                              u"RAHIS1"_qs, u"RALIS1"_qs, u"RAIES1"_qs, u"RACFS1"_qs, u"RAHOS1"_qs, u"RALOS1"_qs};
    for (const Case& c : cases) {
        Sim([&](sim::PovYilThermostat& t) { t.Set("model", c.pszModel); });
        Frame()->SetWorkOffline(true);
        GoOnline();
        ClearLines();
        Select(Page(ET_POVYIL_ALERTS));
        Settle();
        EXPECT_EQ(View(), Frame()->GetSplitter()->GetView(c.nView)) << c.pszModel;
        const QStringList lines = Lines();
        EXPECT_EQ(lines.size(), c.nReads) << c.pszModel;
        // The six rows every page has, settings then times, come first.
        EXPECT_EQ(lines.mid(0, 12), base) << c.pszModel;
        Select(m_dwStat);
    }
    // The first family's own rows in their order.
    EXPECT_EQ(Lines().mid(12, 13),
              (QStringList{u"RAHH1"_qs, u"RALH1"_qs, u"RAHS1"_qs, u"RALS1"_qs, u"RAHR1"_qs, u"RALR1"_qs, u"RAHT1"_qs,
                           u"RALT1"_qs, u"RAL1I1"_qs, u"RAL2I1"_qs, u"RAHP1"_qs, u"RAUL1"_qs, u"RAFA1"_qs}));
}

TEST_F(AlertsPageTest, RowsShowWhatTheThermostatHolds)
{
    Sim([](sim::PovYilThermostat& t) {
        t.Set("alert.LI.rcp", "CONTRACTOR");
        t.Set("alert.HO.interval", "8:20"); // beyond the field's 8 hours
        t.Set("alert.HO.date", "");
        t.Set("led.green1", "Dirty");
    });
    ShowPage();
    EXPECT_EQ(Text(HI_RECIPIENT), u"Both");
    EXPECT_EQ(Text(LI_RECIPIENT), u"Contractor");
    EXPECT_EQ(Text(HI_THRESHOLD), u"85");
    EXPECT_TRUE(Checked(HI_EMAIL));
    EXPECT_FALSE(Checked(HI_TEXT));
    EXPECT_TRUE(Checked(HI_REPEAT));
    EXPECT_EQ(Shown(HI_REPEAT_TIME), u"1:00");
    EXPECT_EQ(Text(HI_LAST), u"01/15/2024  03:45:00");
    EXPECT_EQ(Shown(IE_THRESHOLD), u"2:00");
    EXPECT_EQ(Text(CF_REPEAT), u"30");
    EXPECT_EQ(Shown(LED1_REPEAT_TIME), u"0:15");
    // A stored time the field cannot hold leaves it as it was; a trigger
    // time the thermostat does not have shows nothing.
    EXPECT_EQ(Shown(HO_REPEAT_TIME), u"_:__");
    EXPECT_EQ(Text(HO_LAST), u"");
    // Captions from the remote sensor names and the LED names.
    EXPECT_EQ(Text(AUX1_HIGH_CAPTION), u"High Aux 1");
    EXPECT_EQ(Text(AUX3_LOW_CAPTION), u"Low Aux 3");
    EXPECT_EQ(Text(LED1_CAPTION), u"Dirty LED Input");
    // Captions in the heading colour, also once shown under their bands.
    for (int nID : {HI_CAPTION, AUX1_HIGH_CAPTION, LED1_CAPTION})
        EXPECT_EQ(Item(nID)->palette().color(QPalette::WindowText).name(), PovYilPalette::Title.name()) << nID;
    // Degrees follow the thermostat's scale.
    EXPECT_EQ(Range(HI_THRESHOLD_SPIN), std::make_pair(60, 120));
    EXPECT_EQ(Range(LI_THRESHOLD_SPIN), std::make_pair(0, 60));
    EXPECT_EQ(Range(AUX1_HIGH_SPIN), std::make_pair(-40, 200));
    EXPECT_EQ(Range(CF_THRESHOLD_SPIN), std::make_pair(30, 180));

    // Without a known scale the degree arrows do not move.
    Doc()->GetPovYilConfigBasicData(Page(ET_POVYIL_CONFIG_BASIC))->nScale = 0;
    View()->ClearView();
    View()->UpdateView(true);
    EXPECT_EQ(Range(HI_THRESHOLD_SPIN), std::make_pair(0, 0));
    EXPECT_EQ(Range(AUX1_HIGH_SPIN), std::make_pair(0, 1));
    EXPECT_EQ(Range(CF_THRESHOLD_SPIN), std::make_pair(30, 180));
    ASSERT_TRUE(test::Step(View(), HI_THRESHOLD_SPIN, +1));
    EXPECT_EQ(Text(HI_THRESHOLD), u"85");
    Doc()->GetPovYilConfigBasicData(Page(ET_POVYIL_CONFIG_BASIC))->nScale = 1;
    View()->UpdateView(false);
    EXPECT_EQ(Range(HI_THRESHOLD_SPIN), std::make_pair(16, 49));
    EXPECT_EQ(Range(AUX1_HIGH_SPIN), std::make_pair(-40, 93));
}

TEST_F(AlertsPageTest, ApplyAndResetOfEveryKindOfRow)
{
    ShowPage();
    struct Case
    {
        const char* pszWhat;
        std::function<void()> edit;
        int nApply;
        const char* pszLine;
        int nReset;
        const char* pszAlert; // the alert's name in the reset and its read
    };
    const Case cases[] = {
        // Degrees as typed, even beyond the arrows' range; the recipient by its text.
        {"degrees", [&] {
             test::Choose(View(), HI_RECIPIENT, 1);
             test::Type(View(), HI_THRESHOLD, u"200"_qs);
         }, HI_APPLY, "WAHI1DUser,200,YES,NO,YES,1:00", HI_RESET, "HI"},
        {"run time 1:30", [&] { test::Type(View(), IE_THRESHOLD, u"1:30"_qs); }, IE_APPLY,
         "WAIE1DBoth,90,YES,NO,YES,0:30", IE_RESET, "IE"},
        {"days, empty threshold", [&] { test::Type(View(), CF_THRESHOLD, QString()); }, CF_APPLY,
         "WACF1DBoth,0,YES,NO,YES,30", CF_RESET, "CF"},
        {"disabled, empty repeat", [&] {
             test::Choose(View(), HO_RECIPIENT, 0);
             test::Type(View(), HO_REPEAT_TIME, QString());
         }, HO_APPLY, "WAHO1DDisabled,100,YES,NO,YES,0:00", HO_RESET, "HO"},
        // An LED input has no threshold.
        {"led", [&] { test::Choose(View(), LED1_RECIPIENT, 2); }, LED1_APPLY, "WAL1I1DContractor,,YES,NO,YES,0:15", LED1_RESET, "L1I"},
        {"hours", [&] { test::Type(View(), UV_THRESHOLD, u"5000"_qs); }, UV_APPLY, "WAUL1DBoth,5000,YES,NO,YES,365", UV_RESET, "UL"},
        // The fresh-air row's boxes: the e-mail box has the higher id.
        {"fresh air boxes", [&] {
             test::Click(View(), FA_EMAIL);
             test::Click(View(), FA_TEXT);
         }, FA_APPLY, "WAFA1DBoth,0,NO,YES,YES,7", FA_RESET,
         "FA"},
    };
    for (const Case& c : cases) {
        c.edit();
        EXPECT_EQ(Press(c.nApply), QStringList{QString::fromLatin1(c.pszLine)}) << c.pszWhat;
        // A reset, then the time it last triggered is asked again.
        const QString strAlert = QString::fromLatin1(c.pszAlert);
        EXPECT_EQ(Press(c.nReset), (QStringList{u"WA"_qs + strAlert + u"S1DRESET"_qs, u"RA"_qs + strAlert + u"S1"_qs}))
            << c.pszWhat;
    }
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());

    // Typed but not shown again: shown again, the page shows what the
    // thermostat took.
    Select(m_dwStat);
    Select(Page(ET_POVYIL_ALERTS));
    Settle();
    EXPECT_EQ(Text(HI_THRESHOLD), u"200");
    EXPECT_EQ(Shown(IE_THRESHOLD), u"1:30");
    EXPECT_EQ(Text(LED1_RECIPIENT), u"Contractor");
    EXPECT_FALSE(Checked(FA_EMAIL));
    EXPECT_TRUE(Checked(FA_TEXT));

    // A refused write is reported.
    Sim([](sim::PovYilThermostat& t) { t.Inject("WAHI", sim::PovYilFault::MakeWord("ERROR"), -1); });
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    Press(HI_APPLY);
    EXPECT_EQ(test::MessageTexts(), QStringList{u"Unable to write alert settings."_qs});
}

TEST_F(AlertsPageTest, ResetBlanksThenReadsAgain)
{
    ShowPage();
    EXPECT_EQ(Press(HI_RESET), (QStringList{u"WAHIS1DRESET"_qs, u"RAHIS1"_qs}));
    EXPECT_EQ(Text(HI_LAST), u"01/15/2024  03:45:00");
    EXPECT_EQ(Press(LED1_RESET), (QStringList{u"WAL1IS1DRESET"_qs, u"RAL1IS1"_qs}));

    Sim([](sim::PovYilThermostat& t) { t.Inject("WAHIS", sim::PovYilFault::MakeWord("ERROR"), -1); });
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    Press(HI_RESET);
    EXPECT_EQ(test::MessageTexts(), QStringList{u"Unable to reset alert status."_qs});

    // Without a connection nothing goes out, yet the time is blanked, and
    // the refusal is told.
    Frame()->GetProxy().DisconnectController(m_dwStat);
    ASSERT_TRUE(test::PumpUntil([&] { return !Stat().IsEstablished(); }));
    ClearLines();
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(View(), HI_RESET));
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(Text(HI_LAST), u"");
    EXPECT_EQ(test::MessageTexts(), (QStringList{u"Unable to reset alert status."_qs, u"Unable to reset alert status."_qs}));
    EXPECT_TRUE(Doc()->GetElement(Page(ET_POVYIL_ALERTS))->setPending.empty());
}

TEST_F(AlertsPageTest, TimeFieldArrows)
{
    Sim([](sim::PovYilThermostat& t) { t.Set("alert.LO.interval", "8:00"); });
    ShowPage();
    // The arrows move the up-down's own minutes, also after a typed time.
    ASSERT_TRUE(test::Step(View(), IE_THRESHOLD_SPIN, +1));
    EXPECT_EQ(Shown(IE_THRESHOLD), u"2:30");
    ASSERT_TRUE(test::Type(View(), HI_REPEAT_TIME, u"3:30"_qs));
    ASSERT_TRUE(test::Step(View(), HI_REPEAT_SPIN, +1));
    EXPECT_EQ(Shown(HI_REPEAT_TIME), u"1:15");
    // A move out of 0 to 8 hours, or below the run time's 30 minutes, is refused.
    ASSERT_TRUE(test::Step(View(), LO_REPEAT_SPIN, +1));
    EXPECT_EQ(Shown(LO_REPEAT_TIME), u"8:00");
    for (int i = 0; i < 4; ++i)
        test::Step(View(), IE_THRESHOLD_SPIN, -1);
    EXPECT_EQ(Shown(IE_THRESHOLD), u"0:30");
    EXPECT_EQ(Press(IE_APPLY), QStringList{u"WAIE1DBoth,30,YES,NO,YES,0:30"_qs});
}
