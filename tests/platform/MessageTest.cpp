/*
 * Tests of messages sent or posted to targets named by handles. A payload handed over as a
 * unique_ptr travels in wParam. The handler either takes it, or it is freed when the post is
 * refused, when the target goes before delivery, or when the handler leaves it. Tracked's live
 * count checks each of these frees. Posted messages arrive only when the test pumps the owning
 * thread, while a send runs the handler at once and only on that thread. Message maps route single
 * numbers, ranges and lists to members, and a derived class's entries win over its base's.
 */
#include "platform/Message.h"
#include "platform/MessageMap.h"
#include "platform/MessageTarget.h"

#include "common/Pump.h"
#include "platform/MessageTestSupport.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>

using namespace plat;
using test::Tracked;

// Defines the counter declared in the support header. Each case of the ownership test asserts it
// is zero before it starts, so a payload leaked by an earlier test shows up there.
std::atomic<int> test::Tracked::s_nLive{0};

namespace {

// Shared message number for the tests. NestingTarget also uses WM_TEST + 1 as its inner message.
constexpr UINT WM_TEST = WM_APP + 1;
// A handle the tests treat as never given to any target. Posting to it is refused and sending to
// it returns 0.
constexpr HWND kNeverIssued = 0xFFFFFFF0;

// A second payload type. TakeAsOtherType asks for it while a Tracked was posted, and the case
// table expects that to yield null (-4) with the Tracked still freed.
struct Other
{
    int n = 0;
};

// How the handler treats the payload it receives.
enum class Handling { Take, Peek, TakeAsOtherType };

// Handler that counts calls and records the value it saw. -1 means it never ran, -2 means Take
// found nothing, and -3 or -4 report whether asking for Other succeeded.
class PayloadTarget : public MessageTarget
{
public:
    Handling handling = Handling::Peek;
    int nHandled = 0;
    int nValueSeen = -1;
    // Holds a taken payload past the handler. That is why the "taken" case still expects one live
    // Tracked after delivery, until the target is reset.
    std::unique_ptr<Tracked> kept;

    LRESULT WindowProc(UINT, WPARAM wParam, LPARAM) override
    {
        ++nHandled;
        switch (handling) {
        case Handling::Take:
            kept = TakePayload<Tracked>(wParam);
            nValueSeen = kept ? kept->nValue : -2;
            break;
        case Handling::Peek:
            // Peeking leaves ownership with the message, so the payload is freed after the handler
            // returns and the case expects zero live.
            if (Tracked* p = PeekPayload<Tracked>(wParam))
                nValueSeen = p->nValue;
            break;
        case Handling::TakeAsOtherType:
            nValueSeen = TakePayload<Other>(wParam) ? -3 : -4;
            break;
        }
        return 0;
    }
};

TEST(PostMessageTest, PayloadIsOwnedUntilTakenAndFreedOtherwise)
{
    enum class Fate { Delivered, TargetDestroyedBeforeDelivery, UnknownHandle, DestroyedHandle };
    struct Case
    {
        const char* name;
        Fate fate;
        Handling handling;
        bool bPosted;
        int nValueSeen; // -1: handler never ran
        int nLiveAfterDelivery;
    };
    const Case cases[] = {
        {"taken by the handler", Fate::Delivered, Handling::Take, true, 7, 1},
        {"looked at, left to the message", Fate::Delivered, Handling::Peek, true, 7, 0},
        {"asked for as another type", Fate::Delivered, Handling::TakeAsOtherType, true, -4, 0},
        {"target destroyed before delivery", Fate::TargetDestroyedBeforeDelivery, Handling::Take, true, -1, 0},
        {"handle never issued", Fate::UnknownHandle, Handling::Take, false, -1, 0},
        {"handle of a destroyed target", Fate::DestroyedHandle, Handling::Take, false, -1, 0},
    };
    // Trace of the first case: the post succeeds and the pump delivers it. The handler takes the
    // payload and sees 7, so one Tracked stays alive in kept until target.reset frees it and the
    // count returns to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Tracked::s_nLive, 0);
        auto target = std::make_unique<PayloadTarget>();
        target->handling = c.handling;
        // The handle is read before any reset, so DestroyedHandle posts to a handle that was
        // issued and then withdrawn, unlike kNeverIssued.
        HWND hWnd = target->GetSafeHwnd();
        if (c.fate == Fate::UnknownHandle)
            hWnd = kNeverIssued;
        if (c.fate == Fate::DestroyedHandle)
            target.reset();

        // The payload is moved into the call. A refused post must free it before returning, as the
        // next check shows.
        bool bPosted = PostMessage(hWnd, WM_TEST, std::make_unique<Tracked>(7), 0);
        EXPECT_EQ(bPosted, c.bPosted);
        if (!bPosted) {
            EXPECT_EQ(Tracked::s_nLive, 0) << "a refused post frees its payload at once";
        }
        if (c.fate == Fate::TargetDestroyedBeforeDelivery) {
            target.reset();
            EXPECT_EQ(Tracked::s_nLive, 0) << "destroying the target frees what is queued for it";
        }
        // Lets whatever is still queued be delivered or discarded before the counts are checked.
        test::PumpFor(20);
        // In both handle-refusal fates the target is already gone or never had the handle, so
        // handler counters are checked only while it exists.
        if (target) {
            EXPECT_EQ(target->nHandled, c.fate == Fate::Delivered ? 1 : 0);
            EXPECT_EQ(target->nValueSeen, c.nValueSeen);
        }
        EXPECT_EQ(Tracked::s_nLive, c.nLiveAfterDelivery);
        target.reset();
        EXPECT_EQ(Tracked::s_nLive, 0);
    }
}

