#include "platform/Message.h"
#include "platform/MessageTarget.h"
#include "platform/MessageThread.h"

#include "common/Pump.h"
#include "platform/MessageTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace plat;
using test::Tracked;

namespace {

constexpr UINT WM_TEST = WM_APP + 7;

// Every target of a test writes "name:value" into one shared list, taking
// the payload when there is one; "self-ending" ends itself in its handler.
class Sink : public MessageTarget
{
public:
    Sink(std::string strName, std::vector<std::string>& log, std::mutex& mutex)
        : m_strName(std::move(strName)), m_log(log), m_mutex(mutex)
    {
    }
    LRESULT WindowProc(UINT, WPARAM wParam, LPARAM lParam) override
    {
        std::unique_ptr<Tracked> p = TakePayload<Tracked>(wParam);
        {
            std::lock_guard lock(m_mutex);
            m_log.push_back(m_strName + ":" + std::to_string(p ? p->nValue : int(lParam)));
        }
        if (m_strName == "self-ending")
            delete this;
        return 0;
    }

private:
    std::string m_strName;
    std::vector<std::string>& m_log;
    std::mutex& m_mutex;
};

class PostBatchTest : public ::testing::Test
{
protected:
    std::unique_ptr<Sink> Make(const char* pszName) { return std::make_unique<Sink>(pszName, m_log, m_mutex); }
    std::vector<std::string> Log()
    {
        std::lock_guard lock(m_mutex);
        return m_log;
    }
    void TearDown() override { EXPECT_EQ(Tracked::s_nLive, 0) << "every payload taken or freed"; }

    std::vector<std::string> m_log;
    std::mutex m_mutex;
};

// Nothing moves before the flush; then each message reaches its target in
// the order collected, payloads taken by their handlers.
TEST_F(PostBatchTest, DeliveredInTheOrderCollectedOnlyOnceFlushed)
{
    auto a = Make("a"), b = Make("b");
    PostBatch batch;
    EXPECT_TRUE(batch.Add(a->GetSafeHwnd(), WM_TEST, std::make_unique<Tracked>(1)));
    EXPECT_TRUE(batch.Add(b->GetSafeHwnd(), WM_TEST, 0, 2));
    EXPECT_TRUE(batch.Add(a->GetSafeHwnd(), WM_TEST, std::make_unique<Tracked>(3)));
    EXPECT_FALSE(batch.Add(0xFFFFFFF0, WM_TEST, std::make_unique<Tracked>(4))) << "no such target";
    EXPECT_EQ(Tracked::s_nLive, 2);
    test::PumpFor(20);
    EXPECT_TRUE(Log().empty());
    batch.Flush();
    EXPECT_TRUE(batch.IsEmpty());
    ASSERT_TRUE(test::PumpUntil([&] { return Log().size() == 3; }));
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:1", "b:2", "a:3"}));
    a.reset();
    EXPECT_EQ(Tracked::s_nLive, 0);
}

// A target that ends before the flush, one ending in its own handler, and
// the one whose queue carries the batch ending before delivery: only their
// own messages are lost, and their payloads freed.
TEST_F(PostBatchTest, TargetsEndingOnTheWayLoseOnlyTheirOwnMessages)
{
    for (const bool bCarrierEnds : {false, true}) {
        SCOPED_TRACE(bCarrierEnds ? "carrier ends before delivery" : "carrier stays");
        m_log.clear();
        auto carrier = Make("carrier"), early = Make("early"), c = Make("c");
        auto* selfEnding = Make("self-ending").release();
        const HWND hSelfEnding = selfEnding->GetSafeHwnd();
        {
            PostBatch batch;
            batch.Add(carrier->GetSafeHwnd(), WM_TEST, std::make_unique<Tracked>(1));
            batch.Add(early->GetSafeHwnd(), WM_TEST, std::make_unique<Tracked>(2));
            batch.Add(hSelfEnding, WM_TEST, std::make_unique<Tracked>(3));
            batch.Add(c->GetSafeHwnd(), WM_TEST, std::make_unique<Tracked>(4));
            batch.Add(hSelfEnding, WM_TEST, std::make_unique<Tracked>(5));
            batch.Add(c->GetSafeHwnd(), WM_TEST, std::make_unique<Tracked>(6));
            early.reset();
        } // handed over when the batch goes
        EXPECT_EQ(Tracked::s_nLive, 5);
        if (bCarrierEnds)
            carrier.reset();
        ASSERT_TRUE(test::PumpUntil([&] { return Log().size() == (bCarrierEnds ? 3u : 4u); }));
        test::PumpFor(20);
        std::vector<std::string> expected{"self-ending:3", "c:4", "c:6"};
        if (!bCarrierEnds)
            expected.insert(expected.begin(), "carrier:1");
        EXPECT_EQ(Log(), expected);
        EXPECT_FALSE(IsWindow(hSelfEnding));
        EXPECT_EQ(Tracked::s_nLive, 0);
    }
}

class Worker : public MessageThread
{
public:
    ~Worker() override
    {
        Quit();
        Wait(-1);
    }
};

// Targets of several threads: each thread gets its own messages in order.
TEST_F(PostBatchTest, EachThreadGetsItsMessagesInOrder)
{
    Worker worker;
    auto here = Make("here"), there = Make("there");
    ASSERT_TRUE(there->MoveToThread(&worker));
    worker.start();
    PostBatch batch;
    for (int i = 0; i < 6; ++i)
        batch.Add((i % 3 == 1 ? there : here)->GetSafeHwnd(), WM_TEST, 0, i);
    batch.Flush();
    ASSERT_TRUE(test::PumpUntil([&] { return Log().size() == 6; }));
    std::vector<std::string> hereSeen, thereSeen;
    for (const std::string& s : Log())
        (s.starts_with("here") ? hereSeen : thereSeen).push_back(s);
    EXPECT_EQ(hereSeen, (std::vector<std::string>{"here:0", "here:2", "here:3", "here:5"}));
    EXPECT_EQ(thereSeen, (std::vector<std::string>{"there:1", "there:4"}));
    worker.Quit();
    worker.Wait(-1);
}

} // namespace
