// The TCP and telnet transports against a loopback line device; the test
// thread plays the controller thread (its event loop runs while pumping).
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "comm/CClNotify.h"
#include "comm/CRawSocket.h"
#include "comm/CommTestSupport.h"
#include "comm/ControllerMessages.h"
#include "common/FrameRecorder.h"
#include "common/Pump.h"
#include "platform/Message.h"
#include "res/StringIds.h"
#include "sim/LineDevice.h"

namespace {

using test::FrameRecorder;

// A line device that, like a terminal server, takes telnet commands out of
// what it receives before cutting lines; plain TCP never carries them.
class TerminalServer : public sim::LineDevice
{
protected:
    // Keeps every byte that is not 0xFF and drops telnet commands. 0xFF followed by 0xFA drops
    // everything up to and including the next 0xFF 0xF0. 0xFF followed by a byte of 0xFB or above
    // drops three bytes. Any other 0xFF drops two. For example, in 0xFF 0xFD 0x1F 'W' the index
    // goes from 0 to 2, the loop's ++i makes it 3, and 'W' is kept.
    std::string OnBytes(const std::string& bytes) override
    {
        std::string text;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (uint8_t(bytes[i]) != 0xFF) {
                text += bytes[i];
            } else if (i + 1 < bytes.size() && uint8_t(bytes[i + 1]) == 0xFA) {
                // The search for the end of the subnegotiation starts at the command's own 0xFF,
                // so the match found is the first 0xFF 0xF0 at or after it.
                const size_t se = bytes.find("\xff\xf0", i);
                // Landing on the 0xFF of the end marker lets the loop's ++i step past its 0xF0.
                // With no end marker, the rest of the buffer is dropped and the loop ends.
                i = se == std::string::npos ? bytes.size() : se + 1;
            } else if (i + 1 < bytes.size() && uint8_t(bytes[i + 1]) >= 0xFB) {
                // Skips the two bytes after 0xFF, which are the verb and the option byte.
                i += 2;
            } else {
                // A lone 0xFF at the end of the buffer also lands here. It and the byte after it
                // are both skipped, which simply ends the loop.
                i += 1;
            }
        }
        return text;
    }
};

// Each test gets a listening TerminalServer, a FrameRecorder standing in for the main window, and
// a controller bound to that window. The controller is never started, so every posted notification
// reaches the recorder only while the test pumps the event loop.
class TransportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device must be listening before any test asks the transport to connect to its port.
        ASSERT_TRUE(device.Start());
        // The 5 passed here is the identifier the recorder later sees in frame.connected, as the
        // first test checks.
        controller.ApplySetup(5, 1, frame.GetSafeHwnd());
    }
    QString Port() const { return QString::number(device.Port()); }
    // Pumps until the recorder holds at least n connected notifications, and returns false if
    // PumpUntil gives up first.
    bool WaitConnected(size_t n = 1) { return test::PumpUntil([&] { return frame.connected.size() >= n; }); }
    // Yields 0 while no status has arrived, so a wait for a particular status keeps pumping
    // instead of reading an empty list.
    int LastStatus() const { return frame.statuses.empty() ? 0 : frame.statuses.back().second; }

    test::CommSettings settings;
    TerminalServer device;
    FrameRecorder frame;
    CLineController controller; // never started
};

// The timer starts before CreateInterface, so the elapsed time covers the connect and the settling
// wait together.
TEST_F(TransportTest, ConnectsThenSettlesBeforeTheControllerHears)
{
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(controller.CreateInterface(CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), device.Port()), 1);
    ASSERT_TRUE(WaitConnected());
    // The connected notification must come at least 500 ms after the interface was created.
    EXPECT_GE(t.elapsed(), 500) << "the device gets half a second to settle";
    EXPECT_EQ(frame.connected, std::vector<plat::DWORD>{5});
    EXPECT_EQ(frame.StatusCodes(), (std::vector<int>{IDS_CONN_PENDING, IDS_CONN_ESTABLISHED}));
    EXPECT_EQ(frame.CountLogs(QStringLiteral("CRawSocket::ConnectTarget()  trying to connect to 127.0.0.1 : ") + Port()), 1);
    // A nonblocking connect either reports pending or completes at once. Exactly one of the two
    // logs must appear.
    EXPECT_EQ(frame.CountLogs(QStringLiteral("CRawSocket::ConnectTarget()  connection is pending to 127.0.0.1 port ") + Port())
                  + frame.CountLogs(QStringLiteral("connection returned immediately to 127.0.0.1 port ") + Port()),
              1);
    EXPECT_EQ(frame.CountLogs(QStringLiteral("CRawSocket::OnConnect(0) at 127.0.0.1 port ") + Port()), 1);
    EXPECT_EQ(frame.TraceTexts(TRACE_STATUS).front(), QStringLiteral("connecting to 127.0.0.1 on port ") + Port());
    // After the connected notification, the interface reports connected and no longer connecting.
    EXPECT_TRUE(controller.GetInterface()->IsConnected());
    EXPECT_FALSE(controller.GetInterface()->IsConnecting());
    EXPECT_EQ(controller.GetInterface()->GetTargetName(), QStringLiteral("127.0.0.1 : ") + Port());
    EXPECT_TRUE(plat::IsWindow(controller.GetNotifyWnd()));

    // Lines that come while no command waits are traced as unsolicited.
    device.SendLine("HELLO");
    // No command is waiting, so the line is traced as unsolicited text, without its line ending.
    EXPECT_TRUE(test::PumpUntil([&] { return frame.TraceTexts(TRACE_RXU) == QStringList{"HELLO"}; }));
}

