// The basic configuration pages against the simulated thermostat: what they
// read and show, what each button sends, the registration that follows a
// name, site or cloud account change, the factory defaults of each scale,
// the firmware gates and the four variants.
#include "ippages/settings/PovYilPageFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

#include "ippages/settings/CRightViewPOVYILConfigBasic.h"
#include "ippages/settings/CRightViewPOVYILConfigBasicHeatpumpLocked.h"
#include "ippages/settings/CRightViewPOVYILConfigBasicLocked.h"
#include "ippages/settings/PovYilPageVariant.h"
#include "model/SPovYilConfigBasicData.h"
#include "platform/CSpinButtonCtrl.h"
#include "shell/RightViewTable.h"

namespace {

using Config = CRightViewPOVYILConfigBasic;

// Adds helpers over the shared page fixture. Page, Items and Range read widgets of the view that
// ShowPage brings up, while Record reads the stored basic configuration of the element.
class ConfigPageTest : public ptest::PovYilPageFixture
{
protected:
    // Online, with the switches of the plain page, then the page shown.
    void ShowPage(const char* pszSwitches = "0,0,0,0,0,0,0,0")
    {
        // The switches and the yellow LED's function are set in the simulator before going online,
        // so the reads made on connecting already see them. All zeros gives the plain variant,
        // whose template is Config::IDD.
        Sim([&](sim::PovYilThermostat& t) {
            t.Set("dip", pszSwitches);
            t.Set("led.yellow2", "Ineff");
        });
        GoOnline();
        // Clearing after connecting leaves in Lines only what showing the page sends.
        ClearLines();
        Select(Page(ET_POVYIL_CONFIG_BASIC));
        Settle();
        ASSERT_NE(ViewAs<Config>(), nullptr);
    }
    // Hides the fixture's Page that takes an element type, and the using-declaration below keeps
    // that one callable. So Page(ET_...) still gives the element id, and Page() gives the shown
    // view as Config, or null when another view is shown.
    Config* Page() { return ViewAs<Config>(); }
    using PovYilPageFixture::Page;
    QStringList Items(int nID)
    {
        QStringList items;
        // qobject_cast yields null for a missing item or one that is not a combo box, and the loop
        // then returns an empty list.
        auto* pCombo = qobject_cast<QComboBox*>(Item(nID));
        for (int i = 0; pCombo && i < pCombo->count(); ++i)
            items << pCombo->itemText(i);
        return items;
    }
    std::pair<int, int> Range(int nSpin)
    {
        int nLower = 0;
        int nUpper = 0;
        // The item is cast without a check, so nSpin must name an up-down that the current variant
        // has; lower and upper start at 0.
        static_cast<plat::CSpinButtonCtrl*>(Item(nSpin))->GetRange(nLower, nUpper);
        return {nLower, nUpper};
    }
    // Dereferences the record of the basic configuration element. Tests read and set nScale
    // through it: 1 is Celsius, and 0 is a scale not yet known.
    Elements::SPovYilConfigBasicData& Record() { return *Doc()->GetPovYilConfigBasicData(Page(ET_POVYIL_CONFIG_BASIC)); }
};

} // namespace

