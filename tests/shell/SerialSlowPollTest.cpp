// The serial device tables polling a controller that answers late or not at
// all, with ticks far shorter than a round of their reads: a poll whose
// requests are still on their way is not sent again, so the line never has
// more than one round per element left to run, a read asked for after the
// ticks gets its turn soon, and once the controller answers again the polls
// bring its readings.
#include "SerialTestSupport.h"

#include "common/RelayModule.h"
#include "model/SControllerRelayData.h"
#include "shell/CMonitorBarRelay.h"

namespace {

constexpr int kTicks = 60;
// Between two ticks: a round of reads takes several.
constexpr int kTickMs = 10;
constexpr int kLateMs = 30;
constexpr uint16_t kSlaveAddress = 2;
constexpr uint16_t kFirstModule = 64;

enum class Table { Thermostats, Relays, Controllers };
enum class Line { Answering, Silent, Late };

class SerialSlowPollTest : public stest::SerialTest
{
protected:
    void SetUp() override
    {
        SerialTest::SetUp();
        ASSERT_NE(StartOnline(), nullptr);
        StopPolling();
        Frame()->GetRelayBar()->SetPolling(false, 60);
        {
            std::lock_guard lock(m_device.Kaz().Mutex());
            m_device.Kaz().Unit(kSlaveAddress);
            for (uint16_t w : {kFirstModule, uint16_t(kFirstModule + 1)})
                m_device.Kaz().Unit(w).relayModule = true;
        }
        m_dwPlant = AddLineOwner(QStringLiteral("Plant"));
    }

    // The elements of a table, added to the project; their line is drained.
    std::vector<uint32_t> AddElements(Table table, bool bIndicators)
    {
        std::vector<uint32_t> ids;
        switch (table) {
        case Table::Thermostats:
            for (int nAddress : {1, 2})
                ids.push_back(AddStat(QStringLiteral("Stat %1").arg(nAddress), m_dwPlant, nAddress));
            // Not behind the back of a thermostat's view, which would take it for an edit.
            Frame()->GetLeftView()->SelectItemByID(m_dwPlant);
            for (uint32_t dwID : ids)
                Doc()->GetThermostatData(dwID)->bLed1 = Doc()->GetThermostatData(dwID)->bLed2 = bIndicators;
            break;
        case Table::Relays:
            for (uint16_t w : {kFirstModule, uint16_t(kFirstModule + 1)})
                ids.push_back(test::AddRelayModule(*Doc(), QStringLiteral("Module %1").arg(w), m_dwPlant, w));
            break;
        case Table::Controllers:
            ids = {m_dwPlant, AddSlave(QStringLiteral("Annex"), m_dwPlant, kSlaveAddress)};
            break;
        }
        EXPECT_TRUE(Drain(m_dwPlant));
        return ids;
    }

    CMonitorBar& Bar(Table table)
    {
        switch (table) {
        case Table::Thermostats: return StatBar();
        case Table::Relays: return *Frame()->GetRelayBar();
        case Table::Controllers: break;
        }
        return ControllerBar();
    }

    // One poll of an element, as the table makes it.
    void PollOne(Table table, uint32_t dwID)
    {
        switch (table) {
        case Table::Thermostats: StatBar().RefreshStat(dwID); break;
        case Table::Relays: Frame()->GetRelayBar()->RefreshRelay(dwID); break;
        case Table::Controllers: ControllerBar().RefreshKAZ(dwID); break;
        }
    }

    // The frames the controller gets from now until a request sent now
    // comes back: what the line had left to run.
    size_t FramesUntilDrained()
    {
        const size_t nBefore = m_device.Kaz().Frames().size();
        EXPECT_TRUE(Drain(m_dwPlant));
        return m_device.Kaz().Frames().size() - nBefore;
    }

