// The relay function page against the simulated thermostat: the function
// read and written as its word, the panel of the function shown only once
// the thermostat has answered, the set-up panels, the damper's limits and
// the relay schedule with its pulse lengths and copies.
#include "ippages/settings/PovYilPageFixture.h"

#include "common/QtPrinters.h"
#include "common/UiActions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>

#include "dialogs/CDeadbandEdit.h"
#include "ippages/plans/CRightViewPOVYILRelay.h"
#include "ippages/plans/CRightViewPOVYILRelayAux.h"
#include "ippages/plans/CRightViewPOVYILRelayDamper.h"
#include "ippages/plans/CRightViewPOVYILRelayHumidity.h"
#include "ippages/plans/CRightViewPOVYILRelaySchedule.h"
#include "ippages/plans/CRightViewPOVYILRelayScheduleDay.h"
#include "ippages/plans/PlanRules.h"
#include "model/DayIds.h"
#include "model/SPovYilData.h"
#include "model/SPovYilRelayData.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "res/StringIds.h"
#include "views/CRightViewScheduleTabCtrl.h"

namespace {

using Relay = CRightViewPOVYILRelay;
using Humid = CRightViewPOVYILRelayHumid;
using Dehumid = CRightViewPOVYILRelayDehumid;
using Damper = CRightViewPOVYILRelayDamper;
using Aux = CRightViewPOVYILRelayAux;
using RelayDay = CRightViewPOVYILRelayScheduleDay;

// The week's "copy to" box of a day.
int CopyBox(int nDayID)
{
    // The control id of a day's "copy to" box is looked up in the plan's day table, so the tests
    // click copies by day rather than by a bare id.
    return plan::FindDay(nDayID)->idCopy;
}

// These are the codes that the page's Panel() takes for each function's panel. A case with 0 in
// the first test expects the shown panel to be Panel(0).
enum { HUMIDIFY = 1, DEHUMIDIFY = 2, DAMPER = 3, MANUAL = 4, SCHEDULE = 5 };

// Each test starts from a model with the relay output. The helpers go online, show the relay page,
// and reach its panels and the schedule's shown day through ViewAs.
class RelayPageTest : public ptest::PovYilPageFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first. Then the simulator's model is set, before any test goes
        // online, so the first read of the page already sees a model with humidity control.
        ptest::PovYilPageFixture::SetUp();
        // Models with humidity control have the relay output.
        Sim([](sim::PovYilThermostat& t) { t.Set("model", "POV32HIP"); });
    }

    // Sets the thermostat's relay function, then shows the page online.
    Relay* ShowRelay(const char* pszFunction)
    {
        // The function is set in the simulator before going online, so the page's first read of
        // the function returns it.
        Sim([&](sim::PovYilThermostat& t) { t.Set("relay.function", pszFunction); });
        GoOnline();
        // The journal is cleared after going online, so Lines() holds only what showing the page
        // sent.
        ClearLines();
        Select(Page(ET_POVYIL_RELAY));
        // Settle lets the page's reads be answered before the view is taken and checked.
        Settle();
        return ViewAs<Relay>();
    }
    Relay* RelayPage() { return ViewAs<Relay>(); }
    // The dynamic_cast gives null when the panel for the code is not of type T. Callers that
    // depend on it assert it is not null.
    template <class T> T* Panel(int nCode) { return dynamic_cast<T*>(RelayPage()->Panel(nCode)); }
    // Chooses a function in the combo and presses Apply.
    void Choose(const QString& strEntry)
    {
        // The combo index is found by the entry's shown text. Text not in the list gives -1. The
        // choice must succeed or the test stops here. Apply is pressed separately by each caller.
        QWidget* pCombo = Item(Relay::IDC_FUNCTION);
        ASSERT_TRUE(test::Choose(RelayPage(), Relay::IDC_FUNCTION, static_cast<QComboBox*>(pCombo)->findText(strEntry)));
    }
    // This is the day page currently shown inside the schedule panel, where each event's controls
    // live.
    RelayDay* ShownDay() { return Panel<CRightViewPOVYILRelaySchedule>(SCHEDULE)->ActiveDay(); }
};

} // namespace