TEST_F(TransportTest, ARefusedConnectIsReported)
{
    device.StopListening();
    // The refusal may be reported later through OnConnect, giving 1 here, or at once, giving
    // another result. Each branch below checks what that path reports.
    const int nResult = controller.CreateInterface(CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), device.Port());
    // The result of this wait is not asserted, because the assertions that follow depend on which
    // branch was taken.
    test::PumpUntil([&] { return LastStatus() == IDS_CONN_DISCONNECTED; });
    test::PumpFor(50);
    if (nResult == 1) {
        EXPECT_EQ(frame.StatusCodes(), (std::vector<int>{IDS_CONN_PENDING, IDS_CONN_DISCONNECTED}));
        EXPECT_EQ(frame.TraceTexts(TRACE_ERROR), QStringList{"failed to connect (111)"});
        EXPECT_EQ(frame.CountLogs(QStringLiteral("CRawSocket::OnConnect()  Connection failed to 127.0.0.1 port ") + Port()
                                  + QStringLiteral("  (111)")),
                  1);
    } else {
        EXPECT_EQ(frame.TraceTexts(TRACE_WARNING), QStringList{"connection failed (111)"});
    }
    // Pumping 600 ms outlasts the 500 ms settling wait, so a stray connected notification would
    // have arrived by now.
    test::PumpFor(600);
    EXPECT_TRUE(frame.connected.empty());
    EXPECT_FALSE(controller.GetInterface()->IsConnected());
}

TEST_F(TransportTest, APeerCloseDisconnectsAndAReconnectMakesANewSocket)
{
    ASSERT_EQ(controller.CreateInterface(CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), device.Port()), 1);
    ASSERT_TRUE(WaitConnected());
    // Clearing the recorder here leaves only what the peer's close produces.
    frame.Clear();
    device.CloseConnections();
    ASSERT_TRUE(test::PumpUntil([&] { return LastStatus() == IDS_CONN_DISCONNECTED; }));
    EXPECT_EQ(frame.CountLogs(QStringLiteral("CRawSocket::OnClose(0)  connection has been closed")), 1);
    EXPECT_EQ(frame.TraceTexts(TRACE_STATUS), QStringList{"connection closed"});
    EXPECT_FALSE(controller.GetInterface()->IsConnected());
    QString strReply;
    // Once the line has dropped, a command is refused with CMD_RESULT_NOT_CONNECTED instead of
    // being sent.
    EXPECT_EQ(controller.CommandResponse(QStringLiteral("RAS1"), strReply), CMD_RESULT_NOT_CONNECTED);

    frame.Clear();
    // Reconnect uses the address and port kept from CreateInterface. The log checked next shows
    // that the closed socket is replaced by a new one.
    EXPECT_EQ(controller.GetInterface()->Reconnect(), 1);
    ASSERT_TRUE(WaitConnected());
    EXPECT_EQ(frame.CountLogs(QStringLiteral("CRawSocket::ConnectTarget()  socket handle is invalid, reinitializing")), 1);
    EXPECT_EQ(frame.StatusCodes(), (std::vector<int>{IDS_CONN_PENDING, IDS_CONN_ESTABLISHED}));
    // The device counts a second accepted connection, which proves a new socket was used.
    EXPECT_TRUE(device.WaitForConnections(2));
    device.SetReply("RAS1", sim::Reply::Line("RAS1 OK"));
    // The reply is set only after reconnecting, and the command is answered with a result of 1.
    EXPECT_EQ(controller.CommandResponse(QStringLiteral("RAS1"), strReply), 1);
}

