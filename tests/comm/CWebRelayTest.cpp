// The web relay controller and its HTTP transport against the simulated
// relay. The test thread plays the controller thread, except where the real
// thread is stopped in the middle of a request.
#include "comm/CWebRelay.h"

#include "comm/CHttpInterface.h"
#include "comm/CommTestSupport.h"
#include "comm/ControllerMessages.h"
#include "comm/SCommandRequest.h"
#include "comm/WebRelayValues.h"
#include "common/FrameRecorder.h"
#include "common/Pump.h"
#include "platform/Message.h"
#include "platform/CJovSettings.h"
#include "res/StringIds.h"
#include "sim/WebRelaySim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// The controller ID every request and setup in these tests uses.
constexpr plat::DWORD kRelayID = 0x55;

// Wraps a payload in a request addressed to the relay. Some tests pass a payload of the wrong kind
// on purpose to check refusals.
template <class T>
std::unique_ptr<SCommandRequest> MakeRequest(int nCommand, std::unique_ptr<T> pData)
{
    auto req = std::make_unique<SCommandRequest>();
    req->nCommand = nCommand;
    req->dwID = kRelayID;
    req->pData = std::move(pData);
    return req;
}

class WebRelayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Read when the interface is made: a stalled request gives up after 1 s.
        settings::WebRelayTimeout.Write(1);
        // Sets up the controller on the test thread with the recorder as its window, then connects
        // over HTTP to the simulated relay's local port.
        controller.ApplySetup(kRelayID, 1, frame.GetSafeHwnd());
        ASSERT_EQ(controller.CreateInterface(CONN_KIND_HTTP, QStringLiteral("127.0.0.1"), relay.Port()), 1);
        // Waits until both a status and a connected notice were posted, so each test starts from a
        // connected interface.
        ASSERT_TRUE(test::PumpUntil([&] { return !frame.statuses.empty() && !frame.connected.empty(); }));
    }
    void TearDown() override
    {
        // Removes the stored password and sets the time-out to 0, which GetWebRelayTimeout reads
        // as the default of 5.
        settings::WebRelayPassword.Remove();
        settings::WebRelayTimeout.Write(0);
    }

    // The interface as the HTTP type; null if the controller holds another kind.
    CHttpInterface* Http() { return dynamic_cast<CHttpInterface*>(controller.GetInterfaceBase()); }

    // Runs the request on this thread and collects what was posted.
    SCommandRequest& Run(std::unique_ptr<SCommandRequest>& req)
    {
        // Clearing first means the recorder afterwards shows only what this request posted.
        frame.Clear();
        controller.ProcessCommand(*req);
        // Pumps messages briefly so posted statuses reach the recorder before the test looks.
        test::PumpFor(20);
        return *req;
    }

    // The request line of the newest request the simulated server received, or empty if none.
    std::string LastRequestLine()
    {
        const auto lines = relay.Server().RequestLines();
        return lines.empty() ? std::string() : lines.back();
    }

    test::CommSettings settings;
    test::FrameRecorder frame;
    sim::WebRelaySim relay;
    CWebRelay controller;
};

TEST_F(WebRelayTest, ConnectingOnlyOpensTheSession)
{
    // Connecting posts only the pending status; established comes with the first answered request,
    // as the next test shows.
    EXPECT_EQ(frame.StatusCodes(), std::vector<int>{int(IDS_CONN_PENDING)});
    EXPECT_EQ(frame.statuses[0].first, kRelayID);
    EXPECT_EQ(frame.connected, std::vector<plat::DWORD>{kRelayID});
    EXPECT_TRUE(frame.HasLog(QStringLiteral("CHttpInterface::ConnectTarget()  trying to connect to 127.0.0.1 : %1")
                                 .arg(relay.Port())));
    EXPECT_EQ(Http()->GetTargetName(), QStringLiteral("127.0.0.1 : %1").arg(relay.Port()));
    EXPECT_TRUE(Http()->IsConnected());
    // Opening the HTTP session sends no request to the relay.
    EXPECT_TRUE(relay.Server().Requests().empty());
}