TEST(PostMessageTest, HandlerSeesPayloadAddressAsWParam)
{
    test::Recorder target;
    auto payload = std::make_unique<Tracked>(1);
    WPARAM address = reinterpret_cast<WPARAM>(payload.get());
    // Recorder stores the raw wParam, so the handler sees the payload's address, and lParam 99
    // passes through unchanged.
    ASSERT_TRUE(PostMessage(target.GetSafeHwnd(), WM_TEST, std::move(payload), 99));
    ASSERT_TRUE(test::PumpUntil([&] { return target.Count() == 1; }));
    auto seen = target.Snapshot();
    EXPECT_EQ(seen[0].msg, WM_TEST);
    EXPECT_EQ(seen[0].wParam, address);
    EXPECT_EQ(seen[0].lParam, 99);
}

// A payload whose destructor posts: freeing must not happen under a lock that
// posting needs, or the program would hang.
struct PostsWhenFreed
{
    explicit PostsWhenFreed(HWND h)
        : hNotify(h)
    {
    }
    PostsWhenFreed(const PostsWhenFreed&) = delete;
    // Posting from the destructor runs inside the code that frees the payload, whether that free
    // follows a refusal or a discard.
    ~PostsWhenFreed() { PostMessage(hNotify, WM_TEST, 1, 0); }
    HWND hNotify;
};

TEST(PostMessageTest, PayloadFreedOnRefusalOrDiscardMayPostAgain)
{
    test::Recorder witness;
    EXPECT_FALSE(PostMessage(kNeverIssued, WM_TEST, std::make_unique<PostsWhenFreed>(witness.GetSafeHwnd())));
    // The refused post frees its payload, which posts to witness. Reaching count 1 shows that
    // freeing did not hang.
    EXPECT_TRUE(test::PumpUntil([&] { return witness.Count() == 1; }));
    {
        test::Recorder doomed;
        // doomed is destroyed at the end of this block with the message still queued. Discarding
        // it frees the payload, which posts a second time to witness.
        EXPECT_TRUE(PostMessage(doomed.GetSafeHwnd(), WM_TEST, std::make_unique<PostsWhenFreed>(witness.GetSafeHwnd())));
    }
    EXPECT_TRUE(test::PumpUntil([&] { return witness.Count() == 2; }));
}

TEST(PostMessageTest, PostOrKeepHandsTheRecordBackWhenTheTargetIsGone)
{
    const int nLiveBefore = Tracked::s_nLive;
    auto record = std::make_unique<Tracked>(3);
    Tracked* const pRecord = record.get();
    // Takes the record by reference. On refusal it stays in record at the same address with value
    // 3, and on success the reference is emptied.
    EXPECT_FALSE(PostMessageOrKeep(kNeverIssued, WM_TEST, record));
    ASSERT_EQ(record.get(), pRecord);
    EXPECT_EQ(record->nValue, 3);

    PayloadTarget target;
    target.handling = Handling::Take;
    EXPECT_TRUE(PostMessageOrKeep(target.GetSafeHwnd(), WM_TEST, record));
    EXPECT_EQ(record, nullptr);
    EXPECT_TRUE(test::PumpUntil([&] { return target.nHandled == 1; }));
    EXPECT_EQ(target.nValueSeen, 3);
    target.kept.reset();
    EXPECT_EQ(Tracked::s_nLive, nLiveBefore);
}

