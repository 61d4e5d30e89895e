// The proxy with real controller threads, a document and the simulated line
// device: sending, refusing, replying, stopping, consoles and injection.
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "comm/PovYilCommandIds.h"
#include "comm/CClNotify.h"
#include "comm/CProxy.h"
#include "comm/CProxyConsole.h"
#include "comm/CommTestSupport.h"
#include "comm/ControllerMessages.h"
#include "comm/SCommandRequest.h"
#include "common/FrameRecorder.h"
#include "common/Pump.h"
#include "model/CJovDoc.h"
#include "model/Elements.h"
#include "platform/Format.h"
#include "res/StringIds.h"
#include "platform/TraceEvent.h"
#include "platform/TraceLog.h"
#include "sim/LineDevice.h"

namespace {

using test::FrameRecorder;
using test::ReplyRecorder;

// A value record that counts the live ones, so a test sees every free.
struct TrackedText : SPovYilText
{
    // Counts records alive; tests expect 0 once replies are cleared, so every record, refused or
    // answered, has been freed.
    static std::atomic<int> s_nLive;
    TrackedText() { ++s_nLive; }
    ~TrackedText() override { --s_nLive; }
};
std::atomic<int> TrackedText::s_nLive{0};

// A line protocol for the tests: "T<command id>A<address>", answered with the
// echo and a value, which lands in an SPovYilText.
class EchoController : public CLineController
{
public:
    // Checks offline before connection, then sends "T<command>A<address>". CMD_RAS for address 0
    // goes out as "T40007A0", the echo device answers "T40007A0 =40007A0", and the record gets
    // "=40007A0". A failed parse turns a result of 1 into 0, and the value is stored only when the
    // record is an SPovYilText.
    void ProcessCommand(SCommandRequest& req) override
    {
        if (g_bWorkOffline) {
            req.nResult = CMD_RESULT_OFFLINE;
            return;
        }
        if (!GetInterface() || !GetInterface()->IsConnected()) {
            req.nResult = CMD_RESULT_NOT_CONNECTED;
            return;
        }
        req.strCommand = QStringLiteral("T%1A%2").arg(req.nCommand).arg(req.wAddress);
        int nResult = CommandResponse(req.strCommand, req.strResponse);
        QString strValue;
        if (nResult == 1 && !ParseResponse(req, strValue))
            nResult = 0;
        if (nResult == 1)
            if (auto* pText = dynamic_cast<SPovYilText*>(req.pData.get()))
                pText->strText = strValue;
        req.nResult = nResult;
    }
};

// Answers every test frame with its echo and "=" and the frame's number.
class EchoDevice : public sim::LineDevice
{
protected:
    // A scripted reply wins. When there is none and the device is silent, the empty scripted reply
    // is returned, so nothing is answered. Otherwise "T40050A0" gets "T40050A0 =40050A0".
    sim::Reply OnLine(const std::string& line) override
    {
        sim::Reply scripted = ScriptedReply(line);
        if (!scripted.IsSilent() || silent)
            return scripted;
        return sim::Reply::Line(line + " =" + line.substr(1));
    }

public:
    // Atomic so the test can set it while the device is running.
    std::atomic<bool> silent{false};
};

// Collects what is logged through the trace sink; Count lets a test assert that a message came
// exactly once or not at all.
class LogSink : public CTraceSink
{
public:
    void AddTraceEvent(int nLevel, const QString& strText, const QString&) override
    {
        logs.push_back({nLevel, strText});
    }
    int Count(const QString& strFragment) const
    {
        int n = 0;
        for (const auto& l : logs)
            n += l.second.contains(strFragment) ? 1 : 0;
        return n;
    }
    std::vector<std::pair<int, QString>> logs;
};

// Adds itself to the test's vector, so the test can inspect each console that the proxy creates
// and keeps.
class FakeConsole : public CProxyConsole
{
public:
    explicit FakeConsole(std::vector<FakeConsole*>* pAll) { pAll->push_back(this); }
    void AddEvent(std::unique_ptr<TraceEvent> pEvent) override { events.push_back(std::move(pEvent)); }
    void SetElementID(plat::DWORD dwID) override { dwElement = dwID; }
    void SetTitle(const QString& strTitle) override { title = strTitle; }
    void SetLogFileName(const QString& strName) override { logFile = strName; }
    // Each cascade offset is a multiple of this step.
    int GetCascadeStep() const override { return 23; }
    void OffsetBy(int nDx, int nDy) override
    {
        dx += nDx;
        dy += nDy;
    }
    // Returns the visibility before the call, which is what ShowConsole is checked to report:
    // false the first time, true after.
    bool Show(int nCmdShow) override
    {
        const bool bWas = visible;
        visible = nCmdShow != 0;
        return bWas;
    }

