// The IP-thermostat table polling a simulated thermostat that answers slower
// than it is asked: a poll whose reads are still on their way is not sent
// again, so the requests waiting stay few, and what the table and the status
// page show keeps up with the thermostat. One that stops answering is still
// dropped after ten polls.
#include "ippages/settings/PovYilPageFixture.h"
#include "shell/PovYilResultTap.h"

#include <algorithm>

#include "ippages/settings/CRightViewPOVYILStatus.h"
#include "res/StringIds.h"

namespace {

using StatusPage = CRightViewPOVYILStatus;
using sim::PovYilFault;
using sim::PovYilThermostat;

// Each line the thermostat answers takes this long, so a poll with what its
// answer brings takes several times the table's fastest tick.
constexpr int kLateMs = 20;
constexpr int kPolls = 30;
// A poll with all its answer brings (the data status, the eight first reads
// and the three status reads), one set of the status page's reads (at most
// eight) and the page's own data-status and override reads.
constexpr size_t kMostWaiting = 12 + 8 + 2;

class PovYilSlowPollTest : public ptest::PovYilPageFixture
{
protected:
    void TearDown() override
    {
        if (Frame())
            Bar().SetPolling(false, 0);
        PovYilPageFixture::TearDown();
    }

    CMonitorBarPovYil& Bar() { return *Frame()->GetPovYilBar(); }
    // Polls on every tick of the table's timer, the shortest it has.
    void PollFast() { Bar().SetPolling(true, 0); }
    // Requests to the thermostat and its pages not yet come back.
    size_t Waiting()
    {
        size_t n = Stat().setPending.size();
        std::vector<uint32_t> pages;
        Doc()->GetChildren(m_dwStat, 0xFFFFFFFF, pages);
        for (uint32_t dwPage : pages)
            n += Doc()->GetElement(dwPage)->setPending.size();
        return n;
    }
    int Polls() const
    {
        const auto lines = server.Lines();
        return int(std::count(lines.begin(), lines.end(), std::string("RDS1")));
    }
    QString Cell(int nKey) { return Bar().GetListCtrl().GetItemText(m_dwStat, nKey); }
};

} // namespace

TEST_F(PovYilSlowPollTest, PollsFasterThanTheAnswersLeaveFewWaitingAndTheReadingsFollow)
{
    const struct
    {
        const char* pszWhat;
        bool bStatusPage; // else the basic configuration page
        const char* pszIndoor; // the reading the thermostat comes to hold
    } cases[] = {
        {"the status page shown", true, "81"},
        {"another page shown", false, "64"},
    };
    GoOnline();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Bar().SetPolling(false, 0);
        Sim([](PovYilThermostat& t) { t.ClearFaults(); });
        Settle();
        Select(c.bStatusPage ? m_dwStat : Page(ET_POVYIL_CONFIG_BASIC));
        Settle();
        ASSERT_EQ(ViewAs<StatusPage>() != nullptr, c.bStatusPage);

        Sim([](PovYilThermostat& t) { t.Inject("", PovYilFault::MakeLate(kLateMs), -1); });
        ClearLines();
        PollFast();
        size_t nMost = 0;
        const auto watch = [&] {
            nMost = std::max(nMost, Waiting());
            return true;
        };
        ASSERT_TRUE(test::PumpUntil([&] { return watch() && Polls() >= kPolls; }));
        EXPECT_LE(nMost, kMostWaiting);

        // A new reading reaches the table, and the page, while the polls go on.
        Sim([&](PovYilThermostat& t) { t.Set("indoor", c.pszIndoor); });
        const QString strIndoor = QString::fromLatin1(c.pszIndoor);
        ASSERT_TRUE(test::PumpUntil([&] {
            return watch() && Cell(IDS_COL_STAT_INDOOR) == strIndoor
                && (!c.bStatusPage || Text(StatusPage::IDC_INDOOR).startsWith(strIndoor));
        }));
        EXPECT_LE(nMost, kMostWaiting);
        EXPECT_EQ(Stat().nLoginState, 4);
        EXPECT_LT(Stat().nFailureScore, CMonitorBarPovYil::FAILURE_STEP);
    }
}