TEST_F(ConfigPageTest, ReadsInOrderAndShowsWhatTheThermostatHolds)
{
    ShowPage();
    // All-zero switches pick the plain template.
    EXPECT_EQ(View()->GetTemplateID(), unsigned(Config::IDD));
    // Name, site, cloud account and data status; the hold-override flag that
    // this firmware has; once the data are valid, the switches and the rest.
    EXPECT_EQ(Lines(), (QStringList{u"RMTN1"_qs, u"RMTST1"_qs, u"RMTE1"_qs, u"RDS1"_qs, u"ROU1"_qs, u"RDC1"_qs, u"RMTG1"_qs,
                                    u"RMTY1"_qs, u"RRT1"_qs, u"ROP1"_qs, u"RTS1"_qs, u"RCL1"_qs, u"RCH1"_qs, u"RHL1"_qs,
                                    u"RHH1"_qs}));
    EXPECT_EQ(Text(Config::IDC_NAME), u"Lobby");
    EXPECT_EQ(Text(Config::IDC_LED_GREEN_NAME), u"Filter");
    EXPECT_EQ(Text(Config::IDC_LED_YELLOW_NAME), u"Service");
    // An LED without a function reports OFF, which this family shows as LED1.
    EXPECT_EQ(Items(Config::IDC_LED_GREEN_FUNCTION), (QStringList{u"LED1"_qs, u"Filter"_qs}));
    EXPECT_EQ(Items(Config::IDC_LED_YELLOW_FUNCTION), (QStringList{u"LED2"_qs, u"Ineff"_qs}));
    EXPECT_EQ(Text(Config::IDC_LED_GREEN_FUNCTION), u"LED1");
    EXPECT_EQ(Text(Config::IDC_LED_YELLOW_FUNCTION), u"Ineff");
    EXPECT_EQ(Text(Config::IDC_RECIRC), u"10");
    EXPECT_EQ(Text(Config::IDC_OVERRIDE), u"02:00");
    // Visible because this firmware has the hold-override flag, which is also why ROU1 is among
    // the reads.
    EXPECT_TRUE(Item(Config::IDC_HOLD_OVERRIDE)->isVisibleTo(View()));
    EXPECT_FALSE(Checked(Config::IDC_HOLD_OVERRIDE));
    EXPECT_TRUE(Checked(Config::IDC_DEG_F));
    EXPECT_FALSE(Checked(Config::IDC_DEG_C));
    EXPECT_EQ(Text(Config::IDC_COOL_MIN), u"60");
    EXPECT_EQ(Text(Config::IDC_COOL_MAX), u"90");
    EXPECT_EQ(Text(Config::IDC_HEAT_MIN), u"45");
    EXPECT_EQ(Text(Config::IDC_HEAT_MAX), u"85");
    // The Fahrenheit arrow ranges equal the factory limits sent in a later test: cool 60 to 108,
    // heat 38 to 88.
    EXPECT_EQ(Range(Config::IDC_COOL_MAX_SPIN), std::make_pair(60, 108));
    EXPECT_EQ(Range(Config::IDC_HEAT_MIN_SPIN), std::make_pair(38, 88));
    EXPECT_EQ(Text(Config::IDC_SITE_NAME), u"Main Office");
    EXPECT_EQ(Text(Config::IDC_STATE), u"IL");
    EXPECT_EQ(Text(Config::IDC_COUNTRY), u"United States");
    EXPECT_EQ(Text(Config::IDC_CONTACT), u"Pat Doe");
    EXPECT_EQ(Text(Config::IDC_LOGIN_EMAIL), u"owner@example.com");

    // A thermostat still named after its address shows no name; the other
    // family lists its own LED functions.
    Stat().strName = u"127.0.0.1 : 10001"_qs;
    // Model code 3 switches to the other family. Redrawing with UpdateView(true) rebuilds the name
    // and both LED lists from the changed status.
    Stat().nModelCode = 3;
    View()->UpdateView(true);
    // The name now equals the address text set above, so the field stays empty.
    EXPECT_EQ(Text(Config::IDC_NAME), u"");
    EXPECT_EQ(Items(Config::IDC_LED_GREEN_FUNCTION), (QStringList{u"NONE"_qs, u"Filter"_qs}));
    EXPECT_EQ(Items(Config::IDC_LED_YELLOW_FUNCTION), (QStringList{u"NONE"_qs, u"Ineff"_qs}));
    EXPECT_EQ(Text(Config::IDC_LED_GREEN_FUNCTION), u"NONE");
}