    std::vector<std::unique_ptr<TraceEvent>> events;
    plat::DWORD dwElement = 0;
    QString title, logFile;
    int dx = 0, dy = 0;
    bool visible = false;
};

// What the proxy logs when a thread did not end in the time it gives it.
const QString kLeftRunning = QStringLiteral("did not end; left running");

// Ids of the elements SetUp builds; the page under STAT_DOWN uses the bare id 7.
constexpr plat::DWORD LOCATION = 1, STAT = 2, PAGE = 3, STAT_DOWN = 4, STAT_NO_THREAD = 5, CUSTOM_URL = 6,
                      KAZ = 10, WIRED = 11, RELAY = 12;

class ProxyTest : public ::testing::Test
{
protected:
    // Builds location 1 with three stats: 2, 4 (disconnected) and 5. Page 3 sits under STAT and
    // page 7 under STAT_DOWN, and custom URL 6 sits under the location. Controller 10 at address 5
    // holds wired thermostat 11 and relay 12 at address 7. Every controller built is an
    // EchoController.
    void SetUp() override
    {
        SetTraceSink(&sink);
        ASSERT_TRUE(device.Start());
        proxy.SetControllerFactory([](uint32_t) { return std::make_unique<EchoController>(); });

        auto pLocation = std::make_unique<Elements::SLocationData>(LOCATION);
        doc.AddElement(std::move(pLocation));
        for (plat::DWORD id : {STAT, STAT_DOWN, STAT_NO_THREAD}) {
            auto pStat = std::make_unique<Elements::SPovYilData>(id);
            pStat->strName = QStringLiteral("Lobby %1").arg(id);
            pStat->dwParentID = LOCATION;
            pStat->nModelCode = 2;
            // Commands to STAT_DOWN and its page are refused as not established; STAT_NO_THREAD is
            // established, but no test here builds a thread for it before sending.
            pStat->nConnectionStatus = id == STAT_DOWN ? IDS_CONN_DISCONNECTED : IDS_CONN_ESTABLISHED;
            doc.AddElement(std::move(pStat));
        }
        auto pPage = std::make_unique<Elements::SPovYilScheduleData>(PAGE);
        pPage->dwParentID = STAT;
        doc.AddElement(std::move(pPage));
        auto pPageDown = std::make_unique<Elements::SPovYilScheduleData>(7);
        pPageDown->dwParentID = STAT_DOWN;
        doc.AddElement(std::move(pPageDown));
        auto pUrl = std::make_unique<Elements::SCustomUrlData>(CUSTOM_URL);
        pUrl->dwParentID = LOCATION;
        doc.AddElement(std::move(pUrl));
        auto pKaz = std::make_unique<Elements::SControllerKazData>(KAZ);
        // Commands for KAZ and its wired thermostat carry this address ("A5"); the relay carries
        // its own 7.
        pKaz->wNetworkAddress = 5;
        doc.AddElement(std::move(pKaz));
        auto pWired = std::make_unique<Elements::SThermostatData>(WIRED);
        pWired->dwParentID = KAZ;
        doc.AddElement(std::move(pWired));
        auto pRelay = std::make_unique<Elements::SControllerRelayData>(RELAY);
        pRelay->dwParentID = KAZ;
        pRelay->wNetworkAddress = 7;
        doc.AddElement(std::move(pRelay));
    }
    void TearDown() override
    {
        // Controllers are freed while the sink is still set, before it is cleared.
        proxy.FreeAllControllers();
        SetTraceSink(nullptr);
    }

    // Remembers how many connect notices arrived and pumps until one more does; false if the build
    // is refused or the notice never comes.
    bool Connect(plat::DWORD dwID)
    {
        const size_t n = frame.connected.size();
        if (!proxy.BuildNewController(dwID, 1, CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), device.Port()))
            return false;
        return test::PumpUntil([&] { return frame.connected.size() > n; });
    }
    // bOnline false: the line is up, but the controller has not answered yet.
    void SetKazEstablished(bool bOnline = true)
    {
        auto* pKaz = doc.GetControllerKazData(KAZ);
        pKaz->status.nValidMask = bOnline ? 0x21 : 0x20;
        pKaz->status.nConnectionStatus = IDS_CONN_ESTABLISHED;
        pKaz->status.bOnline = bOnline ? 1 : 0;
    }
    // Returns the sequence number given to the command, or 0 when it is refused.
    int Send(int nCommand, plat::DWORD dwID, plat::HWND hReply)
    {
        std::unique_ptr<SPovYilValue> pRecord = std::make_unique<TrackedText>();
        return proxy.SendCommand(nCommand, dwID, hReply, pRecord);
    }

    test::CommSettings settings;
    LogSink sink;
    EchoDevice device;
    FrameRecorder frame;
    CJovDoc doc;
    // Declared last, so it is destroyed first and its threads stop before the other members go.
    CProxy proxy{frame.GetSafeHwnd()};
};

// bNumbered marks refusals made after the sequence number is taken. Closing, offline and an
// unknown element are refused before that and use no number.
struct RefusalCase
{
    const char* name;
    std::function<void()> setup;
    plat::DWORD dwID;
    QString strLog; // empty: refused without a log line
    bool bNumbered; // a sequence number was used up
};

