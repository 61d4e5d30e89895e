// The vacation page against the simulated thermostat: the stored vacation
// shown (start rounded to ten minutes), the enable chain and its order, every
// state write read back, and the entries refused before anything is sent.
#include "ippages/settings/PovYilPageFixture.h"

#include "common/QtPrinters.h"
#include "common/UiActions.h"

#include <functional>

#include "ippages/plans/CRightViewPOVYILVacation.h"
#include "ippages/plans/PlanEventFields.h"
#include "model/SPovYilVacationData.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"

namespace {

using Vacation = CRightViewPOVYILVacation;

// 2026-07-01 12:00 local (TZ is UTC in the tests).
constexpr std::int64_t kNow = 1782907200;

// Fixture for the vacation page: it pins the clock to kNow so the past and future checks always
// compare against the same noon, and adds helpers to show the page online, reach its record and
// fill a date-time group.
class VacationPageTest : public ptest::PovYilPageFixture
{
protected:
    void SetUp() override
    {
        ptest::PovYilPageFixture::SetUp();
        // Set after the base SetUp, so the override holds before any page is shown.
        plat::SetNowOverride(kNow);
    }
    void TearDown() override
    {
        // Cleared before the base TearDown, so nothing run after this test sees the fixed clock.
        plat::ClearNowOverride();
        ptest::PovYilPageFixture::TearDown();
    }
    Vacation* ShowVacation() { return ShowOnline<Vacation>(ET_POVYIL_VACATION); }
    // The document's vacation record for the page; the tests read it to check what the page stored
    // from the thermostat's answers.
    Elements::SPovYilVacationData* Record() { return Doc()->GetPovYilVacationData(Page(ET_POVYIL_VACATION)); }
    // Fills a date-time group as the user would; hour in 12-hour form.
    void Enter(const plan::SDateTimeIds& ids, int nMonth, int nDay, int nYear, int nHour, int nMinute, bool bPm)
    {
        // The month list is indexed from zero, so month 7 picks entry 6; a failed ASSERT here
        // returns only from this helper and the test goes on.
        ASSERT_TRUE(test::Choose(View(), ids.idMonth, nMonth - 1));
        View()->SetDlgItemInt(ids.idDay, nDay);
        View()->SetDlgItemInt(ids.idYear, nYear);
        View()->SetDlgItemInt(ids.idHour, nHour);
        View()->SetDlgItemInt(ids.idMinute, nMinute);
        // The AM or PM choice comes last and sets the half of the day, so an hour of 6 with bPm
        // gives 18 in the written event, as the chain test shows with 18:30.
        ASSERT_TRUE(test::Click(View(), bPm ? ids.idPm : ids.idAm));
    }
};

} // namespace

TEST_F(VacationPageTest, ShowsTheStoredVacationWithItsStartOnTenMinutes)
{
    Sim([](sim::PovYilThermostat& t) {
        t.Set("vac.start.date", "26-07-03");
        t.Set("vac.start.time", "23:55");
        t.Set("vac.end.date", "26-07-15");
        t.Set("vac.end.time", "17:30");
        t.Set("vac.cool", "0");   // never set: the scale's usual setpoint
    });
    ASSERT_NE(ShowVacation(), nullptr);
    // Showing the page reads these four values in this order, each for unit 1.
    EXPECT_EQ(Lines(), (QStringList{u"RDS1"_qs, u"RMVS1"_qs, u"RMVP1"_qs, u"RMVE1"_qs}));
    EXPECT_EQ(Text(Vacation::IDC_STATUS), u"Disabled");
    EXPECT_EQ(Text(plan::IDC_MODE), u"Heat");
    EXPECT_EQ(Text(plan::IDC_FAN), u"Auto");
    // A stored cool setpoint of 0 is shown as 72, and the record holds 72 as well, not the 0 that
    // was read.
    EXPECT_EQ(Text(plan::IDC_COOL), u"72");
    EXPECT_EQ(Record()->pSettings->nCoolSetpoint, 72);
    EXPECT_EQ(Text(plan::IDC_HEAT), u"55");
    // 23:55 on the 3rd is midnight of the 4th, in the fields and in the record.
    const plan::SDateTimeIds& s = plan::kStartFields;
    EXPECT_EQ(Text(s.idMonth), u"Jul");
    EXPECT_EQ(Text(s.idDay), u"4");
    EXPECT_EQ(Text(s.idYear), u"2026");
    // Midnight is shown in 12-hour form as 12 with AM checked.
    EXPECT_EQ(Text(s.idHour), u"12");
    EXPECT_EQ(Text(s.idMinute), u"00");
    EXPECT_TRUE(Checked(s.idAm));
    EXPECT_EQ(plat::TimeOfDay(Record()->pEvent->dtStart), QTime(0, 0));
    const plan::SDateTimeIds& e = plan::kEndFields;
    EXPECT_EQ(Text(e.idDay), u"15");
    // 17:30 is shown as 05 with PM checked: the hour keeps a leading zero.
    EXPECT_EQ(Text(e.idHour), u"05");
    EXPECT_EQ(Text(e.idMinute), u"30");
    EXPECT_TRUE(Checked(e.idPm));
    // Disabled: the settings can be edited, the start only when it is given.
    EXPECT_TRUE(Item(plan::IDC_MODE)->isEnabled());
    EXPECT_TRUE(Item(Vacation::IDC_ENABLE)->isEnabled());
    EXPECT_FALSE(Item(Vacation::IDC_DISABLE)->isEnabled());
    // The start fields stay disabled until the start-later choice is clicked.
    EXPECT_FALSE(Item(s.idDay)->isEnabled());
    ASSERT_TRUE(test::Click(View(), Vacation::IDC_START_LATER));
    EXPECT_TRUE(Item(s.idDay)->isEnabled());
}