TEST_F(ConfigPageTest, AScaleWrittenWhileThePageIsNotShownStillReadsTheLiveStatusAgain)
{
    // The page is never shown here: the parent is selected, and the assertion confirms that no
    // Config view is current.
    GoOnline();
    Select(Doc()->GetParentID(m_dwStat));
    Settle();
    ASSERT_EQ(ViewAs<Config>(), nullptr);
    ClearLines();
    auto pValue = std::make_unique<SPovYilInt>();
    pValue->nValue = 1;
    // A value of 1 goes out as WTS1DC, and the live status read RAS1 still follows even though no
    // Config view is shown.
    ASSERT_NE(Agent().Write<CMD_WTS>(Page(ET_POVYIL_CONFIG_BASIC), pValue), 0);
    Settle();
    EXPECT_EQ(Lines(), (QStringList{u"WTS1DC"_qs, u"RAS1"_qs}));
}

TEST_F(ConfigPageTest, EachButtonSendsItsGroup)
{
    ShowPage();
    // One view serves every case, so each case starts from the edits the earlier cases left.
    Config* p = Page();
    struct Case
    {
        const char* pszWhat;
        std::function<void()> edit;
        int nButton;
        QStringList lines;
    };
    const Case cases[] = {
        // Names lose commas and spaces; the cloud service hears of a new name.
        {"name", [&] { test::Type(p, Config::IDC_NAME, u" Main, Hall "_qs); }, Config::IDC_NAME_APPLY,
         {u"WMTN1DMainHall"_qs, u"WMTR1DREGISTER"_qs}},
        // "LED1" and "LED2" mean no function, which the thermostat calls NONE.
        {"leds",
         [&] {
             // "Fil, ter" loses its comma and space and becomes Filter. Function index 1 is
             // Filter, and index 0 of the yellow list is LED2, which goes out as NONE. The yellow
             // line is sent before the green.
             test::Type(p, Config::IDC_LED_GREEN_NAME, u"Fil, ter"_qs);
             test::Choose(p, Config::IDC_LED_GREEN_FUNCTION, 1);
             test::Choose(p, Config::IDC_LED_YELLOW_FUNCTION, 0);
         },
         Config::IDC_LED_APPLY, {u"WMTY1DService,NONE"_qs, u"WMTG1DFilter,Filter"_qs}},
        {"recirculation", [&] { test::Step(p, Config::IDC_RECIRC_SPIN, +1); }, Config::IDC_RECIRC_APPLY,
         {u"WRT1D15"_qs}},
        {"override 1:30", [&] { test::Type(p, Config::IDC_OVERRIDE, u"01:30"_qs); }, Config::IDC_OVERRIDE_APPLY,
         {u"WOP1D90"_qs, u"WOU1DOFF"_qs}},
        {"override arrows",
         [&] {
             // The arrow starts from the up-down's own position rather than the typed 1:30, so 130
             // goes out, not a value counted from 90. Ticking the hold box turns the second line
             // to ON.
             test::Step(p, Config::IDC_OVERRIDE_SPIN, +1);
             test::Click(p, Config::IDC_HOLD_OVERRIDE);
         },
         Config::IDC_OVERRIDE_APPLY, {u"WOP1D130"_qs, u"WOU1DON"_qs}},
        {"override empty", [&] { test::Type(p, Config::IDC_OVERRIDE, QString()); }, Config::IDC_OVERRIDE_APPLY,
         {u"WOP1D0"_qs, u"WOU1DON"_qs}},
        {"limits", [&] { test::Step(p, Config::IDC_COOL_MAX_SPIN, +1); }, Config::IDC_UPDATE_RANGES,
         {u"WCL1D60"_qs, u"WCH1D91"_qs, u"WHL1D45"_qs, u"WHH1D85"_qs}},
        // Commas would split the device's fields; no country sends no code.
        {"site",
         [&] {
             test::Type(p, Config::IDC_CITY, u"Spring, field"_qs);
             // Clearing the country leaves an empty field between the zip code and the contact.
             // The city loses only its comma and keeps its space, unlike names.
             plat::SetCurSel(p->GetDlgItem(Config::IDC_COUNTRY), -1);
         },
         Config::IDC_SITE_APPLY,
         {u"WMTST1DMain Office,12 Elm Street,Spring field,IL,62701,,Pat Doe"_qs, u"WMTR1DREGISTER"_qs}},
    };
    // Cases run in order on the same view, so state carries over. The hold box ticked in "override
    // arrows" is why "override empty" still sends ON, with 0 for the empty time. The recirculation
    // arrow takes 10 to 15.
    for (const Case& c : cases) {
        c.edit();
        EXPECT_EQ(Press(c.nButton), c.lines) << c.pszWhat;
    }
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());
    // The applied name is stored in the status as it was sent, without the removed characters.
    EXPECT_EQ(Stat().strName, u"MainHall");
}

