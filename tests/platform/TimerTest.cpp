/*
 * Tests the per-target timers of MessageTarget. SetTimer returns the id and replaces an earlier
 * period for that id, KillTimer stops one id, and FireTimer delivers a set timer at once. A
 * WM_TIMER entry in a message map takes the message before OnTimer does, and a timer set from a
 * foreign thread is refused. TimerTarget records every fired id and its time; the tests pump the
 * calling thread's events with test::PumpUntil or PumpFor until the expected fires come. The last
 * test builds its target inside a MessageThread and checks that its timers fire on that thread.
 */
#include "platform/MessageMap.h"
#include "platform/MessageTarget.h"
#include "platform/MessageThread.h"

#include "common/Pump.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace plat;

namespace {

class TimerTarget : public MessageTarget
{
public:
    // Ids in the order OnTimer got them; firedAt gets one entry for each, at the same index.
    std::vector<UINT_PTR> fired;
    std::vector<qint64> firedAt;
    QElapsedTimer clock;

    // The clock starts at construction, before any SetTimer, so firedAt counts from slightly
    // before the timer was set.
    TimerTarget() { clock.start(); }

protected:
    void OnTimer(UINT_PTR nIDEvent) override
    {
        fired.push_back(nIDEvent);
        firedAt.push_back(clock.elapsed());
    }
};

constexpr UINT_PTR TIMER_POLL = 1;
constexpr UINT_PTR TIMER_CLOCK = 2;

// The second SetTimer of an id replaces the first: only its period counts.
TEST(TimerTest, SettingAnIdAgainReplacesItsPeriod)
{
    struct Case
    {
        const char* name;
        UINT nFirst;
        UINT nSecond;
        size_t nFires; // waited for; none: a window shows that none comes
    };
    const Case cases[] = {
        {"long, then short", 5000, 40, 3},
        {"short, then long", 40, 5000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimerTarget target;
        EXPECT_EQ(target.SetTimer(TIMER_POLL, c.nFirst), TIMER_POLL);
        EXPECT_EQ(target.SetTimer(TIMER_POLL, c.nSecond), TIMER_POLL);
        // Zero expected fires cannot be awaited, so a fixed 300 ms is pumped instead. An
        // unreplaced 40 ms first period would fire about seven times in that window, so a count of
        // zero shows the 5000 ms period took over.
        if (c.nFires)
            ASSERT_TRUE(test::PumpUntil([&] { return target.fired.size() >= c.nFires; }));
        else
            test::PumpFor(300);
        EXPECT_EQ(target.fired.size(), c.nFires);
        for (UINT_PTR id : target.fired)
            EXPECT_EQ(id, TIMER_POLL);
        // Fires no closer than the second period (a coarse timer may come a little early).
        for (size_t i = 0; i < target.firedAt.size(); ++i)
            EXPECT_GE(target.firedAt[i], qint64(30 * (i + 1))) << "fire " << i;
    }
}

TEST(TimerTest, KillStopsOneTimerOnly)
{
    TimerTarget target;
    target.SetTimer(TIMER_POLL, 20);
    target.SetTimer(TIMER_CLOCK, 20);
    EXPECT_TRUE(target.KillTimer(TIMER_POLL));
    // A second kill of the same id returns false, because nothing is set under it any more.
    EXPECT_FALSE(target.KillTimer(TIMER_POLL));
    EXPECT_FALSE(target.IsTimerSet(TIMER_POLL));
    EXPECT_TRUE(target.IsTimerSet(TIMER_CLOCK));
    // Both timers had the same 20 ms period, so two fires that are all TIMER_CLOCK show that the
    // killed TIMER_POLL never came.
    ASSERT_TRUE(test::PumpUntil([&] { return target.fired.size() >= 2; }));
    for (UINT_PTR id : target.fired)
        EXPECT_EQ(id, TIMER_CLOCK);
}

TEST(TimerTest, TestHookFiresASetTimerAtOnce)
{
    TimerTarget target;
    // With a 60000 ms period, only FireTimer can produce a fire while the test runs.
    target.SetTimer(TIMER_CLOCK, 60000);
    EXPECT_TRUE(target.FireTimer(TIMER_CLOCK));
    EXPECT_EQ(target.fired, std::vector<UINT_PTR>{TIMER_CLOCK});
    // FireTimer returns false and calls no OnTimer for an id that is unset or killed, so fired
    // stays at one entry.
    EXPECT_FALSE(target.FireTimer(TIMER_POLL)) << "not set";
    target.KillTimer(TIMER_CLOCK);
    EXPECT_FALSE(target.FireTimer(TIMER_CLOCK)) << "killed";
    EXPECT_EQ(target.fired.size(), 1u);
}

// A map entry for WM_TIMER takes the message before OnTimer would.
class MappedTimerTarget : public TimerTarget
{
public:
    std::vector<WPARAM> mapped;

protected:
    const MessageMap* GetMessageMap() const override;

private:
    void OnTimerMessage(WPARAM wParam) { mapped.push_back(wParam); }
};

PLAT_MESSAGE_MAP(MappedTimerTarget, TimerTarget, On(WM_TIMER, &MappedTimerTarget::OnTimerMessage))

TEST(TimerTest, WmTimerCanBeRoutedThroughTheMap)
{
    MappedTimerTarget target;
    target.SetTimer(TIMER_POLL, 20);
    ASSERT_TRUE(test::PumpUntil([&] { return !target.mapped.empty(); }));
    EXPECT_EQ(target.mapped.front(), TIMER_POLL);
    // OnTimer was never reached, because the map entry consumed the message.
    EXPECT_TRUE(target.fired.empty());
}

TEST(TimerTest, OnlyTheTargetsThreadSetsTimers)
{
    TimerTarget target;
    UINT_PTR result = 99;
    // result starts at 99, so only a real return of 0 from the other thread passes.
    std::thread([&] { result = target.SetTimer(TIMER_POLL, 20); }).join();
    EXPECT_EQ(result, 0u);
    EXPECT_FALSE(target.IsTimerSet(TIMER_POLL));
}

// Timers of a target living on a message thread fire on that thread.
class TimerThread : public MessageThread
{
public:
    // Quits and joins here as well, so the thread has ended before its members go, even when a
    // failed ASSERT leaves the test early.
    ~TimerThread() override
    {
        Quit();
        Wait(-1);
    }
    // Atomic because OnTimer writes these on the message thread while the test thread reads them.
    std::atomic<int> nFired{0};
    std::atomic<bool> bAllOnOwnThread{true};

protected:
    bool InitInstance() override
    {
        // The target is made in InitInstance, so it and its timer belong to the message thread;
        // ExitInstance destroys it on that same thread.
        m_target = std::make_unique<Target>(*this);
        m_target->SetTimer(TIMER_POLL, 15);
        return true;
    }
    int ExitInstance() override
    {
        m_target.reset();
        return 0;
    }

private:
    class Target : public MessageTarget
    {
    public:
        explicit Target(TimerThread& owner)
            : m_owner(owner)
        {
        }

    protected:
        void OnTimer(UINT_PTR) override
        {
            // TimerThread is the QThread, so comparing the current thread with m_owner tells
            // whether the call runs on the owning thread.
            if (QThread::currentThread() != &m_owner)
                m_owner.bAllOnOwnThread = false;
            ++m_owner.nFired;
        }

    private:
        TimerThread& m_owner;
    };
    std::unique_ptr<Target> m_target;
};

TEST(TimerTest, TimersRunOnTheTargetsMessageThread)
{
    TimerThread thread;
    thread.start();
    ASSERT_TRUE(test::PumpUntil([&] { return thread.nFired >= 3; }));
    thread.Quit();
    EXPECT_TRUE(thread.Wait(test::kHangCeilingMs));
    EXPECT_TRUE(thread.bAllOnOwnThread);
}

} // namespace