// Data-status answers that come while the reads an earlier one brought are on
// their way (the page shown again, another poll) send no more: the five below
// all come back before the first answer's reads go out.
TEST_F(PovYilSlowPollTest, OneDataValidAnswersReadsAtATime)
{
    GoOnline();
    Select(m_dwStat);
    Settle();
    ASSERT_NE(ViewAs<StatusPage>(), nullptr);
    ClearLines();
    for (int n = 0; n < 5; ++n)
        ASSERT_NE(Agent().Read<CMD_RDS>(m_dwStat), 0);
    Settle();
    const QStringList lines = Lines();
    EXPECT_EQ(lines.count(u"RDS1"_qs), 5);
    EXPECT_EQ(lines.count(u"RCS1"_qs), 1) << "the status page's reads";
    EXPECT_EQ(lines.count(u"RAS1"_qs), 1) << "the table's status read";
}

// One poll waits at a time, each unanswered one adds to the score, and the
// tenth drops the connection and starts the score afresh.
TEST_F(PovYilSlowPollTest, AThermostatThatStopsAnsweringIsStillDroppedAfterTenPolls)
{
    GoOnline();
    Select(m_dwStat);
    Settle();
    // Nothing comes back: short time-outs keep the ten polls quick, and the
    // table ticks several times during each.
    m_times.reset();
    m_times.emplace(100, 10, 0);
    // The score as each failed poll leaves it, taken before the next tick:
    // counting the lines the thermostat got would also count a poll sent
    // while the drop is on its way.
    std::vector<int> scores;
    stest::PovYilResultTap tap([&](plat::HWND, uint32_t dwID, const SCommandResult& result) {
        if (dwID == m_dwStat && result.nCmd == CMD_RDS && !result.IsAnswered())
            scores.push_back(Stat().nFailureScore);
    });
    Bar().Subscribe(tap.GetSafeHwnd());
    Sim([](PovYilThermostat& t) { t.Inject("", PovYilFault::MakeSilence(), -1); });
    PollFast();
    size_t nMost = 0;
    const bool bTen = test::PumpUntil([&] {
        nMost = std::max(nMost, Waiting());
        return scores.size() >= 10;
    });
    Bar().Unsubscribe(tap.GetSafeHwnd());
    ASSERT_TRUE(bTen);
    scores.resize(10);
    std::vector<int> expected;
    for (int n = 1; n < 10; ++n)
        expected.push_back(n * CMonitorBarPovYil::FAILURE_STEP);
    expected.push_back(0);
    EXPECT_EQ(scores, expected);
    EXPECT_EQ(nMost, 1u) << "requests waiting at once";
}

// A page removed while a read of its is on its way, as a version read naming
// a model without that page removes it: the reply finds no page, and the
// rounds it belonged to, the table's and the status page's, end all the same.
TEST_F(PovYilSlowPollTest, ARoundEndsWhenThePageOfItsReadIsGone)
{
    GoOnline();
    Select(m_dwStat);
    Settle();
    ASSERT_NE(ViewAs<StatusPage>(), nullptr);
    const uint32_t dwRemote = Page(ET_POVYIL_REMOTE);
    ASSERT_NE(dwRemote, 0u);
    // The page's remote reading comes late, and the table's waits behind it
    // on the line: both are on their way when the page goes.
    Sim([](PovYilThermostat& t) { t.Inject("RRIN", PovYilFault::MakeLate(1000), 1); });
    ClearLines();
    ASSERT_NE(Agent().Read<CMD_RDS>(m_dwStat), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return Lines().contains(u"RRIN1"_qs); }));
    CElementFactory::RemoveElement(dwRemote);
    ASSERT_EQ(Page(ET_POVYIL_REMOTE), 0u);
    Settle();

    // The next data-valid answer comes after both replies: the table and the
    // page read again.
    ClearLines();
    ASSERT_NE(Agent().Read<CMD_RDS>(m_dwStat), 0);
    Settle();
    const QStringList lines = Lines();
    EXPECT_EQ(lines.count(u"RAS1"_qs), 1) << "the table's status read";
    EXPECT_EQ(lines.count(u"RCS1"_qs), 1) << "the status page's reads";

    if (HasFailure())
        return; // a round that never ends polls no more
    // And the polls go on.
    ClearLines();
    PollFast();
    ASSERT_TRUE(test::PumpUntil([&] { return Polls() >= 2; }));
}