TEST_F(ProxyTest, SendCommandRefusals)
{
    ASSERT_TRUE(Connect(STAT));
    // Roots in the logs: page 7 resolves to STAT_DOWN at 0x4, the custom URL to location 0x1, and
    // WIRED to KAZ at 0xa, which is not established here because SetKazEstablished is not called.
    const RefusalCase cases[] = {
        {"closing", [] { g_bClosing = true; }, STAT, QString(), false},
        {"working offline", [] { g_bWorkOffline = true; }, STAT, QString(), false},
        {"unknown element", [] {}, 99, QString(), false},
        {"root not established", [] {}, STAT_DOWN,
         "CProxy::SendCommand()  trying to send command 40007 for 0x4 to root element at 0x4 when connection not "
         "established",
         true},
        {"page of a root not established", [] {}, 7,
         "CProxy::SendCommand()  trying to send command 40007 for 0x7 to root element at 0x4 when connection not "
         "established",
         true},
        {"root without a thread", [] {}, STAT_NO_THREAD,
         "CProxy::SendCommand()  tried to send command 40007 to dwID = 0x5 when notify window does not exist", true},
        {"custom web page: its top item is a location", [] {}, CUSTOM_URL,
         "CProxy::SendCommand()  trying to send command 40007 for 0x6 to root element at 0x1 when connection not "
         "established",
         true},
        {"wired thermostat of a controller not established", [] {}, WIRED,
         "CProxy::SendCommand()  trying to send command 40007 for 0xb to root element at 0xa when connection not "
         "established",
         true},
    };
    ReplyRecorder replies;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.logs.clear();
        c.setup();
        const int nBefore = proxy.GetSequence();
        std::unique_ptr<SPovYilValue> pRecord = std::make_unique<TrackedText>();
        SPovYilValue* pRaw = pRecord.get();
        EXPECT_EQ(proxy.SendCommand(CMD_RAS, c.dwID, replies.GetSafeHwnd(), pRecord), 0);
        // The pointer is left in place, so the record is freed by the caller's unique_ptr when the
        // iteration ends.
        EXPECT_EQ(pRecord.get(), pRaw) << "a refused record stays with the caller";
        EXPECT_EQ(proxy.GetSequence(), nBefore + (c.bNumbered ? 1 : 0));
        if (c.strLog.isEmpty())
            EXPECT_TRUE(sink.logs.empty());
        else
            EXPECT_EQ(sink.Count(c.strLog), 1) << (sink.logs.empty() ? std::string() : sink.logs.back().second.toStdString());
        // Flags are reset after each case so the next case and the sends below run with them
        // clear.
        g_bClosing = false;
        g_bWorkOffline = false;
    }
    // The thread runs its commands in order, so once one sent now is back,
    // the device has logged all the thread sent before it.
    ASSERT_GT(Send(CMD_RMTN, STAT, replies.GetSafeHwnd()), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return !replies.replies.empty() && int(replies.replies.back().nMsg) == CMD_RMTN; }));
    EXPECT_EQ(replies.replies.size(), 1u);
    // Only the one accepted command reached the device ("T40050A0" is CMD_RMTN), so no refused
    // case sent anything.
    EXPECT_EQ(device.Lines(), std::vector<std::string>{"T40050A0"});
    replies.replies.clear();
    EXPECT_EQ(TrackedText::s_nLive, 0);
}

TEST_F(ProxyTest, RepliesComeBackInOrderUnderTheCommandId)
{
    ASSERT_TRUE(Connect(STAT));
    ReplyRecorder replies;
    // A fresh proxy numbers commands from 1, and the command for page 3 goes through STAT's
    // thread, as the "on behalf of dwID 0x3" log shows.
    EXPECT_EQ(Send(CMD_RAS, STAT, replies.GetSafeHwnd()), 1);
    EXPECT_EQ(Send(CMD_RMTN, PAGE, replies.GetSafeHwnd()), 2);
    EXPECT_EQ(Send(CMD_RAS, STAT, replies.GetSafeHwnd()), 3);
    ASSERT_TRUE(test::PumpUntil([&] { return replies.replies.size() == 3; }));
    const int expected[3][2] = {{CMD_RAS, 1}, {CMD_RMTN, 2}, {CMD_RAS, 3}};
    for (int i = 0; i < 3; ++i) {
        const auto& r = replies.replies[size_t(i)];
        ASSERT_NE(r.pRequest, nullptr);
        EXPECT_EQ(int(r.nMsg), expected[i][0]);
        EXPECT_EQ(r.pRequest->nCommand, expected[i][0]);
        EXPECT_EQ(r.pRequest->nSequence, expected[i][1]);
        EXPECT_EQ(r.pRequest->nResult, 1);
        EXPECT_EQ(r.pRequest->hReturnWnd, replies.GetSafeHwnd());
        auto* pText = dynamic_cast<SPovYilText*>(r.pRequest->pData.get());
        ASSERT_NE(pText, nullptr);
        // The value is the device answer minus the echo and the space, e.g. "=40007A0".
        EXPECT_EQ(pText->strText, QStringLiteral("=%1A0").arg(expected[i][0]));
    }
    EXPECT_EQ(replies.replies[1].pRequest->dwID, PAGE);
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{"T40007A0", "T40050A0", "T40007A0"}));
    EXPECT_EQ(sink.Count(QStringLiteral("CProxy::SendCommand()  send command to dwID 0x2 on behalf of dwID 0x2")), 2);
    EXPECT_EQ(sink.Count(QStringLiteral("CProxy::SendCommand()  send command to dwID 0x2 on behalf of dwID 0x3")), 1);
    replies.replies.clear();
    EXPECT_EQ(TrackedText::s_nLive, 0);
}