TEST_F(RelayPageTest, TheFunctionIsReadAsItsWordAndShowsItsPanel)
{
    struct Case
    {
        const char* pszWord;
        const char* pszEntry;
        int nPanel;                 // 0: none
        // This is the read that the function's panel sends right after the page's own two reads.
        // It is null when the function has no panel.
        const char* pszPanelRead;
    };
    // The word is matched without regard to case ("hum" still gives Humidification). A word the
    // page does not know falls back to Off with no panel.
    const Case cases[] = {
        {"hum", "Humidification", HUMIDIFY, "RMHS1"},
        {"DEHUM", "Dehumidification", DEHUMIDIFY, "RMDHS1"},
        {"DAMPER", "Damper", DAMPER, "RMDS1"},
        {"AUX", "Manual", MANUAL, "RMRLS1"},
        {"SCH", "Schedule", SCHEDULE, "RR1MO1"},
        {"OFF", "Off", 0, nullptr},
        {"TIMER", "Off", 0, nullptr},   // a word the page does not know
    };
    // Going online once, with Off, keeps the first pass from reading any panel. Each case then
    // changes only the word.
    Sim([](sim::PovYilThermostat& t) { t.Set("relay.function", "OFF"); });
    GoOnline();
    for (const Case& c : cases) {
        Sim([&](sim::PovYilThermostat& t) { t.Set("relay.function", c.pszWord); });
        // Leaving for the thermostat's page and selecting the relay page again makes the page read
        // the function afresh.
        Select(m_dwStat);
        Settle();
        // The journal is cleared between the two selections, so only the relay page's reads are
        // compared.
        ClearLines();
        Select(Page(ET_POVYIL_RELAY));
        Settle();
        ASSERT_NE(RelayPage(), nullptr);
        EXPECT_EQ(Text(Relay::IDC_FUNCTION), QString::fromLatin1(c.pszEntry)) << c.pszWord;
        EXPECT_EQ(RelayPage()->ShownPanel(), RelayPage()->Panel(c.nPanel)) << c.pszWord;
        // The page always reads its display first and the function second. Only as many lines as
        // expected are compared, so a panel's further reads (such as the schedule's other events)
        // are not checked.
        QStringList expected{u"RDS1"_qs, u"RMRF1"_qs};
        if (c.pszPanelRead)
            expected << QString::fromLatin1(c.pszPanelRead);
        EXPECT_EQ(Lines().mid(0, expected.size()), expected) << c.pszWord;
    }
}

TEST_F(RelayPageTest, AChosenFunctionShowsItsPanelOnlyOnceTheThermostatTookIt)
{
    // With Off, no panel is shown. Choosing Schedule in the combo alone neither shows its panel
    // nor sends anything; it waits for Apply.
    ASSERT_NE(ShowRelay("OFF"), nullptr);
    EXPECT_EQ(RelayPage()->ShownPanel(), nullptr);
    ClearLines();
    Choose(u"Schedule"_qs);
    Settle();
    EXPECT_EQ(RelayPage()->ShownPanel(), nullptr);
    EXPECT_TRUE(SentSoFar().isEmpty());

    // The write goes out; until its answer nothing shows (it comes well after the look).
    Sim([](sim::PovYilThermostat& t) { t.Inject("WMRF", sim::PovYilFault::MakeLate(2000)); });
    ASSERT_TRUE(test::Click(RelayPage(), Relay::IDC_APPLY));
    test::PumpFor(60);
    EXPECT_EQ(RelayPage()->ShownPanel(), nullptr);
    Settle();
    EXPECT_EQ(RelayPage()->ShownPanel(), RelayPage()->Panel(SCHEDULE));
    // The write comes first as WMRF1D plus the word. Then the schedule panel reads Monday's four
    // relay events.
    EXPECT_EQ(Lines(), (QStringList{u"WMRF1DSCH"_qs, u"RR1MO1"_qs, u"RR2MO1"_qs, u"RR3MO1"_qs, u"RR4MO1"_qs}));

    // Each entry goes out as its word.
    const std::pair<const char*, const char*> words[] = {
        {"Off", "OFF"}, {"Dehumidification", "DEHUM"}, {"Humidification", "HUM"},
        {"Damper", "DAMPER"}, {"Manual", "AUX"}, {"Schedule", "SCH"},
    };
    // Only the first line after Apply is checked, the write itself. The Manual entry goes out as
    // AUX.
    for (const auto& [pszEntry, pszWord] : words) {
        Choose(QString::fromLatin1(pszEntry));
        ClearLines();
        ASSERT_TRUE(test::Click(RelayPage(), Relay::IDC_APPLY));
        Settle();
        EXPECT_EQ(Lines().value(0), u"WMRF1D"_qs + QString::fromLatin1(pszWord));
    }

    // The thermostat refuses: the choice stays, the panel too, and the page says so.
    Sim([](sim::PovYilThermostat& t) { t.Inject("WMRF", sim::PovYilFault::MakeWord("ERROR"), -1); });
    Choose(u"Damper"_qs);
    // The answer is queued before the click, so the scripted message box is closed with OK without
    // blocking the test.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(RelayPage(), Relay::IDC_APPLY));
    Settle();
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, u"Unable to write relay function.");
    // After the refusal the combo keeps the user's choice, while the shown panel stays the one of
    // the function the thermostat last took.
    EXPECT_EQ(Text(Relay::IDC_FUNCTION), u"Damper");
    EXPECT_EQ(RelayPage()->ShownPanel(), RelayPage()->Panel(SCHEDULE));
}

