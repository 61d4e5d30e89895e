// The controller thread's own messages, run on a started thread.
#include <gtest/gtest.h>

#include "comm/CClNotify.h"
#include "comm/CommTestSupport.h"
#include "comm/ControllerMessages.h"
#include "common/FrameRecorder.h"
#include "common/Pump.h"
#include "platform/Format.h"
#include "platform/Message.h"
#include "res/StringIds.h"

namespace {

using test::FrameRecorder;

// Records the serial events the line controller hands it (on the controller thread).
class SerialLine : public test::FakeLine
{
public:
    using FakeLine::FakeLine;
    void OnSerialEvent(plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        wSeen.store(wParam);
        lSeen.store(lParam);
    }
    std::atomic<plat::WPARAM> wSeen{0};
    std::atomic<plat::LPARAM> lSeen{0};
};

class CControllerTest : public ::testing::Test
{
protected:
    void Start(CController& c)
    {
        auto setup = std::make_unique<SControllerSetup>();
        setup->dwID = 42;
        setup->wMode = 1;
        setup->hMainWnd = frame.GetSafeHwnd();
        ASSERT_TRUE(c.PostThreadMessage(WMU_CONTROLLER_INIT, std::move(setup)));
        c.start();
    }
    void Stop(CController& c)
    {
        c.GetAbortEvent().Stop();
        c.PostThreadMessage(WMU_CONTROLLER_QUIT);
        EXPECT_TRUE(c.Wait(test::kHangCeilingMs));
        EXPECT_EQ(c.GetExitCode(), 0);
    }

    test::CommSettings settings;
    FrameRecorder frame;
};

TEST_F(CControllerTest, InitLogsTheInstanceAndLogsAreCut)
{
    CLineController c;
    Start(c);
    ASSERT_TRUE(test::PumpUntil([&] { return !frame.logs.empty(); }));
    EXPECT_EQ(frame.logs[0].nLevel, 1);
    EXPECT_EQ(frame.logs[0].dwID, 42u);
    EXPECT_EQ(frame.logs[0].strText,
              plat::Format(u"CController::OnControllerInit()  Created new thread instance at 0x%08x",
                           static_cast<unsigned>(reinterpret_cast<uintptr_t>(&c))));
    Stop(c);
    // The log call cuts at 2048 characters, and says nothing while closing.
    c.Log(3, u"%S()  %s", "CController::Test", QString(5000, QLatin1Char('x')));
    g_bClosing = true;
    c.Log(3, u"dropped");
    c.LogText(3, QStringLiteral("dropped too"));
    g_bClosing = false;
    test::PumpFor(30);
    ASSERT_EQ(frame.logs.size(), 2u);
    EXPECT_EQ(frame.logs[1].strText.size(), 2048);
    EXPECT_TRUE(frame.logs[1].strText.startsWith(QStringLiteral("CController::Test()  xxx")));
}

TEST_F(CControllerTest, SerialEventsReachTheLineTransport)
{
    CLineController c;
    auto pLine = std::make_unique<SerialLine>(&c);
    SerialLine* pSeen = pLine.get();
    ASSERT_TRUE(c.SetInterface(std::move(pLine))); // before the thread runs
    Start(c);
    c.PostThreadMessage(WMU_SERIAL_EVENT, (plat::WPARAM(0x8) << 16) | 0x1, 7);
    EXPECT_TRUE(test::PumpUntil([&] { return pSeen->wSeen.load() != 0; }));
    EXPECT_EQ(pSeen->wSeen.load(), (plat::WPARAM(0x8) << 16) | 0x1);
    EXPECT_EQ(pSeen->lSeen.load(), 7);
    Stop(c);
}

TEST_F(CControllerTest, ABaseControllerIgnoresInjectionsAndServesNothing)
{
    CController c;
    Start(c);
    EXPECT_TRUE(c.PostThreadMessage(WMU_CONTROLLER_INJECT, std::make_unique<QString>(QStringLiteral("RAS1"))));
    EXPECT_TRUE(c.PostThreadMessage(WMU_CONTROLLER_CONNECT, std::make_unique<SControllerConnect>(SControllerConnect{CONN_KIND_DUMMY, QString(), 0})));
    ASSERT_TRUE(test::PumpUntil([&] { return plat::IsWindow(c.GetNotifyWnd()); }));
    // A request the base does not serve still comes back, with the result it was built with.
    test::ReplyRecorder replies;
    auto req = std::make_unique<SCommandRequest>();
    req->nCommand = CMD_REV;
    req->hReturnWnd = replies.GetSafeHwnd();
    ASSERT_TRUE(plat::PostMessage(c.GetNotifyWnd(), CMD_REV, std::move(req)));
    ASSERT_TRUE(test::PumpUntil([&] { return replies.replies.size() == 1; }));
    EXPECT_EQ(replies.replies[0].nMsg, unsigned(CMD_REV));
    EXPECT_EQ(replies.replies[0].pRequest->nResult, 0);
    // Mnemonic-only ids are not routed: such a message is dropped unhandled.
    auto other = std::make_unique<SCommandRequest>();
    other->nCommand = CMD_RSD;
    other->hReturnWnd = replies.GetSafeHwnd();
    plat::PostMessage(c.GetNotifyWnd(), CMD_RSD, std::move(other));
    test::PumpFor(50);
    EXPECT_EQ(replies.replies.size(), 1u);
    Stop(c);
    EXPECT_FALSE(plat::IsWindow(c.GetNotifyWnd())) << "the window goes with the thread";
}

// A reply whose window went between the check and the post: the log tells
// the one try made, and the request is freed.
TEST_F(CControllerTest, AFailedReplyPostIsLoggedWithTheTriesMade)
{
    CLineController c; // never started: logs go straight to the frame
    c.ApplySetup(42, 1, frame.GetSafeHwnd());
    plat::HWND hGone = 0;
    {
        test::ReplyRecorder gone;
        hGone = gone.GetSafeHwnd();
    }
    auto req = std::make_unique<SCommandRequest>();
    req->nCommand = CMD_RAS;
    req->hReturnWnd = hGone;
    EXPECT_FALSE(CClNotify::PostReply(c, std::move(req)));
    ASSERT_TRUE(test::PumpUntil([&] { return frame.HasLog(QStringLiteral("failed to post")); }));
    EXPECT_EQ(frame.CountLogs(plat::Format(u"CClNotify::OnClwMessage()  failed to post reply message to return "
                                           u"window at 0x%08x; last error = 1400; retries = 1",
                                           hGone)),
              1);
}

} // namespace