TEST_F(VacationPageTest, UntilTheStateIsKnownOnlyDisableCanBePressed)
{
    // The status read answers with an error, so the page never learns whether the vacation is on.
    Sim([](sim::PovYilThermostat& t) { t.Inject("RMVS", sim::PovYilFault::MakeWord("ERROR"), -1); });
    ASSERT_NE(ShowVacation(), nullptr);
    EXPECT_EQ(Text(Vacation::IDC_STATUS), u"--");
    const int disabled[] = {plan::IDC_MODE, plan::IDC_COOL, Vacation::IDC_START_LATER, Vacation::IDC_ENABLE,
                            plan::kEndFields.idDay, plan::kStartFields.idMonth};
    for (int nID : disabled)
        EXPECT_FALSE(Item(nID)->isEnabled()) << nID;
    EXPECT_TRUE(Item(Vacation::IDC_DISABLE)->isEnabled());
    // Only the first line sent is checked: Disable still begins with the state write.
    EXPECT_EQ(Press(Vacation::IDC_DISABLE).value(0), u"WMVS1DDISABLED");
}

// Enable writes disable, then the event, then enable, then the settings, and afterwards rereads
// the state, settings and event twice.
TEST_F(VacationPageTest, EnablingWritesTheChainInOrderAndReadsBackEachState)
{
    ASSERT_NE(ShowVacation(), nullptr);
    ASSERT_TRUE(test::Click(View(), Vacation::IDC_START_LATER));
    // A start at 8:00 AM and an end at 6:30 PM, which appear as 08:00 and 18:30 in the event
    // write.
    Enter(plan::kStartFields, 7, 2, 2026, 8, 0, false);
    Enter(plan::kEndFields, 7, 9, 2026, 6, 30, true);
    ASSERT_TRUE(test::Choose(View(), plan::IDC_MODE, 1));   // Cool
    ASSERT_TRUE(test::Choose(View(), plan::IDC_FAN, 1));    // On
    const QStringList lines = Press(Vacation::IDC_ENABLE);
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());
    const QStringList reread{u"RMVS1"_qs, u"RMVP1"_qs, u"RMVE1"_qs};
    // C and O in the settings write follow the Cool and On choices made above; 85 and 55 are the
    // setpoints the page holds.
    EXPECT_EQ(lines, QStringList({u"WMVS1DDISABLED"_qs, u"WMVE1D2026-07-02,08:00,2026-07-09,18:30"_qs,
                                  u"WMVS1DENABLED"_qs, u"WMVP1DC,O,85,55"_qs})
                         + reread + reread);
    EXPECT_EQ(Text(Vacation::IDC_STATUS), u"Enabled");
    EXPECT_FALSE(Item(Vacation::IDC_ENABLE)->isEnabled());
    EXPECT_TRUE(Item(Vacation::IDC_DISABLE)->isEnabled());

    // Now at once: the start is left to the thermostat.
    ASSERT_EQ(Press(Vacation::IDC_DISABLE).mid(0, 1), QStringList{u"WMVS1DDISABLED"_qs});
    ASSERT_TRUE(test::Click(View(), Vacation::IDC_START_NOW));
    const QStringList now = Press(Vacation::IDC_ENABLE);
    ASSERT_GE(now.size(), 2);
    // With the start left to the thermostat, the start date and time are sent empty, hence the two
    // leading commas.
    EXPECT_EQ(now[1], u"WMVE1D,,2026-07-09,18:30");
}