TEST_F(RelayPageTest, TheHelpButtonWaitsForTheModelWhileTheFunctionCanAlwaysBeChosen)
{
    GoOnline();
    // The model code is cleared after going online, so the page sees a thermostat whose model is
    // unknown.
    Stat().nModelCode = 0;
    Select(Page(ET_POVYIL_RELAY));
    Settle();
    // The enabled states are refreshed directly rather than waiting for an idle update.
    RelayPage()->UpdateDialogControls();
    EXPECT_FALSE(Item(CRightViewPOVYIL::IDC_HELP)->isEnabled());
    EXPECT_TRUE(Item(Relay::IDC_FUNCTION)->isEnabled());
    EXPECT_TRUE(Item(Relay::IDC_APPLY)->isEnabled());
}

TEST_F(RelayPageTest, HumidityPanelsShowAndWriteTheirSettings)
{
    ASSERT_NE(ShowRelay("HUM"), nullptr);
    Humid* pHumid = Panel<Humid>(HUMIDIFY);
    ASSERT_NE(pHumid, nullptr);
    // "WH": with the heating; 35 % and 4.
    EXPECT_EQ(pHumid->GetDlgItemText(Humid::IDC_MODE), u"With Heating Only");
    EXPECT_EQ(pHumid->GetDlgItemText(Humid::IDC_SETPOINT), u"35");
    EXPECT_EQ(pHumid->GetDlgItemText(Humid::IDC_VARIANCE), u"4");
    // A typed setpoint goes as typed, beyond what the spin allows.
    ASSERT_TRUE(test::Choose(pHumid, Humid::IDC_MODE, 1));
    ASSERT_TRUE(test::Type(pHumid, Humid::IDC_SETPOINT, u"80"_qs));
    ClearLines();
    ASSERT_TRUE(test::Click(pHumid, Humid::IDC_APPLY));
    Settle();
    // The line holds the mode, the typed setpoint, and the variance as read (4), in that order.
    EXPECT_EQ(Lines(), QStringList{u"WMHS1DIH,80,4"_qs});

    // Changing the word and selecting the page again makes it read the function and show the
    // dehumidification panel.
    Sim([](sim::PovYilThermostat& t) { t.Set("relay.function", "DEHUM"); });
    Select(m_dwStat);
    Select(Page(ET_POVYIL_RELAY));
    Settle();
    Dehumid* pDehumid = Panel<Dehumid>(DEHUMIDIFY);
    EXPECT_EQ(RelayPage()->ShownPanel(), pDehumid);
    EXPECT_EQ(pDehumid->GetDlgItemText(Dehumid::IDC_MODE), u"Independent of Cooling");
    EXPECT_EQ(pDehumid->GetDlgItemText(Dehumid::IDC_SETPOINT), u"50");
    // The spin stops at its range.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(test::Step(pDehumid, Dehumid::IDC_SETPOINT_SPIN, +1));
    // Starting from 50, thirty steps up would reach 80, but the spin holds at 75, the top of its
    // range.
    EXPECT_EQ(pDehumid->GetDlgItemText(Dehumid::IDC_SETPOINT), u"75");
    // The first mode entry goes out as WC. The variance of 5 is the one read from the thermostat.
    ASSERT_TRUE(test::Choose(pDehumid, Dehumid::IDC_MODE, 0));
    Sim([](sim::PovYilThermostat& t) { t.Inject("WMDHS", sim::PovYilFault::MakeWord("ERROR"), -1); });
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ClearLines();
    ASSERT_TRUE(test::Click(pDehumid, Dehumid::IDC_APPLY));
    Settle();
    // The write goes out even though it is refused, and the refusal then gives a single message.
    EXPECT_EQ(Lines().value(0), u"WMDHS1DWC,75,5");
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, u"Unable to write dehumidification setup.");
    EXPECT_EQ(pDehumid->GetDlgItemText(Dehumid::IDC_SETPOINT), u"75");   // what the user entered stays
}