TEST_F(WebRelayTest, EachCommandIsOneRequest)
{
    auto diag = MakeRequest(CMD_WEBRELAY_DIAG, std::make_unique<SWebRelayDiagnostics>());
    // Each command fetches one page: diagnostics.xml here, with the voltage parsed from the
    // simulator's page.
    EXPECT_EQ(Run(diag).nResult, 1);
    EXPECT_EQ(diag->strCommand, QStringLiteral("diagnostics.xml"));
    EXPECT_EQ(LastRequestLine(), "GET /diagnostics.xml HTTP/1.1");
    EXPECT_FLOAT_EQ(static_cast<SWebRelayDiagnostics*>(diag->pData.get())->fInputVoltage, 24.1f);
    EXPECT_EQ(frame.StatusCodes(), std::vector<int>{int(IDS_CONN_ESTABLISHED)});

    auto state = MakeRequest(CMD_WEBRELAY_STATE, std::make_unique<SWebRelayState>());
    EXPECT_EQ(Run(state).nResult, 1);
    EXPECT_EQ(LastRequestLine(), "GET /state.xml HTTP/1.1");
    EXPECT_EQ(static_cast<SWebRelayState*>(state->pData.get())->nTime, 1700000000);

    auto on = std::make_unique<SWebRelaySwitch>();
    on->nRelay = 2;
    on->bState = true;
    auto setRelay = MakeRequest(CMD_WEBRELAY_SET_RELAY, std::move(on));
    EXPECT_EQ(Run(setRelay).nResult, 1);
    // Switching relay 2 on is a query on state.xml, and the simulator keeps the new value.
    EXPECT_EQ(LastRequestLine(), "GET /state.xml?relay2State=1 HTTP/1.1");
    EXPECT_EQ(relay.Value("relay2state"), "1");

    sim::WebRelaySim::Event simEvent;
    simEvent.active = "yes";
    simEvent.action = "turn relay on";
    relay.SetEvent(47, simEvent);
    auto readEvent = std::make_unique<SWebRelayEvent>();
    readEvent->nEvent = 47;
    auto eventRead = MakeRequest(CMD_WEBRELAY_EVENT, std::move(readEvent));
    EXPECT_EQ(Run(eventRead).nResult, 1);
    EXPECT_EQ(LastRequestLine(), "GET /event47.xml HTTP/1.1");
    EXPECT_TRUE(static_cast<SWebRelayEvent*>(eventRead->pData.get())->bActive);

    auto writeEvent = std::make_unique<SWebRelayEvent>();
    writeEvent->nEvent = 47;
    writeEvent->bActive = true;
    writeEvent->nAction = 1;
    writeEvent->nTime = 7 * 3600;
    writeEvent->fPulseDuration = 0.5f;
    auto eventWrite = MakeRequest(CMD_WEBRELAY_EVENT_SETUP, std::move(writeEvent));
    EXPECT_EQ(Run(eventWrite).nResult, 1);
    // All event fields go in one query, joined by semicolons; 25200 is the 7 hours of nTime in
    // seconds.
    EXPECT_EQ(LastRequestLine(), "GET /eventSetup.srv?e47=25200;1;3;0;1;2;0.5;0;Schedule;32; HTTP/1.1");

    auto clock = std::make_unique<SWebRelayClockSetup>();
    clock->stLocal.wYear = 2024;
    clock->stLocal.wMonth = 12;
    clock->stLocal.wDay = 31;
    clock->stLocal.wHour = 23;
    clock->stLocal.wMinute = 59;
    clock->stLocal.wSecond = 58;
    clock->nUtcOffset = 1;
    auto rtc = MakeRequest(CMD_WEBRELAY_RTC_SETUP, std::move(clock));
    EXPECT_EQ(Run(rtc).nResult, 1);
    // The clock write sends the local date and time fields. dmonth is one less than wMonth, so
    // December (12) goes out as 11. The NTP and daylight-saving fields are fixed.
    EXPECT_EQ(LastRequestLine(),
              "GET /rtcSetup.srv?tSource=1&tsName=pool.ntp.org&ntpPrd=0&ntpPwrUp=0&utcOff=1&uMO=0&thour=23&tmin=59"
              "&tsec=58&dlsEnbled=1&dlsSWeek=2&dlsSDay=1&dlsSMonth=3&dlsEWeek=1&dlsEDay=1&dlsEMonth=11&dyear=2024"
              "&dmonth=11&dday=31&time=0 HTTP/1.1");
    // Six commands made six requests: none was split or repeated.
    EXPECT_EQ(relay.Server().Requests().size(), 6u);
}

