// The date and time page against the simulated thermostat: what it reads
// and shows, the time zone both ways, the time server and its status polled
// until it succeeds, and the manual clock with its 12- and 24-hour forms.
#include "ippages/settings/PovYilPageFixture.h"

#include "common/TestDates.h"

#include "ippages/settings/CRightViewPOVYILDateTime.h"
#include "ipstat/PovYilClockRules.h"
#include "ippages/settings/PovYilPageTimers.h"
#include "ippages/settings/PovYilPageVariant.h"
#include "model/SPovYilDateTimeData.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/Time.h"

namespace {

using DT = CRightViewPOVYILDateTime;

class DateTimePageTest : public ptest::PovYilPageFixture
{
protected:
    void TearDown() override
    {
        plat::ClearNowOverride();
        PovYilPageFixture::TearDown();
    }
    // The PC's clock at 2024-03-05 17:04:05 (tests run in UTC).
    void FixPcClock() { plat::SetNowOverride(test::Secs(2024, 3, 5, 17, 4, 5)); }
    void ShowPage()
    {
        ClearLines();
        Select(Page(ET_POVYIL_DATE_TIME));
        Settle();
        ASSERT_NE(ViewAs<DT>(), nullptr);
    }
    // Ends the status timer's period now. Until then the timer is held off,
    // so on a slow machine its own 3 seconds cannot add a read to the lines.
    QStringList AskStatusNow()
    {
        if (!View()->IsTimerSet(TIMER_POVYIL_NTP_STATUS)) {
            ADD_FAILURE() << "the page is not asking for the status";
            return {};
        }
        View()->SetTimer(TIMER_POVYIL_NTP_STATUS, test::kHangCeilingMs);
        Settle();
        ClearLines();
        View()->FireTimer(TIMER_POVYIL_NTP_STATUS);
        Settle();
        return Lines();
    }
    std::pair<int, int> HourRange()
    {
        int nLower = 0;
        int nUpper = 0;
        static_cast<plat::CSpinButtonCtrl*>(Item(DT::IDC_HOUR_SPIN))->GetRange(nLower, nUpper);
        return {nLower, nUpper};
    }
};

} // namespace

TEST_F(DateTimePageTest, ShowsTheClockAndPollsTheServerStatusUntilItSucceeds)
{
    FixPcClock();
    Sim([](sim::PovYilThermostat& t) {
        t.Set("tz", "GMT+5:45");
        t.Set("ts.status", "SYNCHRONIZING");
    });
    // Before the login nothing is read and the clock line stays empty.
    Select(Page(ET_POVYIL_DATE_TIME));
    test::PumpFor(50);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(Text(DT::IDC_CLOCK), u"");

    GoOnline();
    ShowPage();
    // The status is read because the time server is on.
    EXPECT_EQ(Lines(), (QStringList{u"RMCL1"_qs, u"RMTZ1"_qs, u"RMDT1"_qs, u"RMTD1"_qs, u"RMTS1"_qs, u"RMTSS1"_qs}));
    EXPECT_EQ(Text(DT::IDC_ZONE), u"(GMT +5:45) Kathmandu");
    EXPECT_TRUE(Checked(DT::IDC_DST));
    EXPECT_TRUE(Checked(DT::IDC_MODE_NTP));
    EXPECT_TRUE(Checked(DT::IDC_NTP_AMPM));
    EXPECT_EQ(Text(DT::IDC_CLOCK), u"Tuesday March 05, 2024  02:07 PM");
    // A server the list does not name shows in the edit, which stays
    // disabled until "Other" is chosen.
    EXPECT_EQ(Text(DT::IDC_SERVER), u"");
    EXPECT_EQ(Text(DT::IDC_OTHER_SERVER), u"time.example.com");
    EXPECT_FALSE(Item(DT::IDC_OTHER_SERVER)->isEnabled());
    ASSERT_TRUE(test::Choose(View(), DT::IDC_SERVER, 7));
    EXPECT_TRUE(Item(DT::IDC_OTHER_SERVER)->isEnabled());
    // The manual fields come from the PC's clock.
    EXPECT_EQ(Text(DT::IDC_MONTH), u"Mar");
    EXPECT_EQ(Text(DT::IDC_HOUR), u"05");
    EXPECT_TRUE(Checked(DT::IDC_PM));
    EXPECT_FALSE(Item(DT::IDC_MANUAL_APPLY)->isEnabled());

    // Not synchronised yet: asked again every 3 seconds, until it is; then
    // the clock is read once and the asking stops.
    EXPECT_EQ(Text(DT::IDC_NTP_STATUS), u"NTP Status: SYNCHRONIZING");
    EXPECT_EQ(AskStatusNow(), QStringList{u"RMTSS1"_qs});
    Sim([](sim::PovYilThermostat& t) { t.Set("ts.status", "SUCCESS"); });
    EXPECT_EQ(AskStatusNow(), (QStringList{u"RMTSS1"_qs, u"RMCL1"_qs}));
    EXPECT_EQ(Text(DT::IDC_NTP_STATUS), u"NTP Status: SUCCESS");
    EXPECT_FALSE(View()->FireTimer(TIMER_POVYIL_NTP_STATUS));

    // Hidden, the page's timers stop.
    Select(m_dwStat);
    EXPECT_FALSE(Frame()->GetSplitter()->GetView(PovYilView::DateTime)->FireTimer(TIMER_POVYIL_CLOCK));
}