TEST_F(RelayPageTest, TheManualPanelSwitchesTheRelay)
{
    ASSERT_NE(ShowRelay("AUX"), nullptr);
    Aux* pAux = Panel<Aux>(MANUAL);
    EXPECT_EQ(pAux->GetDlgItemText(Aux::IDC_STATE), u"Off");
    // The second state entry goes out as ON.
    ASSERT_TRUE(test::Choose(pAux, Aux::IDC_STATE, 1));
    ClearLines();
    ASSERT_TRUE(test::Click(pAux, Aux::IDC_APPLY));
    Settle();
    EXPECT_EQ(Lines(), QStringList{u"WMRLS1DON"_qs});
    // Once the write is answered, the document's manual relay record holds the new state as 1.
    EXPECT_EQ(Doc()->GetPovYilRelayData(Page(ET_POVYIL_RELAY))->pManualRelay->bFlag, 1);
}

TEST_F(RelayPageTest, DamperLimitsStayADeadbandApartInTheDocumentsScale)
{
    ASSERT_NE(ShowRelay("DAMPER"), nullptr);
    Damper* pDamper = Panel<Damper>(DAMPER);
    ASSERT_EQ(RelayPage()->ShownPanel(), pDamper);
    // What the thermostat holds: while occupied, 90/40 degrees, 60/20 %.
    EXPECT_EQ(pDamper->GetDlgItemText(Damper::IDC_MODE), u"When occupied");
    EXPECT_EQ(pDamper->GetDlgItemText(Damper::IDC_TEMP_MAX), u"90");
    EXPECT_EQ(pDamper->GetDlgItemText(Damper::IDC_HUMIDITY_MIN), u"20");
    // The mode combo offers 13 entries.
    EXPECT_EQ(static_cast<QComboBox*>(pDamper->GetDlgItem(Damper::IDC_MODE))->count(), 13);

    struct Case
    {
        int nScale;
        int nEdit;
        const char* pszMax;     // the pair before
        const char* pszMin;
        int nStep;              // a spin press (+1, -1), or 0: the text typed and left
        const char* pszTyped;
        const char* pszMaxAfter;
        const char* pszMinAfter;
    };
    // Worked examples: in Fahrenheit, the min stepped from 49 to 50 pushes the max from 50 to 52.
    // A max typed as 200 is held at 120. A min of 119 under a max of 120 falls to 118. Humidity
    // typed empty as the max becomes 2 and pushes the min to 0.
    const Case cases[] = {
        // Fahrenheit: -38..120 over -40..118, 2 degrees apart.
        {IDS_SCALE_FAHRENHEIT, Damper::IDC_TEMP_MIN, "50", "49", +1, "", "52", "50"},
        {IDS_SCALE_FAHRENHEIT, Damper::IDC_TEMP_MAX, "50", "40", 0, "200", "120", "40"},
        {IDS_SCALE_FAHRENHEIT, Damper::IDC_TEMP_MIN, "120", "40", 0, "119", "120", "118"},
        // Celsius: -38..48 over -40..46, 1 degree apart.
        {IDS_SCALE_CELSIUS, Damper::IDC_TEMP_MAX, "20", "10", 0, "10", "10", "9"},
        {IDS_SCALE_CELSIUS, Damper::IDC_TEMP_MIN, "48", "40", 0, "50", "48", "46"},
        {IDS_SCALE_CELSIUS, Damper::IDC_TEMP_MIN, "20", "-40", -1, "", "20", "-40"},
        {IDS_SCALE_CELSIUS, Damper::IDC_TEMP_MAX, "20", "-40", 0, "-99", "-38", "-40"},
        // Humidity: 2..100 over 0..98, 2 apart, whatever the scale.
        {IDS_SCALE_CELSIUS, Damper::IDC_HUMIDITY_MAX, "40", "39", 0, "39", "39", "37"},
        {IDS_SCALE_FAHRENHEIT, Damper::IDC_HUMIDITY_MIN, "40", "30", +1, "", "40", "31"},
        {IDS_SCALE_FAHRENHEIT, Damper::IDC_HUMIDITY_MAX, "100", "30", +1, "", "100", "30"},
        {IDS_SCALE_FAHRENHEIT, Damper::IDC_HUMIDITY_MAX, "50", "30", 0, "", "2", "0"},
    };
    for (const Case& c : cases) {
        Doc()->SetTemperatureScale(c.nScale);
        // The scale is changed in the document, so the panel is reloaded to take the new limits
        // and deadband before the edits are set.
        pDamper->Reload();   // the limits follow the document's scale
        Settle();
        // The edit under test decides whether the temperature pair or the humidity pair is
        // checked.
        const bool bTemp = c.nEdit == Damper::IDC_TEMP_MAX || c.nEdit == Damper::IDC_TEMP_MIN;
        const int idMax = bTemp ? Damper::IDC_TEMP_MAX : Damper::IDC_HUMIDITY_MAX;
        const int idMin = bTemp ? Damper::IDC_TEMP_MIN : Damper::IDC_HUMIDITY_MIN;
        pDamper->SetDlgItemText(idMax, QString::fromLatin1(c.pszMax));
        pDamper->SetDlgItemText(idMin, QString::fromLatin1(c.pszMin));
        // A step goes to the spin, whose id is taken as the edit's id plus one. Otherwise the text
        // is typed and the edit left.
        if (c.nStep)
            ASSERT_TRUE(test::Step(pDamper, c.nEdit + 1, c.nStep));
        else
            ASSERT_TRUE(test::Type(pDamper, c.nEdit, QString::fromLatin1(c.pszTyped)));
        EXPECT_EQ(pDamper->GetDlgItemText(idMax), QString::fromLatin1(c.pszMaxAfter)) << c.pszMax << "/" << c.pszMin;
        EXPECT_EQ(pDamper->GetDlgItemText(idMin), QString::fromLatin1(c.pszMinAfter)) << c.pszMax << "/" << c.pszMin;
    }

    // Apply sends the chosen mode and the four limits as the edits hold them.
    ASSERT_TRUE(test::Choose(pDamper, Damper::IDC_MODE, 3));
    pDamper->SetDlgItemText(Damper::IDC_TEMP_MAX, u"85"_qs);
    pDamper->SetDlgItemText(Damper::IDC_TEMP_MIN, u"-5"_qs);
    pDamper->SetDlgItemText(Damper::IDC_HUMIDITY_MAX, u"70"_qs);
    pDamper->SetDlgItemText(Damper::IDC_HUMIDITY_MIN, u"25"_qs);
    ClearLines();
    ASSERT_TRUE(test::Click(pDamper, Damper::IDC_APPLY));
    Settle();
    // The line holds the chosen mode's value, then max and min temperature, then max and min
    // humidity, exactly as the edits hold them.
    EXPECT_EQ(Lines(), QStringList{u"WMDS1D15,85,-5,70,25"_qs});
}