// A command's traces go over with its reply, but a device that keeps the
// thread waiting has the sent line shown in the meantime.
TEST_F(ProxyTest, AWaitedReplyDoesNotHoldBackTheSentLine)
{
    // The device answers when the test lets it, however long that takes.
    g_nResponseDelay = test::kHangCeilingMs;
    // The controller waits up to the hang ceiling, and the silent device answers only when the
    // test sends the line itself.
    device.silent = true;
    ASSERT_TRUE(Connect(STAT));
    ReplyRecorder replies;
    frame.Clear();
    ASSERT_NE(Send(CMD_RAS, STAT, replies.GetSafeHwnd()), 0);
    // The TX trace is shown while the reply is still awaited, and no RX trace exists yet.
    ASSERT_TRUE(test::PumpUntil([&] { return !frame.TraceTexts(TRACE_TX).isEmpty(); }));
    EXPECT_TRUE(replies.replies.empty());
    EXPECT_TRUE(frame.TraceTexts(TRACE_RX).isEmpty());
    // The hand-sent answer ends the wait; then the reply and the RX trace arrive, and the TX trace
    // is shown once only.
    device.SendLine("T40007A0 =late");
    ASSERT_TRUE(test::PumpUntil([&] { return replies.replies.size() == 1; }));
    EXPECT_EQ(frame.TraceTexts(TRACE_TX), QStringList{u"T40007A0"_qs});
    EXPECT_EQ(frame.TraceTexts(TRACE_RX), QStringList{u"T40007A0 =late"_qs});
    replies.replies.clear();
}

TEST_F(ProxyTest, SerialElementsCarryTheirLineAddressAndReachTheirRoot)
{
    ASSERT_TRUE(Connect(KAZ));
    // Commands reach a controller whose line is up before its first answer
    // has shown it online; those answers are how it comes online.
    SetKazEstablished(false);
    ASSERT_FALSE(doc.GetControllerKazData(KAZ)->IsEstablished());
    std::vector<plat::DWORD> asked;
    // The resolver is asked once for each send, with the target's id, and its answer picks the
    // thread.
    proxy.SetRootResolver([&](uint32_t dwID) {
        asked.push_back(dwID);
        return KAZ;
    });
    ReplyRecorder replies;
    EXPECT_GT(Send(CMD_WAS, WIRED, replies.GetSafeHwnd()), 0);
    EXPECT_GT(Send(CMD_WDM, RELAY, replies.GetSafeHwnd()), 0);
    EXPECT_GT(Send(CMD_REV, KAZ, replies.GetSafeHwnd()), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return replies.replies.size() == 3; }));
    // WIRED goes out with KAZ's address 5, RELAY with its own 7, and KAZ with 5.
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{"T40008A5", "T40005A7", "T40009A5"}));
    EXPECT_EQ(asked, (std::vector<plat::DWORD>{WIRED, RELAY, KAZ}));
    for (const auto& r : replies.replies)
        EXPECT_EQ(r.pRequest->nResult, 1);

    // Without a resolver the document's parent chain stands in for the tree.
    proxy.SetRootResolver(nullptr);
    // Without a resolver, WIRED's parent KAZ is found through the document and the command still
    // goes out.
    EXPECT_GT(Send(CMD_WAS, WIRED, replies.GetSafeHwnd()), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return replies.replies.size() == 4; }));
}

TEST_F(ProxyTest, AReplyWindowGoneMeanwhileGetsNoPostAndLeaksNothing)
{
    ASSERT_TRUE(Connect(STAT));
    // A late scripted answer, so the reply window can be destroyed while the command waits.
    device.SetReply("T40007A0", sim::Reply::Line("T40007A0 =late", 200));
    plat::HWND hGone = 0;
    {
        ReplyRecorder shortLived;
        hGone = shortLived.GetSafeHwnd();
        EXPECT_GT(Send(CMD_RAS, STAT, hGone), 0);
        ASSERT_TRUE(device.WaitForLines(1));
    }
    EXPECT_FALSE(plat::IsWindow(hGone));
    ASSERT_TRUE(test::PumpUntil([&] { return frame.HasLog(QStringLiteral("return window at")); }));
    EXPECT_EQ(frame.CountLogs(plat::Format(u"CClNotify::OnClwMessage()  return window at 0x%08x does not exist", hGone)), 1);
    EXPECT_TRUE(test::PumpUntil([&] { return TrackedText::s_nLive == 0; })) << "freed on the controller thread";
}