    // Whether the element's last poll was answered and shows what the
    // controller now holds; Change makes it hold something new.
    bool ShowsNew(Table table, uint32_t dwID, int nIndex)
    {
        switch (table) {
        case Table::Thermostats: {
            const auto& s = Doc()->GetThermostatData(dwID)->status;
            return s.bOnline && s.nIndoorTemp == 60 + nIndex;
        }
        case Table::Relays: {
            const auto& s = Doc()->GetControllerRelayData(dwID)->status;
            return s.bOnline && s.nRelayStates[0] == 1;
        }
        case Table::Controllers: break;
        }
        const auto& s = Doc()->GetControllerKazData(dwID)->status;
        return s.bOnline && s.tNextSchedule == m_tNewEvent;
    }
    void Change(Table table, const std::vector<uint32_t>& ids)
    {
        std::lock_guard lock(m_device.Kaz().Mutex());
        for (size_t n = 0; n < ids.size(); ++n) {
            switch (table) {
            case Table::Thermostats:
                m_device.Kaz().Unit(1).stats[int(n) + 1].indoor = 60 + int(n);
                break;
            case Table::Relays:
                m_device.Kaz().Unit(kFirstModule + int(n)).relayModes[0] = 1;
                break;
            case Table::Controllers:
                m_device.Kaz().Unit(n == 0 ? 1 : kSlaveAddress).nextEvent = "07:15,24-05-02";
                break;
            }
        }
    }

    uint32_t m_dwPlant = 0;
    int64_t m_tNewEvent = 0;
};

} // namespace

TEST_F(SerialSlowPollTest, TicksFasterThanTheLineLeaveOneRoundPerElementAndPollAgainOnceItAnswers)
{
    const struct
    {
        const char* pszWhat;
        Table table;
        Line line;
        bool bIndicators; // wired thermostats with both indicators: a longer round
    } cases[] = {
        {"thermostats, answering", Table::Thermostats, Line::Answering, false},
        {"thermostats, silent", Table::Thermostats, Line::Silent, false},
        {"thermostats with indicators, late", Table::Thermostats, Line::Late, true},
        {"relay modules, answering", Table::Relays, Line::Answering, false},
        {"relay modules, silent", Table::Relays, Line::Silent, false},
        {"controllers, silent", Table::Controllers, Line::Silent, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Each case on a line that answers at once, with its own elements.
        g_nResponseDelay = test::kAnswerCeilingMs;
        m_device.SetReplyDelay(0);
        m_device.Kaz().ClearFaults();
        const std::vector<uint32_t> ids = AddElements(c.table, c.bIndicators);
        ASSERT_EQ(ids.size(), 2u);
        CMonitorBar& bar = Bar(c.table);
        bar.SetPolling(true, 3600);

        switch (c.line) {
        case Line::Answering: break;
        case Line::Silent:
            // Nothing answers: short time-outs keep the case quick.
            g_nResponseDelay = 20;
            g_nRetryInterval = 5;
            g_nRetryCount = 2;
            m_device.Kaz().AddFault({sim::KazFault::Silence, "", -1});
            break;
        case Line::Late: m_device.SetReplyDelay(kLateMs); break;
        }
        // What one poll of every element gives the line to do.
        for (uint32_t dwID : ids)
            PollOne(c.table, dwID);
        const size_t nRound = FramesUntilDrained();
        ASSERT_GT(nRound, 0u);

        for (int n = 0; n < kTicks; ++n) {
            ASSERT_TRUE(bar.FireTimer(CMonitorBar::TIMER_POLL));
            test::PumpFor(kTickMs);
        }
        // A read asked for now waits behind at most one round of each element.
        const size_t nLeft = FramesUntilDrained();
        EXPECT_LE(nLeft, nRound) << "frames the line still had to send after " << kTicks << " ticks";

        // The controller answers again, with new readings: the next ticks bring them.
        m_device.Kaz().ClearFaults();
        m_device.SetReplyDelay(0);
        g_nResponseDelay = test::kAnswerCeilingMs;
        m_tNewEvent = 0;
        Change(c.table, ids);
        if (c.table == Table::Controllers) {
            // The event's time as the table reads it, from one read of its own.
            ControllerBar().RequestNextSchedule(ids[0]);
            ASSERT_TRUE(Drain(m_dwPlant));
            m_tNewEvent = Doc()->GetControllerKazData(ids[0])->status.tNextSchedule;
        }
        ASSERT_TRUE(test::PumpUntil([&] {
            bar.FireTimer(CMonitorBar::TIMER_POLL);
            test::PumpFor(kTickMs);
            return ShowsNew(c.table, ids[0], 0) && ShowsNew(c.table, ids[1], 1);
        }));
        bar.SetPolling(false, 60);
        ASSERT_TRUE(Drain(m_dwPlant));
        for (uint32_t dwID : ids)
            if (dwID != m_dwPlant)
                CElementFactory::RemoveElement(dwID);
        ASSERT_TRUE(Drain(m_dwPlant));
    }
}
