/*
 * Checks a message thread built on MessageThread. A Worker subclass writes "init", "exit" and each
 * handled message into one mutex-guarded Log. Its message map sends four WM_APP messages to
 * handlers that record, quit, block on an event, or take a payload. Each test posts thread
 * messages, or window messages to LoggingTarget objects moved to or created on the thread, then
 * starts it and waits up to a hang ceiling. It then compares the log's order, the exit code and
 * the Tracked live count. ExitInstance returns the loop's exit code plus 100, so each quit code
 * shows in GetExitCode.
 */
#include "platform/Event.h"
#include "platform/MessageMap.h"
#include "platform/MessageThread.h"

#include "common/Pump.h"
#include "platform/MessageTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace plat;
using test::Tracked;

namespace {

// Ids above WM_APP; the map further down binds each one to a Worker handler.
constexpr UINT WMU_RECORD = WM_APP + 10;
constexpr UINT WMU_QUIT = WM_APP + 11;
constexpr UINT WMU_BLOCK = WM_APP + 12;
constexpr UINT WMU_TAKE = WM_APP + 13;

// A shared, ordered log of what the thread and its targets handled.
class Log
{
public:
    void Add(std::string entry)
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(entry));
    }
    // Returns a copy taken under the lock, so the test thread can compare it while the worker may
    // still be adding entries.
    std::vector<std::string> Entries() const
    {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }
    size_t Size() const
    {
        std::lock_guard lock(m_mutex);
        return m_entries.size();
    }

private:
    // Mutable so the const readers can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

class LoggingTarget : public MessageTarget
{
public:
    explicit LoggingTarget(Log& log)
        : m_log(log)
    {
    }
    LRESULT WindowProc(UINT, WPARAM wParam, LPARAM) override
    {
        // Only wParam is logged; the "target" prefix tells these entries apart from the worker's
        // own "thread" entries, so tests can check how the two routes interleave.
        m_log.Add("target " + std::to_string(wParam));
        return 0;
    }

private:
    Log& m_log;
};

class Worker : public MessageThread
{
public:
    explicit Worker(Log& log, bool bInitSucceeds = true)
        : m_log(log)
        , m_bInitSucceeds(bInitSucceeds)
    {
    }
    // The thread uses this object's members: end it before they go.
    ~Worker() override
    {
        Quit();
        Wait(-1);
    }

    // Manual reset: once set, it stays set, so the blocked handler and any later wait pass.
    Event release{Event::ResetMode::Manual};
    // Written on the worker thread during init; tests compare it with &worker to see what
    // Current() returned inside the thread.
    std::atomic<MessageThread*> current{nullptr};
    // Atomic because the worker thread sets it and the test thread polls it; it stays zero until
    // init has made the target.
    std::atomic<HWND> hOwnTarget{0};
    // Filled by OnTake on the worker thread; tests read it only after Wait has returned.
    std::unique_ptr<Tracked> taken;

protected:
    const MessageMap* GetMessageMap() const override;

    // When this returns false, the thread skips its loop but still runs ExitInstance, as
    // FailedInitSkipsTheLoopButStillExits expects.
    bool InitInstance() override
    {
        m_log.Add("init");
        current = MessageThread::Current();
        if (m_bInitSucceeds) {
            // Like a notification window: created and destroyed on the thread.
            m_ownTarget = std::make_unique<LoggingTarget>(m_log);
            // Published only after the target exists, so a non-zero value means posts to it can
            // succeed.
            hOwnTarget = m_ownTarget->GetSafeHwnd();
        }
        return m_bInitSucceeds;
    }
    // A quit with 4 gives 104, and a failed init gives 100, which means the loop's code is 0 when
    // the loop never ran.
    int ExitInstance() override
    {
        m_log.Add("exit");
        // Destroys the thread's own target on that thread before it ends; tests then expect
        // IsWindow to be false for its handle.
        m_ownTarget.reset();
        return GetLoopExitCode() + 100;
    }

private:
    void OnRecord(WPARAM wParam, LPARAM) { m_log.Add("thread " + std::to_string(wParam)); }
    // wParam becomes the loop's exit code, which ExitInstance then raises by 100.
    void OnQuit(WPARAM wParam, LPARAM) { Quit(static_cast<int>(wParam)); }
    void OnBlock(WPARAM, LPARAM)
    {
        m_log.Add("blocked");
        // Holds the loop inside this handler until the test sets release, so later posts queue up
        // behind it.
        release.Wait(Event::kInfinite);
    }
    // Moves the payload posted with this message (found by wParam) into taken; posting a payload
    // adds no log entry.
    void OnTake(WPARAM wParam, LPARAM) { taken = TakePayload<Tracked>(wParam); }