TEST_F(ProxyTest, AStopDuringASilentWaitEndsTheThreadAtOnce)
{
    // A wait long enough that ending quickly shows the stop cut it short.
    g_nResponseDelay = test::kUncutWaitMs;
    device.silent = true;
    ASSERT_TRUE(Connect(STAT));
    ReplyRecorder replies;
    EXPECT_EQ(Send(CMD_RAS, STAT, replies.GetSafeHwnd()), 1);
    EXPECT_EQ(Send(CMD_RMTN, STAT, replies.GetSafeHwnd()), 2);
    EXPECT_EQ(Send(CMD_WMTN, PAGE, replies.GetSafeHwnd()), 3);
    ASSERT_TRUE(device.WaitForLines(1));
    // The proxy gives up on a thread long before the reply time-out, so how
    // long the free took says little: what it says of the thread does.
    EXPECT_TRUE(proxy.FreeController(STAT));
    ASSERT_EQ(sink.Count(kLeftRunning), 0) << "the thread did not see the stop and was given up on";
    EXPECT_FALSE(proxy.ControllerExists(STAT));
    // The command that waited and the two queued behind it all come back aborted.
    ASSERT_TRUE(test::PumpUntil([&] { return replies.replies.size() == 3; }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(replies.replies[size_t(i)].pRequest->nSequence, i + 1);
        EXPECT_EQ(replies.replies[size_t(i)].pRequest->nResult, CMD_RESULT_ABORTED);
    }
    // The thread ended and closed its connection: once the device saw the
    // close, it has logged every line sent before it.
    ASSERT_TRUE(device.WaitForOpenConnections(0));
    EXPECT_EQ(device.LineCount(), 1u) << "queued commands are not sent";
    // The last status posted is IDS_CONN_UNKNOWN, and the short pump after it shows that nothing
    // follows.
    ASSERT_TRUE(test::PumpUntil([&] { return !frame.statuses.empty() && frame.statuses.back().second == IDS_CONN_UNKNOWN; }));
    test::PumpFor(20); // nothing follows it
    EXPECT_EQ(frame.statuses.back(), (std::pair<plat::DWORD, int>{STAT, IDS_CONN_UNKNOWN}));
    replies.replies.clear();
    EXPECT_EQ(TrackedText::s_nLive, 0);
}

TEST_F(ProxyTest, WhileClosingQueuedRequestsAreFreedAndNoStatusIsPosted)
{
    g_nResponseDelay = test::kUncutWaitMs;
    device.silent = true;
    ASSERT_TRUE(Connect(STAT));
    ReplyRecorder replies;
    EXPECT_GT(Send(CMD_RAS, STAT, replies.GetSafeHwnd()), 0);
    EXPECT_GT(Send(CMD_RMTN, STAT, replies.GetSafeHwnd()), 0);
    ASSERT_TRUE(device.WaitForLines(1));
    // The sent line's trace is the last the thread posts before it waits.
    ASSERT_TRUE(test::PumpUntil([&] { return !frame.TraceTexts(TRACE_TX).isEmpty(); }));
    frame.Clear();
    // With g_bClosing set, freeing ends the command in progress with a reply and drops the queued
    // one without a reply. No UNKNOWN status and no frame log is posted, and s_nLive returning to
    // 0 shows the dropped record was freed.
    g_bClosing = true;
    proxy.FreeAllControllers();
    ASSERT_EQ(sink.Count(kLeftRunning), 0) << "the thread did not see the closing or the stop and was given up on";
    ASSERT_TRUE(test::PumpUntil([&] { return !replies.replies.empty(); }));
    test::PumpFor(50);
    // The command in progress ends (closing or stopped, whichever its wait saw
    // first); the queued one is dropped.
    ASSERT_EQ(replies.replies.size(), 1u);
    const int nResult = replies.replies[0].pRequest->nResult;
    EXPECT_TRUE(nResult == CMD_RESULT_CLOSING || nResult == CMD_RESULT_ABORTED) << nResult;
    for (const auto& s : frame.statuses)
        EXPECT_NE(s.second, IDS_CONN_UNKNOWN) << "the proxy posts no status while closing";
    EXPECT_TRUE(frame.logs.empty()) << "controllers do not log while closing";
    replies.replies.clear();
    EXPECT_EQ(TrackedText::s_nLive, 0);
}

TEST_F(ProxyTest, DisconnectThenReconnectUsesTheSameTarget)
{
    ASSERT_TRUE(Connect(STAT));
    // Forces the interface closed, logs it and posts IDS_CONN_DISCONNECTED; the reconnect dials
    // the same host and port, so the device counts two connections and the connect log appears
    // twice.
    proxy.DisconnectController(STAT);
    ASSERT_TRUE(test::PumpUntil([&] { return frame.HasLog(QStringLiteral("forced interface to close")); }));
    EXPECT_EQ(frame.CountLogs(QStringLiteral("CController::OnControllerDisconnect()  forced interface to close")), 1);
    EXPECT_EQ(frame.statuses.back().second, IDS_CONN_DISCONNECTED);
    EXPECT_TRUE(device.WaitForOpenConnections(0));
    proxy.ReconnectController(STAT);
    ASSERT_TRUE(test::PumpUntil([&] { return frame.connected.size() == 2; }));
    // The connect ends before the device has accepted it.
    ASSERT_TRUE(device.WaitForConnections(2));
    EXPECT_EQ(device.ConnectionCount(), 2);
    EXPECT_EQ(frame.CountLogs(QStringLiteral("trying to connect to 127.0.0.1 : %1").arg(device.Port())), 2);
    // Reconnect and disconnect of an id without a thread post nowhere.
    proxy.ReconnectController(99);
    proxy.DisconnectController(99);
}

TEST_F(ProxyTest, InjectedLinesGoOutAsTheyAre)
{
    ASSERT_TRUE(Connect(STAT));
    device.SetReply("RAS1", sim::Reply::Line("RAS1 72,70"));
    // Injected lines skip the command table; the answer comes back traced as TRACE_RXU.
    EXPECT_TRUE(proxy.InjectCommand(STAT, std::make_unique<QString>(QStringLiteral("RAS1"))));
    ASSERT_TRUE(device.WaitForLines(1));
    EXPECT_EQ(device.Lines().front(), "RAS1");
    ASSERT_TRUE(test::PumpUntil([&] { return frame.TraceTexts(TRACE_RXU).contains(QStringLiteral("RAS1 72,70")); }));
    EXPECT_TRUE(frame.TraceTexts(TRACE_TX).contains(QStringLiteral("RAS1")));
    // A line break cannot smuggle a second line in.
    EXPECT_TRUE(proxy.InjectCommand(STAT, std::make_unique<QString>(QStringLiteral("RAS1\rWMRN1DREBOOT"))));
    ASSERT_TRUE(test::PumpUntil([&] { return frame.HasLog(QStringLiteral("refused to send")); }));
    // A line injected after it reaches the device after anything it sent.
    EXPECT_TRUE(proxy.InjectCommand(STAT, std::make_unique<QString>(QStringLiteral("MARK"))));
    ASSERT_TRUE(device.WaitForLines(2));
    EXPECT_EQ(device.Lines(), (std::vector<std::string>{"RAS1", "MARK"}));
    // An unknown id is still accepted; only closing makes InjectCommand return false.
    EXPECT_TRUE(proxy.InjectCommand(99, std::make_unique<QString>(QStringLiteral("X"))));
    g_bClosing = true;
    EXPECT_FALSE(proxy.InjectCommand(STAT, std::make_unique<QString>(QStringLiteral("RAS1"))));
    g_bClosing = false;
}

TEST_F(ProxyTest, ConsolesBufferTheLastThousandLinesAndCascade)
{
    ASSERT_TRUE(Connect(STAT));
    std::vector<FakeConsole*> consoles;
    // Without a factory no console is made and ShowConsole returns false.
    EXPECT_FALSE(proxy.ShowConsole(STAT, 5)) << "no console window without a factory";
    proxy.SetConsoleFactory([&](plat::HWND) { return std::make_unique<FakeConsole>(&consoles); });
    test::PumpFor(50); // the connection's own trace lines
    for (int i = 1; i <= 1001; ++i)
        proxy.AddTrace(STAT, TRACE_TX, QStringLiteral(" line %1\r\n").arg(i), QString());
    proxy.AddTrace(STAT, TRACE_TX, QStringLiteral(" \r\n "), QString());
    proxy.AddTrace(STAT, 0, QStringLiteral("kind 0"), QString());
    proxy.AddTrace(STAT, 8, QStringLiteral("kind 8"), QString());
    proxy.AddTrace(99, TRACE_TX, QStringLiteral("no such connection"), QString());
    // The first ShowConsole creates the console, hands it the buffered events, sets its element,
    // title, log file and one cascade step, and returns the prior visibility, false.
    EXPECT_FALSE(proxy.ShowConsole(STAT, 5)) << "it was not visible before";
    ASSERT_EQ(consoles.size(), 1u);
    FakeConsole& c = *consoles[0];
    ASSERT_EQ(c.events.size(), 1000u);
    EXPECT_EQ(c.events.front()->GetText(), QStringLiteral("line 2"));
    EXPECT_EQ(c.events.back()->GetText(), QStringLiteral("line 1001"));
    EXPECT_EQ(c.events.back()->GetPrefix(), QStringLiteral(" > "));
    EXPECT_EQ(c.dwElement, STAT);
    EXPECT_EQ(c.title, QStringLiteral("Console log for Lobby 2  (127.0.0.1 : %1)").arg(device.Port()));
    EXPECT_EQ(c.logFile, QStringLiteral("Lobby 2.log"));
    EXPECT_EQ(c.dx, 23);
    EXPECT_EQ(c.dy, 23);
    EXPECT_TRUE(proxy.ShowConsole(STAT, 5));
    EXPECT_EQ(consoles.size(), 1u) << "made once";
    // Once the console exists, traces go to it directly, so the count rises to 1001.
    proxy.AddTrace(STAT, TRACE_RX, QStringLiteral("direct"), QString());
    EXPECT_EQ(c.events.size(), 1001u);
    // A rename reaches the log file name only through UpdateConsoleTitles.
    doc.GetElement(STAT)->strName = QStringLiteral("Hall");
    proxy.UpdateConsoleTitles();
    EXPECT_EQ(c.logFile, QStringLiteral("Hall.log"));

    // Built again, the connection gets a console of its own, which follows renames too.
    proxy.FreeController(STAT);
    ASSERT_TRUE(Connect(STAT));
    EXPECT_FALSE(proxy.ShowConsole(STAT, 5));
    ASSERT_EQ(consoles.size(), 2u);
    doc.GetElement(STAT)->strName = QStringLiteral("Foyer");
    proxy.UpdateConsoleTitles();
    EXPECT_EQ(consoles[1]->title, QStringLiteral("Console log for Foyer  (127.0.0.1 : %1)").arg(device.Port()));
}

TEST_F(ProxyTest, ConsoleWindowsCascadeAndStartOverAfterFifteen)
{
    std::vector<FakeConsole*> consoles;
    proxy.SetConsoleFactory([&](plat::HWND) { return std::make_unique<FakeConsole>(&consoles); });
    // Entries without a live connection are enough for consoles.
    std::vector<plat::DWORD> ids;
    // Sixteen dummy connections, each showing a console. Console i is offset by 23 × ((i + 1) mod
    // 15): the first by 23, the fifteenth by 0, and the sixteenth by 23 again.
    for (plat::DWORD id = 100; id < 116; ++id) {
        auto pStat = std::make_unique<Elements::SPovYilData>(id);
        pStat->dwParentID = LOCATION;
        doc.AddElement(std::move(pStat));
        ASSERT_TRUE(proxy.BuildNewController(id, 1, CONN_KIND_DUMMY, QStringLiteral("x"), 1));
        proxy.ShowConsole(id, 5);
    }
    ASSERT_EQ(consoles.size(), 16u);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(consoles[i]->dx, 23 * int((i + 1) % 15)) << i;
    EXPECT_EQ(proxy.GetConsoleCount(), 16);
}

TEST_F(ProxyTest, BuildNewControllerRefusals)
{
    // Refusals in turn: id 0; the location, whose type 128 has no controller; a second build for
    // the same id; and a factory that returns no controller.
    EXPECT_FALSE(proxy.BuildNewController(0, 1, CONN_KIND_RAW_TCP, QString(), 0));
    EXPECT_EQ(sink.Count(QStringLiteral("CProxy::BuildNewController()  cannot create new controller at dwID = 0")), 1);
    EXPECT_FALSE(proxy.BuildNewController(LOCATION, 1, CONN_KIND_RAW_TCP, QString(), 0));
    EXPECT_EQ(sink.Count(QStringLiteral("CProxy::BuildNewController()  unrecognized controller type 128")), 1);
    ASSERT_TRUE(proxy.BuildNewController(STAT_DOWN, 1, CONN_KIND_DUMMY, QString(), 0));
    EXPECT_FALSE(proxy.BuildNewController(STAT_DOWN, 1, CONN_KIND_DUMMY, QString(), 0));
    EXPECT_EQ(sink.Count(QStringLiteral("CProxy::BuildNewController()  element already exists at dwID = 0x4")), 1);
    proxy.SetControllerFactory([](uint32_t) { return std::unique_ptr<CController>(); });
    EXPECT_FALSE(proxy.BuildNewController(STAT, 1, CONN_KIND_RAW_TCP, QString(), 0));
    EXPECT_EQ(sink.Count(QStringLiteral("CProxy::BuildNewController()  unable to start controller thread for dwID = 0x2")),
              1);
    // The default classes: a relay module's thread exists, the others come with their protocols.
    EXPECT_NE(dynamic_cast<CControllerRelay*>(CreateControllerForType(ET_CONTROLLER_RELAY).get()), nullptr);
    EXPECT_EQ(CreateControllerForType(ET_LOCATION), nullptr);

    // The sixth attempt to post the setup is never made.
    sink.logs.clear();
    // Setup for an id with no thread is tried five times, logged each time, and then given up.
    EXPECT_FALSE(proxy.ControllerSetup(99, 1, CONN_KIND_DUMMY, QString(), 0));
    EXPECT_EQ(sink.Count(QStringLiteral("CProxy::ControllerSetup()  Target Controller thread not ready!")), 5);
    EXPECT_EQ(proxy.GetNotifyWnd(99), 0u);
    // This log prints id 99 as 63 (hex without 0x), where the others print 0x63.
    EXPECT_EQ(sink.Count(QStringLiteral("CProxy::GetNotifyWnd()  unable to get notify window handle for dwID = 63; pData = 0x00000000")),
              1);
    EXPECT_EQ(proxy.GetProxyData(99), nullptr);
    EXPECT_EQ(sink.Count(QStringLiteral("CProxy::GetProxyData()  element does not exist at dwID = 0x63")), 1);
    EXPECT_FALSE(proxy.FreeController(99));
    EXPECT_EQ(sink.Count(QStringLiteral("CProxy::FreeController()  element does not exist at dwID = 0x63")), 1);
    EXPECT_FALSE(proxy.KillController(nullptr));
    EXPECT_EQ(sink.Count(QStringLiteral("CProxy::KillController()  Controller object does not exist")), 1);
}

TEST_F(ProxyTest, KindsWithoutATransportNeverBecomeUsable)
{
    // Kind NONE and the unknown kind 999 both build and both post IDS_CONN_DISCONNECTED. Only STAT
    // gets a notify window, so a command to STAT_NO_THREAD is refused with 0.
    ASSERT_TRUE(proxy.BuildNewController(STAT, 1, CONN_KIND_NONE, QString(), 0));
    ASSERT_TRUE(proxy.BuildNewController(STAT_NO_THREAD, 1, 999, QString(), 0));
    ASSERT_TRUE(test::PumpUntil([&] { return frame.statuses.size() == 2; }));
    for (const auto& s : frame.statuses)
        EXPECT_EQ(s.second, IDS_CONN_DISCONNECTED);
    EXPECT_TRUE(plat::IsWindow(proxy.GetNotifyWnd(STAT)));
    EXPECT_EQ(proxy.GetNotifyWnd(STAT_NO_THREAD), 0u);
    // A command that reaches a thread without a transport is answered "not connected".
    ReplyRecorder replies;
    EXPECT_GT(Send(CMD_RAS, STAT, replies.GetSafeHwnd()), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return replies.replies.size() == 1; }));
    EXPECT_EQ(replies.replies[0].pRequest->nResult, CMD_RESULT_NOT_CONNECTED);
    EXPECT_EQ(Send(CMD_RAS, STAT_NO_THREAD, replies.GetSafeHwnd()), 0);
}

