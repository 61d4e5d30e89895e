// The IP-thermostat table polling a handful of simulated thermostats on
// loopback: each is asked for its data status once a round, at a moment of
// its own, so a round is a trickle of requests and not one burst.
#include "ShellTestSupport.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "comm/CProxy.h"
#include "common/LineTimes.h"
#include "common/LoopbackStat.h"
#include "shell/CMonitorBarPovYil.h"
#include "sim/PovYilServer.h"

namespace {

constexpr int kStats = 8;

class PovYilPollingTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        stest::ShellTest::SetUp();
        // Every simulator answers: time-outs long enough for a loaded machine.
        m_times.emplace(3000, 50, 3);
        ASSERT_TRUE(Start());
        const uint32_t dwLocation = AddLocation(u"Campus"_qs);
        for (auto& server : m_servers) {
            ASSERT_TRUE(server.Start());
            m_ids.push_back(
                CElementFactory::CreatePovYil(test::LoopbackStat(QStringLiteral("Stat%1").arg(m_ids.size()),
                                                                 server.Port()),
                                              dwLocation));
        }
    }

    void TearDown() override
    {
        if (Frame())
            Frame()->GetProxy().FreeAllControllers();
        for (auto& server : m_servers)
            server.Stop();
        m_times.reset();
        g_bThermostatPollingEnable = false;
        stest::ShellTest::TearDown();
    }

    void SetPolling(bool bEnable)
    {
        g_bThermostatPollingEnable = bEnable;
        g_nThermostatPollingInterval = 1;
        Frame()->ApplyPollingSettings();
    }

    bool GoOnline()
    {
        Frame()->SetWorkOffline(false);
        return test::PumpUntil(
            [&] {
                return std::all_of(m_ids.begin(), m_ids.end(),
                                   [&](uint32_t dwID) { return !Doc()->GetPovYilData(dwID)->lstStatus.empty(); });
            });
    }

    int Polls(size_t i) const
    {
        const auto lines = m_servers[i].Lines();
        return int(std::count(lines.begin(), lines.end(), std::string("RDS1")));
    }

    CMonitorBarPovYil& Bar() { return *Frame()->GetPovYilBar(); }

    sim::PovYilServer m_servers[kStats];
    std::vector<uint32_t> m_ids;
    std::optional<test::ShortLineTimes> m_times;
};

} // namespace

TEST_F(PovYilPollingTest, EachThermostatIsPolledOnceARoundAtItsOwnMoment)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 3;
    SetPolling(true);
    ASSERT_TRUE(GoOnline());
    for (auto& server : m_servers)
        server.ClearJournal();
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(test::PumpUntil([&] {
        for (size_t i = 0; i < kStats; ++i)
            if (Polls(i) < kRounds)
                return false;
        return true;
    }));
    // A round a second: never more polls than seconds passed (and the one
    // the watch began in), a timer firing a little early allowed for; a
    // machine that falls behind only makes fewer.
    const auto nMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    std::vector<std::vector<Clock::time_point>> polls(kStats);
    for (size_t i = 0; i < kStats; ++i) {
        EXPECT_LE(Polls(i), nMs / 900 + 1) << i;
        for (const sim::JournalEntry& entry : m_servers[i].Journal())
            if (entry.line == "RDS1")
                polls[i].push_back(entry.when);
    }
    // Spread over the second, hardly two of a round fall within 50 ms; a
    // burst puts all eight there, round after round. A busy machine may bunch
    // a round it fell behind in, so the best of the rounds counts.
    size_t nLeast = kStats;
    for (int r = 0; r < kRounds; ++r) {
        std::vector<Clock::time_point> round;
        for (const auto& times : polls)
            round.push_back(times[size_t(r)]);
        std::sort(round.begin(), round.end());
        size_t nMost = 0;
        for (size_t i = 0; i < round.size(); ++i) {
            const auto it = std::upper_bound(round.begin(), round.end(), round[i] + std::chrono::milliseconds(50));
            nMost = std::max(nMost, size_t(it - round.begin()) - i);
        }
        nLeast = std::min(nLeast, nMost);
    }
    EXPECT_LE(nLeast, size_t(kStats / 2));
}

// The round a tick starts asks only for those whose moment is now; switched
// off, polling asks none of the rest.
TEST_F(PovYilPollingTest, ARoundStartsWithFewAndStopsWithPolling)
{
    ASSERT_TRUE(GoOnline());
    ASSERT_TRUE(test::PumpUntil([&] {
        return std::all_of(m_ids.begin(), m_ids.end(),
                           [&](uint32_t dwID) { return Doc()->GetPovYilData(dwID)->setPending.empty(); });
    }));
    SetPolling(true);
    ASSERT_TRUE(Bar().FireTimer(CMonitorBar::TIMER_POLL));
    const auto nAtOnce = std::count_if(m_ids.begin(), m_ids.end(), [&](uint32_t dwID) {
        return !Doc()->GetPovYilData(dwID)->setPending.empty();
    });
    EXPECT_LT(nAtOnce, kStats / 2);
    int nBefore = 0;
    for (size_t i = 0; i < kStats; ++i)
        nBefore += Polls(i);

    SetPolling(false);
    test::PumpFor(1300);
    int nAfter = 0;
    for (size_t i = 0; i < kStats; ++i)
        nAfter += Polls(i);
    EXPECT_LE(nAfter - nBefore, nAtOnce);
    EXPECT_FALSE(Bar().IsTimerSet(CMonitorBarPovYil::TIMER_POLL_SLOT));
}