TEST_F(ConfigPageTest, ScaleAndFactoryDefaults)
{
    // Setting the first switch picks the heat-pump template, which adds the balance points.
    ShowPage("1,0,0,0,0,0,0,0");
    ASSERT_EQ(View()->GetTemplateID(), unsigned(Config::IDD_HEATPUMP));
    EXPECT_EQ(Text(Config::IDC_LOW_BALANCE), u"30");
    // The low balance arrows span -55 to 118 in Fahrenheit, the same pair that the balance
    // defaults write.
    EXPECT_EQ(Range(Config::IDC_LOW_BALANCE_SPIN), std::make_pair(-55, 118));

    // Fahrenheit factory limits, read back at once.
    EXPECT_EQ(Press(Config::IDC_RANGE_DEFAULTS), (QStringList{u"WCL1D60"_qs, u"WCH1D108"_qs, u"WHL1D38"_qs, u"WHH1D88"_qs,
                                                              u"RCL1"_qs, u"RCH1"_qs, u"RHL1"_qs, u"RHH1"_qs}));
    // The limits are read straight back after the defaults, so the cool maximum shows 108 with no
    // further step.
    EXPECT_EQ(Text(Config::IDC_COOL_MAX), u"108");
    // The balance defaults read RBS1 back as well, after the two points.
    EXPECT_EQ(Press(Config::IDC_BALANCE_DEFAULTS),
              (QStringList{u"WBL1D-55"_qs, u"WBH1D118"_qs, u"RBL1"_qs, u"RBH1"_qs, u"RBS1"_qs}));
    EXPECT_EQ(Text(Config::IDC_HIGH_BALANCE), u"118");

    // A new scale: the live status, the limits and the balance points are
    // read again in it, and the up-downs take its ranges.
    ASSERT_TRUE(test::Click(View(), Config::IDC_DEG_C));
    // The scale write is followed by reads of the live status, the four limits and the three
    // balance values, in that order.
    EXPECT_EQ(Press(Config::IDC_SCALE_APPLY), (QStringList{u"WTS1DC"_qs, u"RAS1"_qs, u"RCL1"_qs, u"RCH1"_qs, u"RHL1"_qs,
                                                           u"RHH1"_qs, u"RBL1"_qs, u"RBH1"_qs, u"RBS1"_qs}));
    EXPECT_EQ(Record().nScale, 1);
    // In Celsius the cool range is 16 to 40 and the heat maximum 6 to 30, matching the defaults
    // written below. The high balance arrows run from -43 to 48, while the defaults write -48 and
    // 48 for low and high.
    EXPECT_EQ(Range(Config::IDC_COOL_MIN_SPIN), std::make_pair(16, 40));
    EXPECT_EQ(Range(Config::IDC_HEAT_MAX_SPIN), std::make_pair(6, 30));
    EXPECT_EQ(Range(Config::IDC_HIGH_BALANCE_SPIN), std::make_pair(-43, 48));
    EXPECT_EQ(Press(Config::IDC_RANGE_DEFAULTS), (QStringList{u"WCL1D16"_qs, u"WCH1D40"_qs, u"WHL1D6"_qs, u"WHH1D30"_qs,
                                                              u"RCL1"_qs, u"RCH1"_qs, u"RHL1"_qs, u"RHH1"_qs}));
    EXPECT_EQ(Press(Config::IDC_BALANCE_DEFAULTS),
              (QStringList{u"WBL1D-48"_qs, u"WBH1D48"_qs, u"RBL1"_qs, u"RBH1"_qs, u"RBS1"_qs}));

    // Before the scale is known there are no factory values to send.
    Record().nScale = 0;
    // One OK answer is queued for each of the two refusals that follow.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // With nScale at 0 nothing goes out; each button only reports the undefined scale.
    EXPECT_TRUE(PressAndDrain(Config::IDC_RANGE_DEFAULTS).isEmpty());
    EXPECT_TRUE(PressAndDrain(Config::IDC_BALANCE_DEFAULTS).isEmpty());
    EXPECT_EQ(test::MessageTexts(),
              (QStringList{u"Temperature scale is not defined"_qs, u"Temperature scale is not defined"_qs}));
}