TEST_F(DateTimePageTest, TimeZonesBothWays)
{
    // Synchronised: no status poll comes between a press and its lines.
    Sim([](sim::PovYilThermostat& t) { t.Set("ts.status", "SUCCESS"); });
    GoOnline();
    ShowPage();
    // The thermostat's own word for its zone matches no entry: none is
    // shown, and Apply sends no zone the user did not choose.
    EXPECT_EQ(Text(DT::IDC_ZONE), u"");
    EXPECT_EQ(plat::GetCurSel(Item(DT::IDC_ZONE)), -1);
    EXPECT_TRUE(PressAndDrain(DT::IDC_ZONE_APPLY).isEmpty());
    struct Case
    {
        int nIndex;
        const char* pszLine;
    };
    const Case cases[] = {
        {22, "WMTZ1DGMT+5:45"}, {9, "WMTZ1DGMT-3:30"}, {0, "WMTZ1DGMT-12:00"}, {30, "WMTZ1DGMT+12:00"},
        {13, "WMTZ1DGMT+0:00"},
    };
    const QStringList zones = povyilclock::TimeZones();
    for (const Case& c : cases) {
        ASSERT_TRUE(test::Choose(View(), DT::IDC_ZONE, c.nIndex));
        EXPECT_EQ(Press(DT::IDC_ZONE_APPLY), (QStringList{QString::fromLatin1(c.pszLine), u"RMCL1"_qs}));
        // What was written comes back as the same entry.
        Select(m_dwStat);
        ShowPage();
        EXPECT_EQ(Text(DT::IDC_ZONE), zones[c.nIndex]) << c.pszLine;
    }
}

TEST_F(DateTimePageTest, TimeServerDaylightAndTestButtons)
{
    GoOnline();
    ShowPage();
    // The server is written as not yet synchronised, so the page keeps asking
    // every 3 seconds; on a slow machine that read would land among a press's
    // lines. Each press starts with the asking stopped and its last read
    // answered; the press's own read starts it again.
    const auto Press = [this](int nID) {
        View()->KillTimer(TIMER_POVYIL_NTP_STATUS);
        Settle();
        return DateTimePageTest::Press(nID);
    };
    ASSERT_TRUE(test::Click(View(), DT::IDC_DST));
    EXPECT_EQ(Press(DT::IDC_DST_APPLY), (QStringList{u"WMDT1DOFF"_qs, u"RMCL1"_qs}));

    ASSERT_TRUE(test::Choose(View(), DT::IDC_SERVER, 1));
    ASSERT_TRUE(test::Click(View(), DT::IDC_NTP_24));
    EXPECT_EQ(Press(DT::IDC_NTP_APPLY), (QStringList{u"WMTD1D24HR"_qs, u"WMTS1Dus.pool.ntp.org,ON"_qs,
                                                     u"WMTSS1DSYNC"_qs, u"RMCL1"_qs, u"RMTSS1"_qs}));
    EXPECT_EQ(Press(DT::IDC_TEST), (QStringList{u"WMTSS1DSYNC"_qs, u"RMTSS1"_qs}));

    // Another server is typed; one that would split the device's fields is refused.
    ASSERT_TRUE(test::Choose(View(), DT::IDC_SERVER, 7));
    m_pApp->OnIdle(0);
    ASSERT_TRUE(test::Type(View(), DT::IDC_OTHER_SERVER, u"ntp.example.org"_qs));
    EXPECT_EQ(Press(DT::IDC_NTP_APPLY), (QStringList{u"WMTD1D24HR"_qs, u"WMTS1Dntp.example.org,ON"_qs,
                                                     u"WMTSS1DSYNC"_qs, u"RMCL1"_qs, u"RMTSS1"_qs}));
    ASSERT_TRUE(test::Type(View(), DT::IDC_OTHER_SERVER, u"ntp,example"_qs));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    Press(DT::IDC_NTP_APPLY);
    EXPECT_TRUE(SentSoFar().isEmpty());
    EXPECT_EQ(test::MessageTexts(), QStringList{u"This field cannot contain a comma."_qs});

    // A refused write is reported and not followed by the clock read.
    Sim([](sim::PovYilThermostat& t) { t.Inject("WMTZ", sim::PovYilFault::MakeWord("ERROR"), -1); });
    ASSERT_TRUE(test::Choose(View(), DT::IDC_ZONE, 7));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    Press(DT::IDC_ZONE_APPLY);
    EXPECT_FALSE(SentSoFar().contains(u"RMCL1"_qs));
    EXPECT_EQ(test::MessageTexts().value(1), u"Unable to write module time zone.");
}