    Log& m_log;
    bool m_bInitSucceeds;
    std::unique_ptr<LoggingTarget> m_ownTarget;
};

// Routes each id to its handler; ids not listed fall back to the MessageThread map.
PLAT_MESSAGE_MAP(Worker, MessageThread,
    On(WMU_RECORD, &Worker::OnRecord),
    On(WMU_QUIT, &Worker::OnQuit),
    On(WMU_BLOCK, &Worker::OnBlock),
    On(WMU_TAKE, &Worker::OnTake))

TEST(MessageThreadTest, MessagesPostedBeforeStartAreDelivered)
{
    Log log;
    Worker worker(log);
    // The thread id exists before start, so messages can be queued before the loop runs.
    ASSERT_NE(worker.GetThreadId(), 0u);
    EXPECT_TRUE(worker.PostThreadMessage(WMU_RECORD, 1));
    // A post by raw thread id lands in the same queue as the member call.
    EXPECT_TRUE(PostThreadMessage(worker.GetThreadId(), WMU_RECORD, 2));
    EXPECT_TRUE(worker.PostThreadMessage(WMU_TAKE, std::make_unique<Tracked>(9)));
    EXPECT_TRUE(worker.PostThreadMessage(WMU_QUIT, 4));
    worker.start();
    ASSERT_TRUE(worker.Wait(test::kHangCeilingMs));
    // Init runs first, then the queued messages in posting order; the quit at 4 ends the loop
    // before ExitInstance logs "exit".
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"init", "thread 1", "thread 2", "exit"}));
    ASSERT_TRUE(worker.taken);
    EXPECT_EQ(worker.taken->nValue, 9);
    // 4 from the quit message plus 100.
    EXPECT_EQ(worker.GetExitCode(), 104);
    EXPECT_EQ(worker.current, &worker);
    // Outside any message thread, Current() is null.
    EXPECT_EQ(MessageThread::Current(), nullptr);
}

// Thread messages and messages to a target living on the thread form one queue.
TEST(MessageThreadTest, ThreadAndTargetMessagesShareOneOrder)
{
    Log log;
    Worker worker(log);
    LoggingTarget target(log);
    // Moved before start, so posts to the target go through the worker's queue.
    ASSERT_TRUE(target.MoveToThread(&worker));
    std::vector<std::string> expected{"init"};
    // Every third number goes to the target and the rest go to the thread; expected follows
    // posting order, with some posts made before start and some after.
    auto postBoth = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            if (i % 3 == 0) {
                ASSERT_TRUE(PostMessage(target.GetSafeHwnd(), WMU_RECORD, i));
                expected.push_back("target " + std::to_string(i));
            } else {
                ASSERT_TRUE(worker.PostThreadMessage(WMU_RECORD, i));
                expected.push_back("thread " + std::to_string(i));
            }
        }
    };
    postBoth(0, 30);
    worker.start();
    postBoth(30, 300);
    worker.PostThreadMessage(WMU_QUIT, 0);
    ASSERT_TRUE(worker.Wait(test::kHangCeilingMs));
    expected.push_back("exit");
    EXPECT_EQ(log.Entries(), expected);
}

TEST(MessageThreadTest, TargetCreatedOnTheThreadReceivesPostsUntilDestroyed)
{
    Log log;
    Worker worker(log);
    worker.start();
    // Waits until InitInstance has published the handle of the target it created.
    ASSERT_TRUE(test::PumpUntil([&] { return worker.hOwnTarget != 0u; }));
    HWND hTarget = worker.hOwnTarget;
    EXPECT_TRUE(PostMessage(hTarget, WMU_RECORD, 5));
    // A size of 2 means "init" and "target 5" have been logged.
    ASSERT_TRUE(test::PumpUntil([&] { return log.Size() == 2; }));
    worker.PostThreadMessage(WMU_QUIT, 0);
    ASSERT_TRUE(worker.Wait(test::kHangCeilingMs));
    EXPECT_FALSE(IsWindow(hTarget));
    // Once the thread has ended, the target's handle is gone: the post is refused and its payload
    // freed, as the live count of 0 shows.
    EXPECT_FALSE(PostMessage(hTarget, WMU_RECORD, std::make_unique<Tracked>(1)));
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"init", "target 5", "exit"}));
    EXPECT_EQ(Tracked::s_nLive, 0);
}