TEST_F(ConfigPageTest, RegistrationFollowsTheNewCloudAccountsLogin)
{
    ShowPage();
    Config* p = Page();
    // The password read from the thermostat is hidden and cannot be copied.
    auto* pPassword = qobject_cast<QLineEdit*>(Item(Config::IDC_PASSWORD));
    ASSERT_NE(pPassword, nullptr);
    // The field holds the password read back from the thermostat, masked by the Password echo
    // mode.
    EXPECT_EQ(pPassword->text(), u"cloud-pass");
    EXPECT_EQ(pPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Text(Config::IDC_PASSWORD_AGAIN), u"cloud-pass");
    // The clipboard is seeded with "before", so an unchanged clipboard shows that a copy was
    // refused. Focus and selection get time to settle before OnEditCopy acts on the focused field.
    auto copy = [&](int nID) {
        QApplication::clipboard()->setText(u"before"_qs);
        auto* pEdit = qobject_cast<QLineEdit*>(Item(nID));
        pEdit->setFocus();
        pEdit->selectAll();
        test::PumpFor(10);
        View()->OnEditCopy();
        return QApplication::clipboard()->text();
    };
    EXPECT_EQ(copy(Config::IDC_LOGIN_EMAIL), u"owner@example.com");
    // Both password fields refuse the copy, and the field keeps its text.
    EXPECT_EQ(copy(Config::IDC_PASSWORD), u"before");
    EXPECT_EQ(copy(Config::IDC_PASSWORD_AGAIN), u"before");
    EXPECT_EQ(pPassword->text(), u"cloud-pass");

    // Refusals send nothing.
    test::Type(p, Config::IDC_LOGIN_EMAIL, u"new@example.com"_qs);
    test::Type(p, Config::IDC_PASSWORD, u"s3cret"_qs);
    // The second password differs by one character, so the first refusal is the mismatch.
    test::Type(p, Config::IDC_PASSWORD_AGAIN, u"s3cret!"_qs);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_TRUE(PressAndDrain(Config::IDC_REGISTER).isEmpty());
    // Matching passwords that contain a comma are refused next, since a comma would split the
    // device's fields.
    test::Type(p, Config::IDC_PASSWORD, u"s3c,ret"_qs);
    test::Type(p, Config::IDC_PASSWORD_AGAIN, u"s3c,ret"_qs);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_TRUE(PressAndDrain(Config::IDC_REGISTER).isEmpty());
    EXPECT_EQ(test::MessageTexts(), (QStringList{u"Passwords do not match."_qs,
                                                 u"Username and password cannot contain comma character."_qs}));

    // The account goes in the login's form; the thermostat logs in again and
    // then registers.
    test::Type(p, Config::IDC_PASSWORD, u"s3cret"_qs);
    test::Type(p, Config::IDC_PASSWORD_AGAIN, u"s3cret"_qs);
    // The e-mail write carries the account after a comma, then the thermostat logs in as admin,
    // then it registers once. Only the start of the first two lines is checked.
    const QStringList lines = Press(Config::IDC_REGISTER);
    ASSERT_GE(lines.size(), 3) << lines.join(u' ').toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"WMTES1Dnew@example.com,"));
    EXPECT_TRUE(lines[1].startsWith(u"WMLS1Dadmin,"));
    EXPECT_EQ(lines[2], u"WMTR1DREGISTER");
    EXPECT_EQ(lines.count(u"WMTR1DREGISTER"_qs), 1);
    // After the new login the status' login state is 4.
    EXPECT_EQ(Stat().nLoginState, 4);
    // Still only the two earlier refusals, so the successful registration raised no message box.
    EXPECT_EQ(test::MessageTexts().size(), 2);

    // Neither password ever shows in the console or the log.
    const CProxyData* pData = Frame()->GetProxy().GetProxyData(m_dwStat);
    ASSERT_NE(pData, nullptr);
    // A non-empty buffer ensures that the loop below checks something.
    ASSERT_FALSE(pData->lstBuffered.empty());
    for (const QString& strText : pData->lstBuffered.Texts()) {
        EXPECT_FALSE(strText.contains(u"cloud-pass")) << strText.toStdString();
        EXPECT_FALSE(strText.contains(u"s3cret")) << strText.toStdString();
    }
    EXPECT_FALSE(m_log.join(u'\n').contains(u"cloud-pass"));
    EXPECT_FALSE(m_log.join(u'\n').contains(u"s3cret"));
}