TEST_F(RelayPageTest, PulseLengthsStayBetweenTwoTenthsAndTwoSeconds)
{
    ASSERT_NE(ShowRelay("SCH"), nullptr);
    RelayDay* pDay = ShownDay();
    ASSERT_NE(pDay, nullptr);
    // These are the control ids of the first relay event on the day page.
    const RelayDay::SEventIds& e = RelayDay::kEvents[0];
    // The thermostat's event: active, 07:00, a pulse of 2.5 s shown as it came.
    EXPECT_TRUE(pDay->IsSlotActive(0));
    EXPECT_EQ(pDay->IsDlgButtonChecked(e.idPulse), plat::BST_CHECKED);
    EXPECT_EQ(pDay->GetDlgItemText(e.idPulseEdit), u"2.5");

    struct Case
    {
        const char* pszBefore;
        int nStep;              // 0: typed and left
        const char* pszAfter;
    };
    // Pulses run from 0.2 to 2.0 in steps of 0.1, shown with one decimal. For example, 9 stepped
    // down is first held at 2.0 and then becomes 1.9. An empty field stepped up is taken as 0.2
    // and becomes 0.3.
    const Case cases[] = {
        {"5", 0, "2.0"},   {"0.1", 0, "0.2"}, {"", 0, "0.2"},   {"1.5", 0, "1.5"},
        {"1.9", +1, "2.0"}, {"2.0", +1, "2.0"}, {"0.2", -1, "0.2"}, {"0.3", -1, "0.2"},
        {"9", -1, "1.9"},   {"", +1, "0.3"},
    };
    for (const Case& c : cases) {
        if (c.nStep) {
            pDay->SetDlgItemText(e.idPulseEdit, QString::fromLatin1(c.pszBefore));
            ASSERT_TRUE(test::Step(pDay, e.idPulseSpin, c.nStep));
        } else {
            ASSERT_TRUE(test::Type(pDay, e.idPulseEdit, QString::fromLatin1(c.pszBefore)));
        }
        EXPECT_EQ(pDay->GetDlgItemText(e.idPulseEdit), QString::fromLatin1(c.pszAfter))
            << c.pszBefore << " " << c.nStep;
    }
    // A field left without a number goes out as the shortest pulse, never 0.
    pDay->SetDlgItemText(e.idPulseEdit, QString());
    ClearLines();
    // The schedule panel's Apply is the week's Apply button.
    ASSERT_TRUE(test::Click(Panel<CRightViewPOVYILRelaySchedule>(SCHEDULE), CPlanWeek::IDC_APPLY));
    Settle();
    // The first event goes out active at 07:00 as a pulse, with the shortest length.
    EXPECT_EQ(Lines().value(0), u"WR1MO1DA,07:00,PULSE,0.2");
}