TEST_F(VacationPageTest, EntriesThatCannotBeAVacationAreRefusedBeforeAnythingIsSent)
{
    // One refusal case: its label, the change it makes to a valid entry, and the message expected;
    // a null message stands for the setpoint-limits text.
    struct Case
    {
        const char* pszWhy;
        std::function<void()> enter;
        const char* pszMessage;
    };
    const QString strLimits = u"One or more of your thermostat schedule setpoints violate the current Min/Max Heating "
                              u"or Cooling boundaries.  Please correct either the schedule setpoints or the min/max "
                              u"boundaries.\n\nYour schedules were not updated."_qs;
    const Case cases[] = {
        {"start minute 25", [this] { Enter(plan::kStartFields, 7, 2, 2026, 8, 25, false); },
         "Start time must be multiple of 10 minutes"},
        {"31 June", [this] { Enter(plan::kStartFields, 6, 31, 2026, 8, 0, false); },
         "Start time is invalid"},
        {"start this morning", [this] { Enter(plan::kStartFields, 7, 1, 2026, 8, 0, false); },
         "Start time cannot be in the past"},
        {"end minute 5", [this] { Enter(plan::kEndFields, 7, 9, 2026, 6, 5, true); },
         "End time must be multiple of 10 minutes"},
        {"end before start", [this] { Enter(plan::kEndFields, 7, 2, 2026, 7, 50, false); },
         "Vacation end time must be later than the start time"},
        {"cool above 90", [this] { View()->SetDlgItemInt(plan::IDC_COOL, 91); }, nullptr},
    };
    ASSERT_NE(ShowVacation(), nullptr);
    // Each case starts from the same valid entry, start later at 8:00 AM, end at 6:30 PM, cool 85,
    // and then changes one part of it.
    for (const Case& c : cases) {
        ASSERT_TRUE(test::Click(View(), Vacation::IDC_START_LATER));
        Enter(plan::kStartFields, 7, 2, 2026, 8, 0, false);
        Enter(plan::kEndFields, 7, 9, 2026, 6, 30, true);
        View()->SetDlgItemInt(plan::IDC_COOL, 85);
        c.enter();
        const qsizetype nBoxes = plat::script::MessageBoxes().size();
        // The answer is queued before the press so the message box the refusal raises is closed
        // with OK.
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        // An empty result means not one line went to the thermostat.
        EXPECT_TRUE(PressAndDrain(Vacation::IDC_ENABLE).isEmpty()) << c.pszWhy;
        // Every refusal raises exactly one new message box.
        ASSERT_EQ(plat::script::MessageBoxes().size(), nBoxes + 1) << c.pszWhy;
        EXPECT_EQ(plat::script::MessageBoxes().last().strText, c.pszMessage ? QString::fromLatin1(c.pszMessage) : strLimits)
            << c.pszWhy;
    }
    // An end equal to the start passes.
    View()->SetDlgItemInt(plan::IDC_COOL, 85);
    Enter(plan::kStartFields, 7, 2, 2026, 8, 0, false);
    Enter(plan::kEndFields, 7, 2, 2026, 8, 0, false);
    // Entry 1 is the event write, since the chain starts with the disable write.
    EXPECT_EQ(Press(Vacation::IDC_ENABLE).value(1), u"WMVE1D2026-07-02,08:00,2026-07-02,08:00");
}

TEST_F(VacationPageTest, OlderFirmwareCannotEndAVacationOnTheDayItStarts)
{
    struct Case
    {
        const char* pszVersion;
        bool bWifi;
        bool bRefused;
    };
    // Firmware pairs on each side of the limit: without Wi-Fi V1.9 is refused and V2.0 is not;
    // with Wi-Fi V5.9 is refused and V6.0 is not.
    const Case cases[] = {{"V1.9", false, true}, {"V2.0", false, false}, {"V5.9", true, true}, {"V6.0", true, false}};
    ASSERT_NE(ShowVacation(), nullptr);
    for (const Case& c : cases) {
        Stat().strFirmware = QString::fromLatin1(c.pszVersion);
        Stat().bWifi = c.bWifi;
        ASSERT_TRUE(test::Click(View(), Vacation::IDC_START_NOW));
        // Starting now with an end at 17:30 today puts start and end on the same day.
        Enter(plan::kEndFields, 7, 1, 2026, 5, 30, true);   // today 17:30
        const qsizetype nBoxes = plat::script::MessageBoxes().size();
        // The answer is queued only when a box is expected, so no answer is left over for a later
        // case.
        if (c.bRefused)
            plat::script::PushMessageBoxAnswer(plat::IDOK);
        const QStringList lines = PressAndDrain(Vacation::IDC_ENABLE);
        EXPECT_EQ(lines.isEmpty(), c.bRefused) << c.pszVersion;
        EXPECT_EQ(plat::script::MessageBoxes().size(), nBoxes + (c.bRefused ? 1 : 0)) << c.pszVersion;
        // An accepted case enables the vacation, so it is disabled again before the next case.
        if (c.bRefused)
            EXPECT_EQ(plat::script::MessageBoxes().last().strText, u"Vacation end day cannot be the same as the start day");
        else
            Press(Vacation::IDC_DISABLE);
    }
}