TEST_F(ConfigPageTest, FailedWritesAreReportedAndNotFollowedUp)
{
    ShowPage();
    // Each refusal first clears earlier faults, so only the named command fails, and it queues the
    // OK for the box that the failure raises.
    auto refuse = [&](const char* pszMnemonic) {
        Sim([&](sim::PovYilThermostat& t) {
            t.ClearFaults();
            t.Inject(pszMnemonic, sim::PovYilFault::MakeWord("ERROR"), -1);
        });
        plat::script::PushMessageBoxAnswer(plat::IDOK);
    };
    // A refused name is not registered.
    refuse("WMTN");
    // A refused name stops the registration that would otherwise follow it.
    EXPECT_FALSE(PressAndDrain(Config::IDC_NAME_APPLY).contains(u"WMTR1DREGISTER"_qs));
    refuse("WMTR");
    // A refused registration after a site apply is still sent, and it is reported.
    EXPECT_TRUE(Press(Config::IDC_SITE_APPLY).contains(u"WMTR1DREGISTER"_qs));
    refuse("WRT");
    Press(Config::IDC_RECIRC_APPLY);
    EXPECT_EQ(test::MessageTexts(), (QStringList{u"Unable to write thermostat name."_qs,
                                                 u"Unable to register thermostat."_qs,
                                                 u"Unable to write recirculation timer."_qs}));

    // The plain page, hidden with the same element, hears the replies of the
    // heat-pump page's writes; only the page that wrote reports them.
    Show(PovYilView::ConfigBasicHeatpump, Page(ET_POVYIL_CONFIG_BASIC));
    Settle();
    // Both the hidden plain view and the shown heat-pump view hear the refused override reply. A
    // count of 4 shows that only one new message was raised.
    refuse("WOP");
    Press(Config::IDC_OVERRIDE_APPLY);
    EXPECT_EQ(test::MessageTexts().size(), 4);
    EXPECT_EQ(test::MessageTexts().value(3), u"Unable to write override parameter.");
}