TEST(PostMessageTest, PostsFromEachThreadArriveInOrder)
{
    // 3 producers × 400 posts = 1200 messages. lParam carries the producer's index and wParam its
    // sequence number.
    constexpr int kThreads = 3;
    constexpr int kPerThread = 400;
    test::Recorder target;
    HWND hWnd = target.GetSafeHwnd();
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([hWnd, t] {
            for (int i = 0; i < kPerThread; ++i)
                PostMessage(hWnd, WM_TEST, static_cast<WPARAM>(i), t);
        });
    }
    for (auto& p : producers)
        p.join();
    ASSERT_TRUE(test::PumpUntil([&] { return target.Count() == kThreads * kPerThread; }));
    // next[t] is the sequence expected next from producer t. Only each producer's own order is
    // checked, and producers may interleave freely.
    std::vector<WPARAM> next(kThreads, 0);
    for (const test::Seen& s : target.Snapshot()) {
        ASSERT_EQ(s.wParam, next[s.lParam]) << "producer " << s.lParam;
        ++next[s.lParam];
    }
}

TEST(PostMessageTest, IsWindowAnswersFromAWorkerThread)
{
    auto live = std::make_unique<test::Recorder>();
    HWND hDestroyed = 0;
    {
        test::Recorder gone;
        // gone is destroyed when this block ends, leaving a handle that was once valid.
        hDestroyed = gone.GetSafeHwnd();
    }
    struct Case
    {
        const char* name;
        HWND hWnd;
        bool bExpected;
    };
    const Case cases[] = {
        {"live target", live->GetSafeHwnd(), true},
        {"destroyed target", hDestroyed, false},
        {"no handle", 0, false},
        {"never issued", kNeverIssued, false},
    };
    std::vector<bool> answers;
    // Every IsWindow call runs off the owning thread. answers is filled only by the worker and
    // read after join.
    std::thread([&] {
        for (const Case& c : cases)
            answers.push_back(IsWindow(c.hWnd));
    }).join();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(answers[i], cases[i].bExpected) << cases[i].name;

    // A worker watching a handle sees it go when the owner destroys the target.
    HWND hLive = live->GetSafeHwnd();
    std::atomic<bool> bSawGone{false};
    std::thread watcher([&] {
        // Bounds the watch, so a destruction the worker never sees fails the test instead of
        // hanging it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::kHangCeilingMs);
        while (!bSawGone && std::chrono::steady_clock::now() < until) {
            if (!IsWindow(hLive)) {
                bSawGone = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    live.reset();
    watcher.join();
    EXPECT_TRUE(bSawGone);
}

TEST(PostMessageTest, HandlesAreNeverReused)
{
    std::set<HWND> issued;
    // Each target is destroyed before the next is made, yet every handle must be nonzero and
    // differ from all earlier ones.
    for (int i = 0; i < 200; ++i) {
        test::Recorder target;
        EXPECT_NE(target.GetSafeHwnd(), 0u);
        EXPECT_TRUE(issued.insert(target.GetSafeHwnd()).second);
    }
}

// Workers post payloads while targets come and go on the owning thread: every
// payload is freed exactly once, whichever side wins each race.
TEST(PostMessageTest, PostingRacingDestructionLosesNothing)
{
    // Starts at 0, so posts made before the first target exists are refused. That, plus posts to
    // just-destroyed handles, is why nRefused must end above zero.
    std::atomic<HWND> current{0};
    std::atomic<bool> bDone{false};
    std::atomic<int> nRefused{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 3; ++t) {
        posters.emplace_back([&] {
            while (!bDone) {
                if (!PostMessage(current.load(), WM_TEST, std::make_unique<Tracked>(1)))
                    ++nRefused;
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        PayloadTarget target;
        // Alternates Take and Peek so both ownership paths race against destruction.
        target.handling = (i % 2) ? Handling::Take : Handling::Peek;
        current = target.GetSafeHwnd();
        test::PumpFor(1);
        // Frees a taken payload before the target goes. The final zero count then shows each
        // payload was freed once, whether it was delivered, discarded or refused.
        target.kept.reset();
    }
    bDone = true;
    for (auto& p : posters)
        p.join();
    EXPECT_GT(nRefused, 0);
    EXPECT_EQ(Tracked::s_nLive, 0);
}

// A target may end itself in its own handler; what is still queued for it is
// freed, not delivered.
class SelfDestroying : public MessageTarget
{
public:
    explicit SelfDestroying(int& nHandled)
        : m_nHandled(nHandled)
    {
    }
    // The counter is an outside reference and is bumped before delete this. Nothing of the object
    // is touched afterwards.
    LRESULT WindowProc(UINT, WPARAM, LPARAM) override
    {
        ++m_nHandled;
        delete this;
        return 0;
    }

private:
    int& m_nHandled;
};

TEST(PostMessageTest, TargetMayDestroyItselfInItsHandler)
{
    int nHandled = 0;
    auto* target = new SelfDestroying(nHandled);
    HWND hWnd = target->GetSafeHwnd();
    ASSERT_TRUE(PostMessage(hWnd, WM_TEST, std::make_unique<Tracked>(1)));
    ASSERT_TRUE(PostMessage(hWnd, WM_TEST, std::make_unique<Tracked>(2)));
    // Pumps until the handle dies, then pumps more. One handler call and zero live show the second
    // queued message was freed, not delivered.
    ASSERT_TRUE(test::PumpUntil([&] { return !IsWindow(hWnd); }));
    test::PumpFor(20);
    EXPECT_EQ(nHandled, 1);
    EXPECT_EQ(Tracked::s_nLive, 0);
}

TEST(SendMessageTest, SameThreadOnlyAndSynchronous)
{
    test::Recorder target;
    HWND hWnd = target.GetSafeHwnd();
    // Recorder returns wParam + 1, so 41 yields 42, and the handler has run by the time
    // SendMessage returns.
    EXPECT_EQ(SendMessage(hWnd, WM_TEST, 41, 0), 42) << "handler's result, before returning";
    EXPECT_EQ(target.Count(), 1u);
    EXPECT_EQ(SendMessage(kNeverIssued, WM_TEST, 41, 0), 0);

    LRESULT fromWorker = -1;
    // Sent from a worker, the call returns 0 and never reaches the handler.
    std::thread([&] { fromWorker = SendMessage(hWnd, WM_TEST, 41, 0); }).join();
    EXPECT_EQ(fromWorker, 0);
    EXPECT_EQ(target.Count(), 1u) << "a target of another thread is not called";
}

TEST(SendMessageTest, PayloadTakenOrFreedOnReturn)
{
    PayloadTarget target;
    target.handling = Handling::Peek;
    // A sent payload that the handler only peeks at is freed by the time SendMessage returns.
    SendMessage(target.GetSafeHwnd(), WM_TEST, std::make_unique<Tracked>(5));
    EXPECT_EQ(target.nValueSeen, 5);
    EXPECT_EQ(Tracked::s_nLive, 0);

    target.handling = Handling::Take;
    SendMessage(target.GetSafeHwnd(), WM_TEST, std::make_unique<Tracked>(6));
    ASSERT_TRUE(target.kept);
    EXPECT_EQ(target.kept->nValue, 6);
    target.kept.reset();
    EXPECT_EQ(Tracked::s_nLive, 0);
}

// An outer handler that sends a message of its own keeps its payload apart
// from the inner one.
class NestingTarget : public MessageTarget
{
public:
    std::unique_ptr<Tracked> outer, inner;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM) override
    {
        if (msg == WM_TEST) {
            // The inner send runs before the outer takes its own payload. Each handler's wParam
            // must therefore name its own payload, and the outer one must still be there after the
            // nested send.
            SendMessage(GetSafeHwnd(), WM_TEST + 1, std::make_unique<Tracked>(2));
            outer = TakePayload<Tracked>(wParam);
        } else {
            inner = TakePayload<Tracked>(wParam);
        }
        return 0;
    }
};

TEST(SendMessageTest, NestedHandlersTakeTheirOwnPayloads)
{
    NestingTarget target;
    ASSERT_TRUE(PostMessage(target.GetSafeHwnd(), WM_TEST, std::make_unique<Tracked>(1)));
    ASSERT_TRUE(test::PumpUntil([&] { return target.outer != nullptr; }));
    ASSERT_TRUE(target.inner);
    EXPECT_EQ(target.outer->nValue, 1);
    EXPECT_EQ(target.inner->nValue, 2);
    target.outer.reset();
    target.inner.reset();
    EXPECT_EQ(Tracked::s_nLive, 0);
}

// ---- Message maps --------------------------------------------------------

class MapBase : public MessageTarget
{
public:
    std::vector<std::string> calls;

protected:
    // Defined by PLAT_MESSAGE_MAP below.
    const MessageMap* GetMessageMap() const override;
    // Receives messages that no map entry matches. Its -1 is the result the cases expect for 39999
    // and 40322.
    LRESULT DefWindowProc(UINT msg, WPARAM, LPARAM) override
    {
        calls.push_back("default " + std::to_string(msg));
        return -1;
    }

private:
    LRESULT OnOne(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back("base one");
        // Given wParam 3 and lParam 4, this returns 7.
        return static_cast<LRESULT>(wParam) + lParam;
    }
    LRESULT OnCommand(UINT msg, WPARAM, LPARAM)
    {
        calls.push_back("base command " + std::to_string(msg));
        return msg;
    }
    // A void handler yields 0 as the message result.
    void OnNothing() { calls.push_back("base nothing"); }
};

// The range includes both ends: 40000 and 40321 are routed here, while 39999 and 40322 fall to
// DefWindowProc.
PLAT_MESSAGE_MAP(MapBase, MessageTarget,
    On(WM_APP + 1, &MapBase::OnOne),
    OnRange(40000, 40321, &MapBase::OnCommand),
    On(WM_APP + 2, &MapBase::OnNothing))

// QObject first, so the map must find the MessageTarget part at an offset.
class MapDerived : public QObject, public MapBase
{
protected:
    const MessageMap* GetMessageMap() const override;

private:
    // Takes wParam only, so 3 gives 30.
    int OnOneAgain(WPARAM wParam)
    {
        calls.push_back("derived one");
        return static_cast<int>(wParam) * 10;
    }
    void OnSome(UINT msg, WPARAM, LPARAM) { calls.push_back("derived some " + std::to_string(msg)); }
};

// Chains to MapBase. WM_APP + 1 here hides the base entry, and OnEach lists only 40005 and 40007,
// so 40006 still falls through to the base range.
PLAT_MESSAGE_MAP(MapDerived, MapBase,
    On(WM_APP + 1, &MapDerived::OnOneAgain),
    OnEach({40007, 40005}, &MapDerived::OnSome))

TEST(MessageMapTest, RoutesNumbersAndRangesToMembersDerivedFirst)
{
    struct Case
    {
        UINT msg;
        std::string call;
        LRESULT result;
    };
    const Case cases[] = {
        {WM_APP + 1, "derived one", 30},
        {WM_APP + 2, "base nothing", 0},
        {40000, "base command 40000", 40000},
        {40005, "derived some 40005", 0},
        {40006, "base command 40006", 40006},
        {40007, "derived some 40007", 0},
        {40321, "base command 40321", 40321},
        {39999, "default 39999", -1},
        {40322, "default 40322", -1},
    };
    MapDerived target;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        target.calls.clear();
        EXPECT_EQ(SendMessage(target.GetSafeHwnd(), c.msg, 3, 4), c.result);
        // Exactly one recorded call per message shows that a single handler ran and nothing fell
        // through to the default.
        ASSERT_EQ(target.calls.size(), 1u);
        EXPECT_EQ(target.calls[0], c.call);
    }

    MapBase base;
    EXPECT_EQ(SendMessage(base.GetSafeHwnd(), WM_APP + 1, 3, 4), 7);
    EXPECT_EQ(base.calls.at(0), "base one");
    // Posting goes through the same map as sending: 40100 lies in the base range.
    ASSERT_TRUE(PostMessage(base.GetSafeHwnd(), 40100, 0, 0));
    ASSERT_TRUE(test::PumpUntil([&] { return base.calls.size() == 2; }));
    EXPECT_EQ(base.calls.at(1), "base command 40100");
}

} // namespace