TEST_F(TransportTest, ClosingOnPurposeIsTracedAndSeenByThePeer)
{
    ASSERT_EQ(controller.CreateInterface(CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), device.Port()), 1);
    ASSERT_TRUE(WaitConnected());
    ASSERT_TRUE(device.WaitForOpenConnections(1));
    frame.Clear();
    // CloseTarget returns 1, and the peer sees the close before the test goes on.
    EXPECT_EQ(controller.GetInterface()->CloseTarget(), 1);
    EXPECT_TRUE(device.WaitForOpenConnections(0));
    // Pumps briefly so the trace and status that CloseTarget posted reach the recorder.
    test::PumpFor(20);
    EXPECT_EQ(frame.TraceTexts(TRACE_STATUS), QStringList{"connection closed intentionally"});
    // An intentional close posts only the disconnected status, with no pending status before it.
    EXPECT_EQ(frame.StatusCodes(), std::vector<int>{IDS_CONN_DISCONNECTED});
}

// Lengthens the settling wait to kUncutWaitMs while settle lives, then stops the abort event right
// after the connect, so the wait is cut short. The established status is still posted, but
// OnConnected must never follow.
TEST_F(TransportTest, AStopDuringTheSettlingWaitSkipsOnConnected)
{
    // A settling wait that no busy machine could pass for a cut one.
    const test::ScopedSeam settle(CLineInterface::s_nSettleMs, test::kUncutWaitMs);
    ASSERT_EQ(controller.CreateInterface(CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), device.Port()), 1);
    controller.GetAbortEvent().Stop();
    QElapsedTimer t;
    t.start();
    // The status is posted before the wait and delivered once this thread is back from it.
    ASSERT_TRUE(test::PumpUntil([&] { return LastStatus() == IDS_CONN_ESTABLISHED; }, 2 * test::kUncutWaitMs))
        << ::testing::PrintToString(frame.StatusCodes()) << frame.logs.size();
    // Elapsed time below kCutBoundMs shows that the stop cut the settling wait short.
    EXPECT_LT(t.elapsed(), test::kCutBoundMs) << "the settling wait was cut short";
    // Pumping 700 ms gives a late OnConnected time to show up. The connected list must still be
    // empty.
    test::PumpFor(700);
    EXPECT_TRUE(frame.connected.empty());
}

TEST_F(TransportTest, TelnetAnswersTheNegotiationAndPassesTheText)
{
    ASSERT_EQ(controller.CreateInterface(CONN_KIND_TELNET, QStringLiteral("127.0.0.1"), device.Port()), 1);
    ASSERT_TRUE(WaitConnected());
    ASSERT_TRUE(device.WaitForOpenConnections(1));
    // Clearing the journal leaves only the bytes the transport sends in answer to the negotiation.
    device.ClearJournal();
    // The device sends a DO for one option and a WILL for another, followed by a line of text.
    const std::string iac = "\xff";
    device.SendRaw(iac + "\xfd\x1f" + iac + "\xfb\x01" + "Welcome\r\n");
    // The expected answer is a WILL for the first option, then a subnegotiation for it carrying
    // four bytes and closed by IAC 0xF0, then a DONT for the second option.
    const std::string expected = iac + "\xfb\x1f" + iac + "\xfa\x1f" + std::string("\x00\x50\x00\x3c", 4) + iac + "\xf0"
                               + iac + "\xfe\x01";
    // The test waits until enough bytes have arrived and then compares them exactly, so both a
    // short answer and an extra byte fail.
    ASSERT_TRUE(test::PumpUntil([&] { return device.ReceivedBytes().size() >= expected.size(); }));
    EXPECT_EQ(device.ReceivedBytes(), expected);
    // The negotiation bytes are stripped before the text is cut into a line, and the line is
    // traced as unsolicited.
    EXPECT_TRUE(test::PumpUntil([&] { return frame.TraceTexts(TRACE_RXU) == QStringList{"Welcome"}; }));

    // Commands go over it as over raw TCP.
    device.SetReply(">1RSC", sim::Reply::Raw(iac + "\xfb\x03" + "<1RSC:12:30:00\r\n"));
    // The reply set for this command starts with a WILL before the text. The strReply checked
    // below holds only the text.
    QString strReply;
    EXPECT_EQ(controller.CommandResponse(QStringLiteral(">1RSC"), strReply), 1);
    EXPECT_EQ(strReply, QStringLiteral("<1RSC:12:30:00"));
    // The device journals a single command line, so the command was not resent.
    EXPECT_EQ(device.Lines(), std::vector<std::string>{">1RSC"}) << "answered at the first attempt";
    // Everything sent so far ends with the command, terminated by a bare CR, and then a DO for the
    // option the reply offered.
    const std::string sent = expected + ">1RSC\r" + iac + "\xfd\x03";
    ASSERT_TRUE(device.WaitForBytes(sent.size()));
    EXPECT_EQ(device.ReceivedBytes(), sent) << "IAC WILL SGA agreed to";
}

