#include "platform/Event.h"

#include "common/Ceiling.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using plat::Event;
using Result = Event::WaitResult;

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(EventTest, SetResetAndLookTable)
{
    enum class Op { Set, Reset, Stop };
    struct Case
    {
        const char* name;
        Event::ResetMode mode;
        bool bInitial;
        std::vector<Op> ops;
        std::vector<Result> looks; // successive Wait(0) after the ops
    };
    const auto A = Event::ResetMode::Auto;
    const auto M = Event::ResetMode::Manual;
    const Case cases[] = {
        {"auto, fresh", A, false, {}, {Result::TimedOut}},
        {"auto, set lets one wait through", A, false, {Op::Set}, {Result::Signalled, Result::TimedOut}},
        {"auto, set twice is still one", A, false, {Op::Set, Op::Set}, {Result::Signalled, Result::TimedOut}},
        {"auto, initially set", A, true, {}, {Result::Signalled, Result::TimedOut}},
        {"auto, set then reset", A, false, {Op::Set, Op::Reset}, {Result::TimedOut}},
        {"manual, set stays set", M, false, {Op::Set}, {Result::Signalled, Result::Signalled}},
        {"manual, reset clears", M, true, {Op::Reset}, {Result::TimedOut}},
        {"stop beats a set", A, false, {Op::Set, Op::Stop}, {Result::Stopped, Result::Stopped}},
        {"stop survives reset and set", M, false, {Op::Stop, Op::Reset, Op::Set}, {Result::Stopped, Result::Stopped}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event event(c.mode, c.bInitial);
        for (Op op : c.ops) {
            if (op == Op::Set)
                event.Set();
            else if (op == Op::Reset)
                event.Reset();
            else
                event.Stop();
        }
        for (Result expected : c.looks)
            EXPECT_EQ(event.Wait(0), expected);
    }
}

TEST(EventTest, SetWakesAWaiterAndTimeoutsExpire)
{
    Event event;
    auto start = Clock::now();
    EXPECT_EQ(event.Wait(30), Result::TimedOut);
    EXPECT_GE(MillisecondsSince(start), 30);

    std::atomic<Result> result{Result::TimedOut};
    std::thread waiter([&] { result = event.Wait(test::kHangCeilingMs); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Set();
    waiter.join();
    EXPECT_EQ(result, Result::Signalled);
    EXPECT_FALSE(event.IsSet()) << "auto-reset: the wait consumed the signal";
}

// Waits on a thread of its own: a wait the stop does not end fails the case
// at the bound instead of hanging it, and is then let go by a set, which is
// taken back so that the next wait starts on an event that is not set.
class WaitOnAThread
{
public:
    WaitOnAThread(Event& event, int nMilliseconds)
        : m_event(event), m_nMilliseconds(nMilliseconds),
          m_result(std::async(std::launch::async, [&event, nMilliseconds] { return event.Wait(nMilliseconds); }))
    {
    }
    // Given the bound from now.
    Result End()
    {
        if (m_result.wait_for(std::chrono::milliseconds(test::kCutBoundMs)) != std::future_status::timeout)
            return m_result.get();
        ADD_FAILURE() << "a wait of " << m_nMilliseconds << " ms was not ended by the stop";
        m_event.Set();
        const Result result = m_result.get();
        m_event.Reset();
        return result;
    }

private:
    Event& m_event;
    const int m_nMilliseconds;
    std::future<Result> m_result;
};

// A stop reaches a thread blocked without limit, and from then on no wait
// blocks at all.
TEST(EventTest, StopWakesAWaiterAtOnceAndStaysStopped)
{
    Event event;
    WaitOnAThread blocked(event, Event::kInfinite);
    // Most likely blocked by now; if not, its wait starts after the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Stop();
    EXPECT_EQ(blocked.End(), Result::Stopped);
    EXPECT_TRUE(event.IsStopped());

    // Waits on an event that is not set, so that only the stop can end them.
    event.Set();
    event.Reset();
    ASSERT_FALSE(event.IsSet());
    for (int nMilliseconds : {Event::kInfinite, test::kUncutWaitMs, 0}) {
        SCOPED_TRACE(nMilliseconds);
        EXPECT_EQ(WaitOnAThread(event, nMilliseconds).End(), Result::Stopped);
    }
}

TEST(EventTest, StopWakesEveryWaiter)
{
    Event event(Event::ResetMode::Auto);
    std::atomic<int> nStopped{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i) {
        waiters.emplace_back([&] {
            if (event.Wait(test::kUncutWaitMs) == Result::Stopped)
                ++nStopped;
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Stop();
    for (auto& w : waiters)
        w.join();
    EXPECT_EQ(nStopped, 4);
}

} // namespace