TEST_F(WebRelayTest, RefusalsSendNothing)
{
    {
        test::CommSettings offline;
        g_bWorkOffline = true;
        auto req = MakeRequest(CMD_WEBRELAY_STATE, std::make_unique<SWebRelayState>());
        // Offline, the request is refused with its own result code before anything is sent.
        EXPECT_EQ(Run(req).nResult, CMD_RESULT_OFFLINE);
    }
    // A missing payload and a payload of the wrong kind are both refused with 0.
    auto noRecord = MakeRequest(CMD_WEBRELAY_STATE, std::unique_ptr<SWebRelayState>());
    EXPECT_EQ(Run(noRecord).nResult, 0);
    auto wrongRecord = MakeRequest(CMD_WEBRELAY_STATE, std::make_unique<SWebRelayEvent>());
    EXPECT_EQ(Run(wrongRecord).nResult, 0);
    // A command the relay does not handle leaves nResult as it was, 7 here.
    auto notServed = MakeRequest(CMD_RSC, std::make_unique<SWebRelayState>());
    notServed->nResult = 7;
    EXPECT_EQ(Run(notServed).nResult, 7);
    EXPECT_TRUE(relay.Server().Requests().empty());

    // Once the target is closed, requests fail as not connected and, unlike failed requests, post
    // no status.
    Http()->CloseTarget();
    auto closed = MakeRequest(CMD_WEBRELAY_STATE, std::make_unique<SWebRelayState>());
    EXPECT_EQ(Run(closed).nResult, CMD_RESULT_NOT_CONNECTED);
    EXPECT_TRUE(frame.statuses.empty());
    EXPECT_TRUE(relay.Server().Requests().empty());
}

TEST_F(WebRelayTest, RejectedLoginAnswersButReadsAndWritesFail)
{
    // The login comes from the settings; the relay wants another password.
    ASSERT_TRUE(settings::WebRelayPassword.Write(QStringLiteral("s3cret")));
    // The simulated server demands basic authentication with a password other than the stored one.
    relay.Server().RequireServerBasic("admin", "other");
    struct Case
    {
        int nCommand;
        std::function<std::unique_ptr<SPovYilValue>()> make;
    };
    // One case per command kind. Each is refused with 0, while the status stays established
    // because the relay did answer.
    const std::vector<Case> cases = {
        {CMD_WEBRELAY_DIAG, [] { return std::make_unique<SWebRelayDiagnostics>(); }},
        {CMD_WEBRELAY_STATE, [] { return std::make_unique<SWebRelayState>(); }},
        {CMD_WEBRELAY_SET_RELAY, [] { return std::make_unique<SWebRelaySetRelay>(); }},
        {CMD_WEBRELAY_EVENT, [] { return std::make_unique<SWebRelayEvent>(); }},
        {CMD_WEBRELAY_EVENT_SETUP, [] { return std::make_unique<SWebRelayEvent>(); }},
        {CMD_WEBRELAY_RTC_SETUP, [] { return std::make_unique<SWebRelayClock>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCommand);
        auto req = MakeRequest(c.nCommand, c.make());
        EXPECT_EQ(Run(req).nResult, 0);
        EXPECT_EQ(frame.StatusCodes(), std::vector<int>{int(IDS_CONN_ESTABLISHED)});
    }
    const auto requests = relay.Server().Requests();
    ASSERT_EQ(requests.size(), cases.size());
    // The first request carried the stored password as basic credentials for user admin.
    EXPECT_EQ(requests[0].Header("Authorization"), sim::HttpSimServer::BasicCredentials("admin", "s3cret"));

    // With the relay's own password in the settings, the same commands work.
    ASSERT_TRUE(settings::WebRelayPassword.Write(QStringLiteral("other")));
    auto state = MakeRequest(CMD_WEBRELAY_STATE, std::make_unique<SWebRelayState>());
    EXPECT_EQ(Run(state).nResult, 1);

    // No log line or trace carries the login.
    for (const QString& secret : {QStringLiteral("s3cret"), QStringLiteral("other"), QStringLiteral("Basic ")}) {
        EXPECT_EQ(frame.CountLogs(secret), 0);
        for (const auto& t : frame.traces)
            EXPECT_FALSE(t.strText.contains(secret));
    }
}

TEST_F(WebRelayTest, WritesCountOnlyWhenTheRelayAnswersOk)
{
    // The server answers writes with an error: the result is 0, the status stays established, and
    // the simulator keeps no event setup.
    relay.SetFault(sim::WebRelaySim::Fault::ServerError);
    auto event = MakeRequest(CMD_WEBRELAY_EVENT_SETUP, std::make_unique<SWebRelayEvent>());
    EXPECT_EQ(Run(event).nResult, 0);
    auto clock = MakeRequest(CMD_WEBRELAY_RTC_SETUP, std::make_unique<SWebRelayClock>());
    EXPECT_EQ(Run(clock).nResult, 0);
    EXPECT_EQ(frame.StatusCodes(), std::vector<int>{int(IDS_CONN_ESTABLISHED)});
    EXPECT_TRUE(relay.EventSetups().empty());
}

TEST(WebRelayTimeoutTest, SettingInSecondsWithDefaultFive)
{
    // Positive stored seconds are used as they are; 0 and negative values give 5.
    const struct { int nStored; int nExpected; } cases[] = {{1, 1}, {30, 30}, {0, 5}, {-3, 5}};
    for (const auto& c : cases) {
        settings::WebRelayTimeout.Write(c.nStored);
        EXPECT_EQ(GetWebRelayTimeout(), c.nExpected) << c.nStored;
    }
    // Back to 0, the default, for later tests.
    settings::WebRelayTimeout.Write(0);
}

TEST_F(WebRelayTest, SilentRelayGoesDisconnectedAndIsTriedAgain)
{
    // The relay takes the request and never answers. With the 1-second time-out from SetUp, the
    // request must last at least 900 ms before it gives up.
    relay.SetFault(sim::WebRelaySim::Fault::Stall);
    auto stalled = MakeRequest(CMD_WEBRELAY_STATE, std::make_unique<SWebRelayState>());
    const auto start = Clock::now();
    EXPECT_EQ(Run(stalled).nResult, 0);
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(900));
    EXPECT_EQ(frame.StatusCodes(), std::vector<int>{int(IDS_CONN_DISCONNECTED)});
    // Disconnected is only a status: the interface stays connected, so the next request is tried
    // normally.
    EXPECT_TRUE(Http()->IsConnected());

    relay.SetFault(sim::WebRelaySim::Fault::None);
    auto next = MakeRequest(CMD_WEBRELAY_STATE, std::make_unique<SWebRelayState>());
    EXPECT_EQ(Run(next).nResult, 1);
    EXPECT_EQ(frame.StatusCodes(), std::vector<int>{int(IDS_CONN_ESTABLISHED)});

    // A refused connection is reported as disconnected as well.
    relay.Server().SetRefuse(true);
    auto refused = MakeRequest(CMD_WEBRELAY_STATE, std::make_unique<SWebRelayState>());
    EXPECT_EQ(Run(refused).nResult, 0);
    EXPECT_EQ(frame.StatusCodes(), std::vector<int>{int(IDS_CONN_DISCONNECTED)});
    relay.Server().SetRefuse(false);
}