TEST(MessageThreadTest, FailedInitSkipsTheLoopButStillExits)
{
    Log log;
    // Init fails, so the queued payload message is never handled.
    Worker worker(log, false);
    worker.PostThreadMessage(WMU_RECORD, std::make_unique<Tracked>(1));
    worker.start();
    ASSERT_TRUE(worker.Wait(test::kHangCeilingMs));
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"init", "exit"}));
    // The loop never ran, so its code is 0, plus 100.
    EXPECT_EQ(worker.GetExitCode(), 100);
    EXPECT_EQ(Tracked::s_nLive, 0) << "undelivered thread messages are freed when the thread ends";
}

TEST(MessageThreadTest, PostsAfterTheEndAreRefusedAndFreed)
{
    Log log;
    Worker worker(log);
    worker.start();
    ASSERT_TRUE(test::PumpUntil([&] { return worker.hOwnTarget != 0u; }));
    // The block handler holds the thread, so the quit and the two payload posts after it queue
    // before anything drains.
    worker.PostThreadMessage(WMU_BLOCK);
    worker.PostThreadMessage(WMU_QUIT, 0);
    // Queued behind the quit: never handled, freed when the thread ends.
    worker.PostThreadMessage(WMU_TAKE, std::make_unique<Tracked>(1));
    // A post to the thread's own target also sits behind the quit and is freed unhandled.
    PostMessage(worker.hOwnTarget, WMU_RECORD, std::make_unique<Tracked>(2));
    worker.release.Set();
    ASSERT_TRUE(worker.Wait(test::kHangCeilingMs));
    EXPECT_FALSE(worker.taken);
    EXPECT_EQ(Tracked::s_nLive, 0);
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"init", "blocked", "exit"}));

    // After the thread ends, the member post, the raw post and a post to an unknown thread id are
    // all refused, and their payloads do not stay alive.
    EXPECT_FALSE(worker.PostThreadMessage(WMU_TAKE, std::make_unique<Tracked>(2)));
    EXPECT_FALSE(PostThreadMessage(worker.GetThreadId(), WMU_RECORD, 0));
    EXPECT_FALSE(PostThreadMessage(0xFFFFFFF0, WMU_TAKE, std::make_unique<Tracked>(3)));
    EXPECT_EQ(Tracked::s_nLive, 0);
}

TEST(MessageThreadTest, WaitTimesOutOnABusyThreadAndQuitIsHonouredLater)
{
    Log log;
    Worker worker(log);
    worker.start();
    worker.PostThreadMessage(WMU_BLOCK);
    // A size of 2 means "blocked" is logged, so the handler is running.
    ASSERT_TRUE(test::PumpUntil([&] { return log.Size() == 2; }));
    worker.Quit(7);
    // The quit cannot cut the running handler short, so a 50 ms wait fails.
    EXPECT_FALSE(worker.Wait(50)) << "the handler in hand runs to its end";
    EXPECT_TRUE(worker.isRunning());
    worker.release.Set();
    ASSERT_TRUE(worker.Wait(test::kHangCeilingMs));
    // 7 from Quit plus 100.
    EXPECT_EQ(worker.GetExitCode(), 107);
}

TEST(MessageThreadTest, QuitBeforeStartEndsTheLoopAtOnce)
{
    Log log;
    Worker worker(log);
    // A quit before start is kept: init runs, the loop ends at once, and the code is 3 + 100.
    worker.Quit(3);
    worker.start();
    ASSERT_TRUE(worker.Wait(test::kHangCeilingMs));
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"init", "exit"}));
    EXPECT_EQ(worker.GetExitCode(), 103);
}

TEST(MessageThreadTest, DestroyingARunningThreadQuitsAndWaits)
{
    Log log;
    // A plain MessageThread with no subclass and no destructor override of its own.
    auto thread = std::make_unique<MessageThread>();
    LoggingTarget target(log);
    ASSERT_TRUE(target.MoveToThread(thread.get()));
    thread->start();
    ASSERT_TRUE(PostMessage(target.GetSafeHwnd(), WMU_RECORD, 1));
    ASSERT_TRUE(test::PumpUntil([&] { return log.Size() == 1; }));
    // Destroys the running thread; the log must hold only the one delivered entry afterwards.
    thread.reset();
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"target 1"}));
}

} // namespace