TEST_F(DateTimePageTest, ManualClockInTwelveAndTwentyFourHourForms)
{
    Sim([](sim::PovYilThermostat& t) { t.Set("ts.status", "SUCCESS"); });
    GoOnline();
    ShowPage();
    ASSERT_TRUE(test::Click(View(), DT::IDC_MODE_MANUAL));
    struct Case
    {
        const char* pszHour;
        int nForm;
        const char* pszDisplay;
        const char* pszClock;
    };
    const Case cases[] = {
        {"12", DT::IDC_AM, "AM-PM", "24-03-05,00:30:09"},
        {"12", DT::IDC_PM, "AM-PM", "24-03-05,12:30:09"},
        {"1", DT::IDC_PM, "AM-PM", "24-03-05,13:30:09"},
        {"11", DT::IDC_AM, "AM-PM", "24-03-05,11:30:09"},
        {"17", DT::IDC_24, "24HR", "24-03-05,17:30:09"},
        {"0", DT::IDC_24, "24HR", "24-03-05,00:30:09"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(test::Choose(View(), DT::IDC_MONTH, 2));
        ASSERT_TRUE(test::Type(View(), DT::IDC_DAY, u"5"_qs));
        ASSERT_TRUE(test::Type(View(), DT::IDC_YEAR, u"2024"_qs));
        ASSERT_TRUE(test::Click(View(), c.nForm));
        ASSERT_TRUE(test::Type(View(), DT::IDC_HOUR, QString::fromLatin1(c.pszHour)));
        ASSERT_TRUE(test::Type(View(), DT::IDC_MINUTE, u"30"_qs));
        ASSERT_TRUE(test::Type(View(), DT::IDC_SECOND, u"09"_qs));
        // The server the thermostat has (not one of the list) is kept, switched
        // off; each write that took is followed by its reads.
        EXPECT_EQ(Press(DT::IDC_MANUAL_APPLY),
                  (QStringList{u"WMTS1Dtime.example.com,OFF"_qs, QStringLiteral("WMTD1D") + QString::fromLatin1(c.pszDisplay),
                               QStringLiteral("WMCL1D") + QString::fromLatin1(c.pszClock), u"RMCL1"_qs, u"RMTS1"_qs,
                               u"RMCL1"_qs}))
            << c.pszHour << " " << c.nForm;
        EXPECT_TRUE(Checked(DT::IDC_MODE_MANUAL));
    }

    // From 24-hour to AM the hour is brought into 1 to 12.
    ASSERT_TRUE(test::Click(View(), DT::IDC_24));
    ASSERT_TRUE(test::Type(View(), DT::IDC_HOUR, u"17"_qs));
    EXPECT_EQ(HourRange(), std::make_pair(0, 23));
    ASSERT_TRUE(test::Click(View(), DT::IDC_AM));
    EXPECT_EQ(Text(DT::IDC_HOUR), u"12");
    EXPECT_EQ(HourRange(), std::make_pair(1, 12));

    // A date the thermostat cannot keep sends nothing at all: the time
    // server is not switched off for a clock that then fails.
    struct Invalid
    {
        int nMonth;
        const char* pszDay;
        const char* pszYear;
    };
    for (const Invalid& bad : {Invalid{1, "31", "2024"}, Invalid{1, "30", "2023"}, Invalid{0, "1", "1999"}}) {
        ASSERT_TRUE(test::Choose(View(), DT::IDC_MONTH, bad.nMonth));
        ASSERT_TRUE(test::Type(View(), DT::IDC_DAY, QString::fromLatin1(bad.pszDay)));
        ASSERT_TRUE(test::Type(View(), DT::IDC_YEAR, QString::fromLatin1(bad.pszYear)));
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_TRUE(PressAndDrain(DT::IDC_MANUAL_APPLY).isEmpty()) << bad.pszDay << " " << bad.pszYear;
    }
    EXPECT_EQ(test::MessageTexts(), (QStringList{u"Time is invalid"_qs, u"Time is invalid"_qs, u"Time is invalid"_qs}));
}

TEST_F(DateTimePageTest, TwentyFourHourDisplay)
{
    FixPcClock();
    Sim([](sim::PovYilThermostat& t) {
        t.Set("timedisplay", "24HR");
        t.Set("ts.ntp", "OFF");
    });
    GoOnline();
    ShowPage();
    EXPECT_TRUE(Checked(DT::IDC_NTP_24));
    EXPECT_TRUE(Checked(DT::IDC_MODE_MANUAL));
    EXPECT_FALSE(SentSoFar().contains(u"RMTSS1"_qs));
    EXPECT_TRUE(Checked(DT::IDC_24));
    EXPECT_EQ(Text(DT::IDC_HOUR), u"17");
    EXPECT_EQ(HourRange(), std::make_pair(0, 23));
    EXPECT_EQ(Text(DT::IDC_CLOCK), u"Tuesday March 05, 2024  14:07");
    // The other pages take the display form from here.
    EXPECT_EQ(ViewAs<CRightViewPOVYIL>()->GetTimeDisplayMode(), 2);
}

TEST_F(DateTimePageTest, ADisplayFormTheThermostatDoesNotNameIsTheTwentyFourHourOne)
{
    FixPcClock();
    Sim([](sim::PovYilThermostat& t) {
        t.Set("timedisplay", "MILITARY");
        t.Set("ts.ntp", "OFF");
    });
    GoOnline();
    ShowPage();
    ASSERT_EQ(ViewAs<CRightViewPOVYIL>()->GetTimeDisplayMode(), 0);
    EXPECT_TRUE(Checked(DT::IDC_NTP_24));
    EXPECT_FALSE(Checked(DT::IDC_NTP_AMPM));
    EXPECT_TRUE(Checked(DT::IDC_24));
    EXPECT_EQ(Text(DT::IDC_HOUR), u"17");
    EXPECT_EQ(HourRange(), std::make_pair(0, 23));
}

TEST_F(DateTimePageTest, AHiddenPageNeverAsksForTheSyncStatus)
{
    Sim([](sim::PovYilThermostat& t) { t.Set("ts.status", "SYNCHRONIZING"); });
    GoOnline();
    ShowPage();
    CRightView* pPage = View();
    // Hidden, before the status it asked for came back.
    Agent().Read<CMD_RMTSS>(Page(ET_POVYIL_DATE_TIME));
    Select(m_dwStat);
    Settle();
    ASSERT_NE(View(), pPage);
    EXPECT_EQ(pPage->GetDlgItemText(DT::IDC_NTP_STATUS), u"NTP Status: SYNCHRONIZING");
    EXPECT_FALSE(pPage->FireTimer(TIMER_POVYIL_NTP_STATUS));

    // Shown, it asks until the thermostat is logged out, then stops.
    ShowPage();
    ClearLines();
    ASSERT_TRUE(View()->FireTimer(TIMER_POVYIL_NTP_STATUS));
    Settle();
    EXPECT_EQ(Lines(), QStringList{u"RMTSS1"_qs});
    Stat().nLoginState = 0;
    ClearLines();
    EXPECT_TRUE(View()->FireTimer(TIMER_POVYIL_NTP_STATUS));
    Settle();
    EXPECT_TRUE(SentSoFar().isEmpty());
    EXPECT_FALSE(View()->FireTimer(TIMER_POVYIL_NTP_STATUS));
}