TEST_F(ConfigPageTest, FirmwareDecidesTheOverrideRangeAndTheHoldBox)
{
    GoOnline();
    struct Case
    {
        const char* pszFirmware;
        uint8_t bWifi, bE;
        int nMax;
        bool bHold;
    };
    const Case cases[] = {
        {"V5.9", 1, 0, 480, false}, {"V7.3", 1, 0, 1440, true}, {"V8.0", 1, 1, 1440, false},
        {"V1.9", 0, 0, 480, false}, {"V2.7", 0, 0, 1440, false}, {"V2.8", 0, 0, 1440, true},
        {"V3.11", 0, 1, 1440, true},
    };
    // Each case sets the firmware, Wi-Fi and E flag directly in the status, then shows the locked
    // variant afresh.
    for (const Case& c : cases) {
        Stat().strFirmware = QString::fromLatin1(c.pszFirmware);
        Stat().bWifi = c.bWifi;
        Stat().bEFlag = c.bE;
        ClearLines();
        Show(PovYilView::ConfigBasicLocked, Page(ET_POVYIL_CONFIG_BASIC));
        Settle();
        // 480 minutes is 8 hours and 1440 is 24. Wi-Fi firmware V5.9 and non-Wi-Fi V1.9 get the
        // shorter range.
        EXPECT_EQ(Range(Config::IDC_OVERRIDE_SPIN), std::make_pair(0, c.nMax)) << c.pszFirmware;
        EXPECT_EQ(Item(Config::IDC_HOLD_OVERRIDE)->isVisibleTo(View()), c.bHold) << c.pszFirmware;
        // ROU1 is read only when the hold box is shown, and the override apply then sends two
        // lines instead of one. The E flag hides the box on V8.0 but not on V3.11.
        EXPECT_EQ(SentSoFar().contains(u"ROU1"_qs), c.bHold) << c.pszFirmware;
        // Without the box the override goes alone.
        EXPECT_EQ(PressAndDrain(Config::IDC_OVERRIDE_APPLY).size(), c.bHold ? 2 : 1) << c.pszFirmware;
    }
}

TEST_F(ConfigPageTest, TheSwitchesChooseTheVariant)
{
    struct Case
    {
        const char* pszSwitches;
        int nView;
        unsigned nTemplate;
        bool bLimits, bBalance;
    };
    const Case cases[] = {
        {"0,0,0,0,0,0,0,0", PovYilView::ConfigBasic, Config::IDD, true, false},
        {"0,0,0,1,0,0,0,0", PovYilView::ConfigBasicLocked, Config::IDD_LOCKED, false, false},
        {"1,0,0,0,0,0,0,0", PovYilView::ConfigBasicHeatpump, Config::IDD_HEATPUMP, true, true},
        {"1,0,0,1,0,0,0,0", PovYilView::ConfigBasicHeatpumpLocked, Config::IDD_HEATPUMP_LOCKED, false, true},
    };
    GoOnline();
    for (const Case& c : cases) {
        Sim([&](sim::PovYilThermostat& t) { t.Set("dip", c.pszSwitches); });
        // The switch read updates the dip switch element before the pages are selected again.
        Agent().Read<CMD_RDC>(Page(ET_POVYIL_DIP_SWITCHES));
        Settle();
        // Selecting the dip switch page first makes the next selection a change of page, so the
        // config view is chosen again from the new switches.
        Select(Page(ET_POVYIL_DIP_SWITCHES));
        ClearLines();
        Select(Page(ET_POVYIL_CONFIG_BASIC));
        Settle();
        EXPECT_EQ(View(), Frame()->GetSplitter()->GetView(c.nView)) << c.pszSwitches;
        EXPECT_EQ(View()->GetTemplateID(), c.nTemplate) << c.pszSwitches;
        // The fourth switch removes the limits: their edit, arrows and button exist only on
        // unlocked variants.
        for (int nID : {Config::IDC_COOL_MAX, Config::IDC_HEAT_MIN_SPIN, Config::IDC_UPDATE_RANGES})
            EXPECT_EQ(Item(nID) != nullptr, c.bLimits) << c.pszSwitches << " " << nID;
        // The balance widgets and their RBL1 read exist only when the first switch picks a heat
        // pump.
        for (int nID : {Config::IDC_LOW_BALANCE, Config::IDC_HIGH_BALANCE_SPIN, Config::IDC_BALANCE_DEFAULTS})
            EXPECT_EQ(Item(nID) != nullptr, c.bBalance) << c.pszSwitches << " " << nID;
        EXPECT_EQ(SentSoFar().contains(u"RBL1"_qs), c.bBalance) << c.pszSwitches;
        EXPECT_EQ(Text(Config::IDC_NAME), u"Lobby") << c.pszSwitches;
    }
    // The locked heat-pump variant is registered under its own class name.
    EXPECT_STREQ(g_rightViewClasses[PovYilView::ConfigBasicHeatpumpLocked].pszClassName,
                 "CRightViewPOVYILConfigBasicHeatpumpLocked");
}