TEST_F(ProxyTest, FreeingEveryControllerPostsUnknownUnlessClosingOrGoing)
{
    // Freeing posts IDS_CONN_UNKNOWN for each controller in build order and clears its thread id.
    ASSERT_TRUE(proxy.BuildNewController(STAT, 1, CONN_KIND_DUMMY, QString(), 0));
    ASSERT_TRUE(proxy.BuildNewController(STAT_DOWN, 1, CONN_KIND_DUMMY, QString(), 0));
    test::PumpFor(50);
    frame.Clear();
    EXPECT_NE(proxy.GetThreadID(STAT), 0u);
    EXPECT_NE(proxy.GetAbortEvent(STAT), nullptr);
    proxy.FreeAllControllers();
    EXPECT_FALSE(proxy.ControllerExists(STAT));
    EXPECT_EQ(proxy.GetThreadID(STAT), 0u);
    test::PumpFor(20);
    EXPECT_EQ(frame.statuses, (std::vector<std::pair<plat::DWORD, int>>{{STAT, IDS_CONN_UNKNOWN}, {STAT_DOWN, IDS_CONN_UNKNOWN}}));

    // A proxy that goes with its main window stops its threads without a word to it.
    frame.Clear();
    {
        // Destroying this proxy stops its controller, and no status reaches the shared recorder.
        CProxy leaving(frame.GetSafeHwnd());
        ASSERT_TRUE(leaving.BuildNewController(STAT, 1, CONN_KIND_DUMMY, QString(), 0));
        test::PumpFor(50);
        frame.Clear();
    }
    test::PumpFor(20);
    EXPECT_TRUE(frame.statuses.empty());
}