// A relay that sends its page a byte at a time never stalls, so only the
// document deadline ends the request. The relay did answer, so it is still
// there; the page it did not finish reads as nothing.
TEST_F(WebRelayTest, ATricklingPageEndsAtTheDocumentDeadline)
{
    // The stall rule gets twice the bound, so that only the deadline can end
    // the request within it (the interface reads its time-out when made).
    settings::WebRelayTimeout.Write(test::kUncutWaitMs / 1000);
    // Deleted and made again so the new interface reads the longer time-out.
    controller.DeleteInterface();
    frame.Clear();
    ASSERT_EQ(controller.CreateInterface(CONN_KIND_HTTP, QStringLiteral("127.0.0.1"), relay.Port()), 1);
    ASSERT_TRUE(test::PumpUntil([&] { return !frame.statuses.empty(); }));
    // A one-second document deadline, far shorter than the stall time-out set just above.
    settings::DocumentDeadline.Write(1000);
    relay.SetFault(sim::WebRelaySim::Fault::Trickle);
    auto trickled = MakeRequest(CMD_WEBRELAY_STATE, std::make_unique<SWebRelayState>());
    // A page a byte every 300 ms takes minutes: a request still running at
    // the bound is stopped there, so that the case fails then, not minutes on.
    std::promise<void> ended;
    // The future becomes ready as soon as the request ends, and the thread then exits without
    // stopping anything.
    std::thread stopAtBound([this, done = ended.get_future()] {
        if (done.wait_for(std::chrono::milliseconds(test::kCutBoundMs)) == std::future_status::timeout)
            controller.GetAbortEvent().Stop();
    });
    const auto start = Clock::now();
    const int nResult = Run(trickled).nResult;
    const auto elapsed = Clock::now() - start;
    // Releases the watchdog before joining it, so join does not wait out the bound.
    ended.set_value();
    stopAtBound.join();
    EXPECT_LT(elapsed, std::chrono::milliseconds(test::kCutBoundMs)) << "not ended by the document deadline";
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(frame.StatusCodes(), std::vector<int>{int(IDS_CONN_ESTABLISHED)});

    relay.SetFault(sim::WebRelaySim::Fault::None);
    // Removing the deadline setting lets the next, untroubled request read the whole page.
    settings::DocumentDeadline.Remove();
    auto next = MakeRequest(CMD_WEBRELAY_STATE, std::make_unique<SWebRelayState>());
    EXPECT_EQ(Run(next).nResult, 1);
}

