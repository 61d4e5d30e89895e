// The IP-thermostat table polling a simulated thermostat that refuses one
// line of a read made of several lines, poll after poll: it answers, so it
// stays connected and green, and what it gave is shown while its page names
// what it did not. One that answers nothing is still dropped.
#include "ippages/settings/PovYilPageFixture.h"

#include "ippages/settings/CLEDArt.h"
#include "ippages/settings/CRightViewPOVYILStatus.h"
#include "res/StringIds.h"

namespace {

using List = CMonitorBarPovYilListCtrl;
using StatusPage = CRightViewPOVYILStatus;
using sim::PovYilFault;
using sim::PovYilThermostat;

class PovYilPartialPollTest : public ptest::PovYilPageFixture
{
protected:
    void SetUp() override
    {
        PovYilPageFixture::SetUp();
        // Refused lines are answered at once; the time-outs are for a loaded machine.
        m_times.reset();
        m_times.emplace(3000, 20, 2);
        // The yellow LED has a column of its own in the table ("OFF" as its second name).
        Sim([](PovYilThermostat& t) {
            t.Set("led.red", "ON");
            t.Set("led.yellow2", "OFF");
        });
    }

    bool Online() { return Stat().nConnectionStatus == int(IDS_CONN_ESTABLISHED) && Stat().nLoginState == 4; }
    bool WaitIdle() { return test::PumpUntil([&] { return Idle(); }); }
    bool GoOnlineAndSettle()
    {
        Frame()->SetWorkOffline(false);
        return test::PumpUntil([&] { return !Stat().lstStatus.empty(); }) && WaitIdle();
    }
    // One poll of the table, as its timer sends it, with the reads its answer
    // brings; false when it did not end.
    bool Poll() { return Agent().Read<CMD_RDS>(m_dwStat) != 0 && WaitIdle(); }
    // Shown, the status page reads what it shows with every poll.
    bool ShowStatusPage()
    {
        Select(m_dwStat);
        return ViewAs<StatusPage>() != nullptr && WaitIdle();
    }

    CMonitorBarPovYil& Bar() { return *Frame()->GetPovYilBar(); }
    QString Cell(int nKey) { return Bar().GetListCtrl().GetItemText(m_dwStat, nKey); }
    // The note under the page's title, empty while it is hidden.
    QString Note() { return Item(StatusPage::IDC_UNREAD)->isHidden() ? QString() : Text(StatusPage::IDC_UNREAD); }
    QColor Lamp(int nID) { return static_cast<CLEDArt*>(Item(nID))->GetColor(); }
};

constexpr int kPolls = 30;
const QColor kWhite(Qt::white), kRed(226, 32, 32), kYellow(240, 240, 0), kGreen(32, 226, 32);

} // namespace

TEST_F(PovYilPartialPollTest, ALineItRefusesOnEveryPollDoesNotDropIt)
{
    const struct
    {
        const char* pszWhat;
        const char* pszRefused;
        QString strNote;
        QColor yellowLamp;
        const char* pszLed2; // the table's yellow LED cell
    } cases[] = {
        // Refused from the first poll on: never read, the yellow lamp stays
        // white and its cell blank.
        {"the yellow LED refused", "RLY", u"Unable to read: Yellow LED"_qs, kWhite, ""},
        // The status page reads the LED names with every poll.
        {"the yellow LED names refused", "RMTY", u"Unable to read: Yellow LED name"_qs, kYellow, "On"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Sim([&](PovYilThermostat& t) {
            t.ClearFaults();
            t.Inject(c.pszRefused, PovYilFault::MakeWord("ERROR"), -1);
            t.Set("led.yellow", "ON");
        });
        if (!Online()) {
            ASSERT_TRUE(GoOnlineAndSettle());
        }
        ASSERT_TRUE(ShowStatusPage());
        for (int n = 0; n < kPolls; ++n) {
            SCOPED_TRACE(n);
            ASSERT_TRUE(Poll());
            ASSERT_TRUE(Online());
            ASSERT_LT(Stat().nFailureScore, CMonitorBarPovYil::FAILURE_STEP);
        }
        EXPECT_EQ(Cell(IDS_COL_STAT_ONLINE), u"Yes");
        EXPECT_EQ(Bar().GetListCtrl().GetItemImage(m_dwStat), List::IMAGE_GREEN);
        EXPECT_EQ(Cell(IDS_COL_STAT_LED1), u"On");
        EXPECT_EQ(Cell(IDS_COL_STAT_LED2), QString::fromLatin1(c.pszLed2));
        EXPECT_EQ(Lamp(StatusPage::IDC_LED_RED), kRed);
        EXPECT_EQ(Lamp(StatusPage::IDC_LED_YELLOW), c.yellowLamp);
        EXPECT_EQ(Lamp(StatusPage::IDC_LED_GREEN), kGreen);
        EXPECT_EQ(Note(), c.strNote);
    }
}

TEST_F(PovYilPartialPollTest, AThermostatThatAnswersNothingIsDroppedAfterTenPolls)
{
    ASSERT_TRUE(GoOnlineAndSettle());
    // Nothing comes back: short time-outs keep the ten polls quick.
    m_times.reset();
    m_times.emplace(100, 10, 0);
    Sim([](PovYilThermostat& t) { t.Inject("", PovYilFault::MakeSilence(), -1); });
    for (int n = 1; n < 10; ++n) {
        ASSERT_TRUE(Poll());
        ASSERT_TRUE(Online()) << n;
        ASSERT_EQ(Stat().nFailureScore, n * CMonitorBarPovYil::FAILURE_STEP);
    }
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(test::PumpUntil([&] { return Stat().nConnectionStatus == int(IDS_CONN_DISCONNECTED); }));
    EXPECT_EQ(Stat().nFailureScore, 0);
}