// Ends only once every controller of the test has been told to stop (or the
// hang ceiling has passed), so stopping them one after another shows: the
// proxy gives up on the first long before that ceiling.
class StopTogetherController : public EchoController
{
public:
    // Counts controllers that have entered ExitInstance.
    static std::atomic<int> s_nTold;
    static constexpr int COUNT = 3;

protected:
    int ExitInstance() override
    {
        ++s_nTold;
        QElapsedTimer t;
        t.start();
        // Each waits until all COUNT have been told, so a proxy that waited for one before telling
        // the rest would hold it to the ceiling and log "left running".
        while (s_nTold < COUNT && t.elapsed() < test::kHangCeilingMs)
            QThread::msleep(1);
        return EchoController::ExitInstance();
    }
};
std::atomic<int> StopTogetherController::s_nTold{0};

TEST_F(ProxyTest, FreeingEveryControllerStopsThemAllBeforeWaitingForAny)
{
    proxy.SetControllerFactory([](uint32_t) { return std::make_unique<StopTogetherController>(); });
    for (plat::DWORD id : {STAT, STAT_DOWN, STAT_NO_THREAD})
        ASSERT_TRUE(proxy.BuildNewController(id, 1, CONN_KIND_DUMMY, QString(), 0));
    test::PumpFor(50);
    proxy.FreeAllControllers();
    // All three were told to stop by the time FreeAllControllers returned.
    EXPECT_EQ(StopTogetherController::s_nTold, StopTogetherController::COUNT);
    EXPECT_EQ(sink.Count(kLeftRunning), 0) << "a thread was waited for before the others were told to stop";
    for (plat::DWORD id : {STAT, STAT_DOWN, STAT_NO_THREAD})
        EXPECT_FALSE(proxy.ControllerExists(id));
}

TEST(ProxyAccess, TheFirstProxyIsTheCurrentOne)
{
    test::CommSettings settings;
    {
        // The first proxy built is the current one; a second does not replace it.
        CProxy first;
        CProxy second;
        EXPECT_EQ(&CProxy::Get(), &first);
    }
    // With no proxy, an idle one refuses everything.
    CProxy& idle = CProxy::Get();
    EXPECT_EQ(idle.SendCommand(CMD_RAS, 1, 0), 0);
    CProxy later;
    EXPECT_EQ(&CProxy::Get(), &later);
}

} // namespace