TEST_F(TransportTest, TheDummyTransportNeverConnects)
{
    EXPECT_EQ(controller.CreateInterface(CONN_KIND_DUMMY, QStringLiteral("x"), 3), 1);
    auto* pLine = controller.GetInterface();
    ASSERT_NE(pLine, nullptr);
    EXPECT_FALSE(pLine->IsConnected());
    // The dummy target name ignores the "x" and 3 that were passed in.
    EXPECT_EQ(pLine->GetTargetName(), QStringLiteral("dummy   : 0"));
    const uint8_t bytes[3] = {1, 2, 3};
    // The dummy reports all 3 bytes as written even though it is not connected.
    EXPECT_EQ(pLine->WriteBytes(bytes, 3), 3);
    QString strReply;
    EXPECT_EQ(controller.CommandResponse(QStringLiteral("RAS1"), strReply), CMD_RESULT_NOT_CONNECTED);
    EXPECT_EQ(pLine->CloseTarget(), 1);
}

// Needs no fixture. Each block builds and destroys its own controller.
TEST(ControllerInterface, KindsWithoutATransport)
{
    test::CommSettings settings;
    FrameRecorder frame;
    {
        CLineController none;
        none.ApplySetup(1, 1, frame.GetSafeHwnd());
        // CONN_KIND_NONE returns 0 and creates no interface, yet still makes the notify window.
        EXPECT_EQ(none.CreateInterface(CONN_KIND_NONE, QString(), 0), 0);
        EXPECT_TRUE(plat::IsWindow(none.GetNotifyWnd())) << "kind 256 makes the window, not the transport";
        EXPECT_EQ(none.GetInterface(), nullptr);
    }
    {
        CLineController unknown;
        unknown.ApplySetup(2, 1, frame.GetSafeHwnd());
        // An unknown kind returns 0 and makes no window, so GetNotifyWnd stays 0.
        EXPECT_EQ(unknown.CreateInterface(999, QString(), 0), 0);
        EXPECT_EQ(unknown.GetNotifyWnd(), 0u);
    }
    {
        CLineController twice;
        // SetInterface accepts the first interface and refuses the second while one is held.
        EXPECT_TRUE(twice.SetInterface(std::make_unique<test::FakeLine>(&twice)));
        EXPECT_FALSE(twice.SetInterface(std::make_unique<test::FakeLine>(&twice))) << "set once";
        // DeleteInterface drops the held interface, leaving GetInterface null.
        twice.DeleteInterface();
        EXPECT_EQ(twice.GetInterface(), nullptr);
    }
}

} // namespace

namespace {

TEST_F(TransportTest, AFailedConnectCanBeTriedAgainOnTheSameSocket)
{
    // The device is off when the program starts, and answers later.
    sim::LineDevice later;
    // A second device listens on a port of its own, which stands for the target coming up later.
    ASSERT_TRUE(later.Start());
    device.StopListening();
    // The result is not checked, because a refusal may be reported either at once or later, as the
    // refused-connect test shows.
    controller.CreateInterface(CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), device.Port());
    ASSERT_TRUE(test::PumpUntil([&] { return LastStatus() == IDS_CONN_DISCONNECTED; }));
    frame.Clear();
    // ConnectTarget is called on the same interface with the new port and returns 1. The statuses
    // show a fresh pending and established pair.
    EXPECT_EQ(controller.GetInterface()->ConnectTarget(QStringLiteral("127.0.0.1"), later.Port()), 1);
    ASSERT_TRUE(WaitConnected());
    EXPECT_EQ(frame.StatusCodes(), (std::vector<int>{IDS_CONN_PENDING, IDS_CONN_ESTABLISHED}));
    EXPECT_TRUE(later.WaitForConnections(1));
}

} // namespace