TEST_F(RelayPageTest, RelayScheduleApplyWritesTheShownDayAndItsCopies)
{
    // Wednesday's events 2 to 4 are given other actions, and event 4 is made inactive. Event 1
    // keeps the simulator's defaults.
    Sim([](sim::PovYilThermostat& t) {
        t.Set("relay.action@2WE", "Pulse");     // not the exact word: a pulse
        t.Set("relay.action@3WE", "ON");
        t.Set("relay.action@4WE", "OFF");
        t.Set("relay.act@4WE", "INACT");
        t.Set("relay.time@3WE", "18:30");
    });
    ASSERT_NE(ShowRelay("SCH"), nullptr);
    auto* pPanel = Panel<CRightViewPOVYILRelaySchedule>(SCHEDULE);
    ClearLines();
    // Tab 2 is Wednesday. Activating it reads only that day's four events.
    ASSERT_TRUE(pPanel->Week().TabCtrl()->ActivateSSLPage(2));
    Settle();
    EXPECT_EQ(Lines(), (QStringList{u"RR1WE1"_qs, u"RR2WE1"_qs, u"RR3WE1"_qs, u"RR4WE1"_qs}));
    RelayDay* pDay = ShownDay();
    // The word "Pulse", though not in capitals, still checks the pulse button.
    EXPECT_EQ(pDay->IsDlgButtonChecked(RelayDay::kEvents[1].idPulse), plat::BST_CHECKED);
    EXPECT_EQ(pDay->IsDlgButtonChecked(RelayDay::kEvents[2].idOn), plat::BST_CHECKED);
    EXPECT_EQ(pDay->IsDlgButtonChecked(RelayDay::kEvents[3].idOff), plat::BST_CHECKED);
    // An inactive event's controls are disabled but still show its action.
    EXPECT_FALSE(pDay->GetDlgItem(RelayDay::kEvents[3].idOff)->isEnabled());

    // Monday and Saturday are checked as copies. Wednesday's own box is disabled because it is the
    // shown day.
    ASSERT_TRUE(test::Click(pPanel, CopyBox(DAYID_MONDAY)));
    ASSERT_TRUE(test::Click(pPanel, CopyBox(DAYID_SATURDAY)));
    EXPECT_FALSE(pPanel->GetDlgItem(CopyBox(DAYID_WEDNESDAY))->isEnabled()); // the shown day
    ClearLines();
    ASSERT_TRUE(test::Click(pPanel, CPlanWeek::IDC_APPLY));
    Settle();
    // Each event as it was read: the pulse of 2.5 s and the word "Pulse"
    // the thermostat holds go back as they are.
    QStringList expected;
    // The shown day is written first, then the copies in week order. Each day gets the same four
    // events, each with its pulse of 2.5 whatever its action.
    for (const char* pszDay : {"WE", "MO", "SA"}) {
        const QString day = QString::fromLatin1(pszDay);
        expected << u"WR1"_qs + day + u"1DA,07:00,PULSE,2.5"_qs << u"WR2"_qs + day + u"1DA,07:00,Pulse,2.5"_qs
                 << u"WR3"_qs + day + u"1DA,18:30,ON,2.5"_qs << u"WR4"_qs + day + u"1DI,07:00,OFF,2.5"_qs;
    }
    EXPECT_EQ(Lines(), expected);

    // Undo shows the stored day and reads it again.
    ClearLines();
    // Undo does not write. It shows the stored day and reads its four events again.
    ASSERT_TRUE(test::Click(pPanel, CPlanWeek::IDC_UNDO));
    Settle();
    EXPECT_EQ(Lines(), (QStringList{u"RR1WE1"_qs, u"RR2WE1"_qs, u"RR3WE1"_qs, u"RR4WE1"_qs}));
}