TEST_F(ConfigPageTest, ApplyingOneGroupLeavesTheEditsPendingInAnother)
{
    ShowPage();
    Config* p = Page();
    // The recirculation timer changed, not applied; then the name applied:
    // its reply refreshes every view, and the timer keeps what was typed.
    ASSERT_TRUE(test::Type(p, Config::IDC_RECIRC, u"20"_qs));
    // The recirculation edit is left unapplied while the name is applied.
    ASSERT_TRUE(test::Type(p, Config::IDC_NAME, u"Hall"_qs));
    EXPECT_EQ(Press(Config::IDC_NAME_APPLY), (QStringList{u"WMTN1DHall"_qs, u"WMTR1DREGISTER"_qs}));
    // The refresh after the name reply keeps the unapplied 20.
    EXPECT_EQ(Text(Config::IDC_RECIRC), u"20");
    EXPECT_EQ(Press(Config::IDC_RECIRC_APPLY), QStringList{u"WRT1D20"_qs});

    // Written, the value is the thermostat's again: a later change there shows.
    Sim([](sim::PovYilThermostat& t) { t.Set("recirc", "25"); });
    // After a successful write no edit is pending, so the reread value 25 replaces the field.
    Agent().Read<CMD_RRT>(Page(ET_POVYIL_CONFIG_BASIC));
    Settle();
    EXPECT_EQ(Text(Config::IDC_RECIRC), u"25");

    // A refused write leaves the user's value to correct and send again.
    Sim([](sim::PovYilThermostat& t) { t.Inject("WRT", sim::PovYilFault::MakeWord("ERROR"), 1); });
    ASSERT_TRUE(test::Type(p, Config::IDC_RECIRC, u"5"_qs));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_EQ(Press(Config::IDC_RECIRC_APPLY), QStringList{u"WRT1D5"_qs});
    EXPECT_EQ(test::MessageTexts(), QStringList{u"Unable to write recirculation timer."_qs});
    Agent().Read<CMD_RRT>(Page(ET_POVYIL_CONFIG_BASIC));
    Settle();
    // The refused 5 survives a reread and stays pending for the user to send again.
    EXPECT_EQ(Text(Config::IDC_RECIRC), u"5");
}

TEST_F(ConfigPageTest, AScaleTheThermostatNamesInAWordOfItsOwnIsCelsius)
{
    // An unknown scale word stores nScale 0, yet the page ticks Celsius and the scale apply sends
    // C.
    Sim([](sim::PovYilThermostat& t) { t.Set("scale", "Kelvin"); });
    ShowPage();
    EXPECT_EQ(Record().nScale, 0);
    EXPECT_TRUE(Checked(Config::IDC_DEG_C));
    EXPECT_FALSE(Checked(Config::IDC_DEG_F));
    EXPECT_EQ(Press(Config::IDC_SCALE_APPLY).value(0), u"WTS1DC");
}