TEST_F(WebRelayTest, MissingElementsStillReadAsDone)
{
    // The page lacks these two elements. The record keeps the values set before, and bInput2 still
    // reads from the page.
    relay.Omit("serialNumber");
    relay.Omit("relay1state");
    auto p = std::make_unique<SWebRelayState>();
    p->strSerialNumber = QStringLiteral("from before");
    p->bRelay1 = true;
    auto req = MakeRequest(CMD_WEBRELAY_STATE, std::move(p));
    EXPECT_EQ(Run(req).nResult, 1);
    auto* state = static_cast<SWebRelayState*>(req->pData.get());
    EXPECT_EQ(state->strSerialNumber, QStringLiteral("from before"));
    EXPECT_TRUE(state->bRelay1);
    EXPECT_TRUE(state->bInput2);
}

// Runs the real controller thread. Setup and connect are posted as thread messages before start.
// The request is posted to the notify window the thread creates.
TEST(WebRelayThread, StopEndsAWaitingRequestAtOnce)
{
    test::CommSettings settings;
    test::FrameRecorder frame;
    test::ReplyRecorder replies;
    sim::WebRelaySim relay;
    relay.SetFault(sim::WebRelaySim::Fault::Stall);
    // Relay time-out and document deadline both get the long wait, so only Stop can end the
    // request within kCutBoundMs.
    settings::WebRelayTimeout.Write(test::kUncutWaitMs / 1000);
    settings::DocumentDeadline.Write(test::kUncutWaitMs);
    CWebRelay controller;
    auto setup = std::make_unique<SControllerSetup>();
    setup->dwID = kRelayID;
    setup->wMode = 1;
    setup->hMainWnd = frame.GetSafeHwnd();
    controller.PostThreadMessage(WMU_CONTROLLER_INIT, std::move(setup));
    auto connect = std::make_unique<SControllerConnect>();
    connect->wKind = CONN_KIND_HTTP;
    connect->strTarget = QStringLiteral("127.0.0.1");
    connect->nPort = relay.Port();
    controller.PostThreadMessage(WMU_CONTROLLER_CONNECT, std::move(connect));
    controller.start();
    // A nonzero notify window means the thread is running and can take posted requests.
    ASSERT_TRUE(test::PumpUntil([&] { return controller.GetNotifyWnd() != 0; }));

    auto req = MakeRequest(CMD_WEBRELAY_STATE, std::make_unique<SWebRelayState>());
    req->hReturnWnd = replies.GetSafeHwnd();
    ASSERT_TRUE(plat::PostMessage(controller.GetNotifyWnd(), CMD_WEBRELAY_STATE, std::move(req)));
    // Stops only once the server holds the request, so the stop interrupts a request in progress
    // rather than one not yet sent.
    ASSERT_TRUE(relay.Server().WaitForRequests(1));

    // The request would wait out the relay time-out for the silent relay.
    const auto start = Clock::now();
    controller.GetAbortEvent().Stop();
    // The reply arrives at the return window, and its result must be 0.
    ASSERT_TRUE(test::PumpUntil([&] { return !replies.replies.empty(); }, 2 * test::kUncutWaitMs));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(test::kCutBoundMs)) << "not waited out";
    EXPECT_EQ(replies.replies[0].pRequest->nResult, 0);
    // Quit is posted as a thread message, and the thread must end within the ceiling.
    controller.PostThreadMessage(WMU_CONTROLLER_QUIT);
    EXPECT_TRUE(controller.Wait(test::kHangCeilingMs));
    // This test has no fixture TearDown, so it resets both settings itself.
    settings::WebRelayTimeout.Write(0);
    settings::DocumentDeadline.Remove();
}

} // namespace