TEST_F(RelayPageTest, ARelayEventGoesOutAsReadWithOnlyWhatTheUserChanged)
{
    // Monday's first event is set to values outside the page's own ranges: a pulse of 0.0 and an
    // inactive event at 00:00.
    Sim([](sim::PovYilThermostat& t) {
        t.Set("relay.action@1MO", "OFF");
        t.Set("relay.pulse@1MO", "0.0");
        t.Set("relay.time@1MO", "00:00");
        t.Set("relay.act@1MO", "INACT");
    });
    ASSERT_NE(ShowRelay("SCH"), nullptr);
    RelayDay* pDay = ShownDay();
    ASSERT_NE(pDay, nullptr);
    // The pulse is shown as read even though it is below the 0.2 that typing allows.
    EXPECT_EQ(pDay->GetDlgItemText(RelayDay::kEvents[0].idPulseEdit), u"0.0");
    // Passing through the first event's pulse field changes nothing of it.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // Focus leaving the field without an edit must not clamp the value read.
    QCoreApplication::sendEvent(pDay->GetDlgItem(RelayDay::kEvents[0].idPulseEdit), &out);
    EXPECT_EQ(pDay->GetDlgItemText(RelayDay::kEvents[0].idPulseEdit), u"0.0");
    // The third event's pulse typed, its action left as read.
    ASSERT_TRUE(test::Type(pDay, RelayDay::kEvents[2].idPulseEdit, u"1.5"_qs));
    // The fourth event switched on.
    ASSERT_TRUE(test::Click(pDay, RelayDay::kEvents[3].idOn));
    ClearLines();
    ASSERT_TRUE(test::Click(Panel<CRightViewPOVYILRelaySchedule>(SCHEDULE), CPlanWeek::IDC_APPLY));
    Settle();
    // Event 1 goes back as read, event 3 carries only its new pulse, and event 4 carries only its
    // new action.
    EXPECT_EQ(Lines(), (QStringList{u"WR1MO1DI,00:00,OFF,0.0"_qs, u"WR2MO1DA,07:00,PULSE,2.5"_qs,
                                    u"WR3MO1DA,07:00,PULSE,1.5"_qs, u"WR4MO1DA,07:00,ON,2.5"_qs}));
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());

    // Every write of an Apply refused: told once.
    Sim([](sim::PovYilThermostat& t) { t.Inject("WR", sim::PovYilFault::MakeWord("ERROR"), -1); });
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(Panel<CRightViewPOVYILRelaySchedule>(SCHEDULE), CPlanWeek::IDC_APPLY));
    Settle();
    EXPECT_EQ(plat::script::MessageBoxes().size(), 1);
}