TEST_F(VacationPageTest, AnEndThatIsNotInTheFutureIsRefusedBeforeAnyWrite)
{
    struct Case
    {
        const char* pszWhy;
        const char* pszVersion;
        bool bWifi;
        int nMonth, nDay, nYear, nHour, nMinute;
        bool bPm;
        bool bRefused;
    };
    // It is 2026-07-01 12:00.
    const Case cases[] = {
        {"last year", "V2.0", false, 1, 5, 2025, 5, 0, true, true},
        {"this morning, older Wi-Fi firmware", "V5.9", true, 7, 1, 2026, 8, 0, false, true},
        {"now", "V2.0", false, 7, 1, 2026, 12, 0, true, true},
        {"in ten minutes", "V2.0", false, 7, 1, 2026, 12, 10, true, false},
    };
    // With the clock at noon, an end exactly at noon counts as not in the future and is refused,
    // while 12:10 PM is accepted.
    ASSERT_NE(ShowVacation(), nullptr);
    for (const Case& c : cases) {
        Stat().strFirmware = QString::fromLatin1(c.pszVersion);
        Stat().bWifi = c.bWifi;
        ASSERT_TRUE(test::Click(View(), Vacation::IDC_START_NOW));
        Enter(plan::kEndFields, c.nMonth, c.nDay, c.nYear, c.nHour, c.nMinute, c.bPm);
        const qsizetype nBoxes = plat::script::MessageBoxes().size();
        if (c.bRefused)
            plat::script::PushMessageBoxAnswer(plat::IDOK);
        const QStringList lines = PressAndDrain(Vacation::IDC_ENABLE);
        EXPECT_EQ(lines.isEmpty(), c.bRefused) << c.pszWhy;
        ASSERT_EQ(plat::script::MessageBoxes().size(), nBoxes + (c.bRefused ? 1 : 0)) << c.pszWhy;
        if (c.bRefused)
            EXPECT_EQ(plat::script::MessageBoxes().last().strText, u"End time must be in the future") << c.pszWhy;
        else
            EXPECT_EQ(lines.value(1), u"WMVE1D,,2026-07-01,12:10") << c.pszWhy;
    }
}

TEST_F(VacationPageTest, FailedWritesAreReportedAndNothingGoesOffline)
{
    ASSERT_NE(ShowVacation(), nullptr);
    Enter(plan::kEndFields, 7, 9, 2026, 6, 30, true);
    Sim([](sim::PovYilThermostat& t) {
        // Both the event write and the settings write are made to fail.
        t.Inject("WMVE", sim::PovYilFault::MakeWord("ERROR"), 1);
        t.Inject("WMVP", sim::PovYilFault::MakeWord("ERROR"), 1);
    });
    // One Enable, two writes refused: told once, in the words of the first.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    Press(Vacation::IDC_ENABLE);
    // Two refused writes from one press give a single message, the event write's.
    EXPECT_EQ(test::MessageTexts(), QStringList{u"Unable to update vacation event."_qs});

    // Working offline nothing of the chain goes, not even the first write,
    // and that is told.
    Press(Vacation::IDC_DISABLE);
    // Settle lets the offline switch take effect, and ClearLines empties the log so only what
    // follows is checked.
    Frame()->SetWorkOffline(true);
    Settle();
    ClearLines();
    View()->SetDlgItemInt(plan::IDC_COOL, 85);
    View()->SetDlgItemInt(plan::IDC_HEAT, 55);
    Enter(plan::kEndFields, 7, 9, 2026, 6, 30, true);
    const qsizetype nBoxes = plat::script::MessageBoxes().size();
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // The enable handler is called directly, and Settle afterwards lets anything it queued go out
    // before Lines is read.
    ViewAs<Vacation>()->OnEnableVacation();
    Settle();
    EXPECT_TRUE(Lines().isEmpty());
    ASSERT_EQ(plat::script::MessageBoxes().size(), nBoxes + 1);
    // The message names the state, the first write of the chain.
    EXPECT_EQ(plat::script::MessageBoxes().last().strText, u"Unable to update vacation state.");
}
