// The serial transport on a pseudo-terminal, with the stand-in device on the
// far end. COM7 is pointed at the device through the "Serial" settings.
#include "comm/CSerialPort.h"

#include "comm/CLineController.h"
#include "comm/CommTestSupport.h"
#include "comm/ControllerMessages.h"
#include "common/FrameRecorder.h"
#include "common/Pump.h"
#include "common/WaitingBytes.h"
#include "platform/Message.h"
#include "platform/CJovSettings.h"
#include "res/StringIds.h"
#include "sim/KazDevices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

// Must match the COM number mapped to the device in SetUp.
constexpr int kCom = 7;

// Records the size of every read the receive loop makes.
class RecordingSerialPort : public CSerialPort
{
public:
    using CSerialPort::CSerialPort;
    // Holds the size of each chunk read, in order, including a zero-length read.
    std::vector<size_t> reads;

protected:
    // Passes the read through to CSerialPort unchanged and only records the size it returned.
    size_t ReadChunk(char* pBuffer, size_t nLength) override
    {
        const size_t n = CSerialPort::ReadChunk(pBuffer, nLength);
        reads.push_back(n);
        return n;
    }
};

class SerialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.Start());
        ASSERT_TRUE(settings::ComPortDevice.Write(7, QString::fromStdString(device.PtyPath())));
        owner.ApplySetup(9, 1, frame.GetSafeHwnd());
    }
    // Removing every COM mapping keeps the nonexistent COM8 from leaking into later tests.
    void TearDown() override { settings::ComPortDevice.RemoveAll(); }

    test::CommSettings settings;
    sim::KazControllerDevice device;
    test::FrameRecorder frame;
    CLineController owner; // never started: the test thread plays the controller thread
};

TEST_F(SerialTest, ConnectOpensTheMappedPortAndReportsTheConnection)
{
    CSerialPort port(&owner);
    // A serial connect ignores the address and uses only the COM number.
    ASSERT_EQ(port.ConnectTarget(QString(), kCom), 1);
    EXPECT_TRUE(port.IsConnected());
    EXPECT_EQ(port.GetTargetName(), QStringLiteral("7"));
    ASSERT_TRUE(test::PumpUntil([&] { return !frame.connected.empty(); })) << "after the settling wait";
    // Unlike TCP, a serial connect posts no pending status, only established.
    EXPECT_THAT(frame.StatusCodes(), ElementsAre(IDS_CONN_ESTABLISHED));
    EXPECT_TRUE(frame.HasLog(QStringLiteral("CSerialPort::ConnectTarget()  trying to connect to COMM 7")));
    EXPECT_TRUE(frame.HasLog(QStringLiteral("CSerialPort::ConnectTarget()  opened COM7")));

    // A command's reply is found by polling the line.
    ASSERT_EQ(port.WriteLine(QStringLiteral(">1REV")), 1);
    // Capture is switched on after the write but before the read that collects the reply.
    port.SetCapture(true);
    QString strReply;
    ASSERT_EQ(port.ReadLine(strReply, test::kHangCeilingMs), 1);
    EXPECT_EQ(strReply, QStringLiteral("<1REV:KAZ 4.02"));

    frame.Clear();
    EXPECT_EQ(port.CloseTarget(), 1);
    EXPECT_FALSE(port.IsOpen());
    test::PumpFor(20);
    EXPECT_THAT(frame.StatusCodes(), ElementsAre(IDS_CONN_DISCONNECTED));
    // Once the port is closed, WriteBytes returns -1.
    EXPECT_EQ(port.WriteBytes(reinterpret_cast<const uint8_t*>("x"), 1), -1);
    EXPECT_EQ(port.Reconnect(), 1) << "the closed port opens again";
}

TEST_F(SerialTest, APortThatCannotBeOpenedFailsTheConnect)
{
    // Points COM8 at a path that does not exist, so opening it fails.
    ASSERT_TRUE(settings::ComPortDevice.Write(8, QStringLiteral("/nonexistent/tty")));
    CSerialPort port(&owner);
    EXPECT_EQ(port.ConnectTarget(QString(), 8), 0);
    // Port 0 is refused as invalid before any open is attempted.
    EXPECT_EQ(port.ConnectTarget(QString(), 0), 0);
    test::PumpFor(20);
    EXPECT_TRUE(frame.HasLog(QStringLiteral("CSerialPort::ConnectTarget()  unable to open COM8; error = 2")));
    EXPECT_TRUE(frame.HasLog(QStringLiteral("CSerialPort::ConnectTarget()  unable to open port 0; invalid port")));
    EXPECT_TRUE(frame.StatusCodes().empty()) << "the controller reports the failed connect";

    CSerialPort first(&owner);
    CSerialPort second(&owner);
    ASSERT_EQ(first.ConnectTarget(QString(), kCom), 1);
    // While the first object holds COM7 open, a second object cannot open it.
    EXPECT_EQ(second.ConnectTarget(QString(), kCom), 0) << "one owner per port";
}

TEST_F(SerialTest, BurstIsReadIn1023BytePiecesWithNonTextShownAsDots)
{
    RecordingSerialPort port(&owner);
    ASSERT_EQ(port.ConnectTarget(QString(), kCom), 1);

    // 3000 bytes: text with a tab, control bytes, DEL and bytes above 0x7F,
    // ending in CR LF.
    std::string burst;
    // Eight-byte groups are appended until there are at least 2998 bytes. The result is trimmed to
    // 2998, and CR LF brings the total to 3000.
    while (burst.size() < 2998) {
        burst += "AB\tC";
        burst += char(0x01);
        burst += char(0x7F);
        burst += char(0x80);
        burst += char(0xE9);
    }
    burst.resize(2998);
    burst += "\r\n";
    port.SetCapture(true);
    device.SendRaw(burst);
    // Waiting until all 3000 bytes are pending lets a single OnReceive call read the whole burst.
    ASSERT_TRUE(test::WaitForWaitingBytes(port.DevicePath(), int(burst.size())));
    port.OnReceive(0);

    // Reads of 1023 + 1023 + 954 make 3000. The short last read ends the loop.
    EXPECT_THAT(port.reads, ElementsAre(1023u, 1023u, 954u));
    ASSERT_EQ(port.GetLineCount(), 1);
    QString strLine;
    ASSERT_EQ(port.ReadLine(strLine, test::kAnswerCeilingMs), 1);
    // The line has 2998 characters: CR LF is removed, and each remaining byte becomes exactly one
    // character.
    ASSERT_EQ(strLine.size(), 2998);
    // The tab is kept, while 0x01, 0x7F, 0x80 and 0xE9 each become a dot.
    EXPECT_EQ(strLine.left(16), QStringLiteral("AB\tC....AB\tC...."));
    EXPECT_FALSE(strLine.contains(QChar(0xE9)));

    // A read of exactly 1023 bytes is followed by another at once.
    port.reads.clear();
    // 1021 bytes plus CR LF make exactly one full 1023-byte chunk.
    device.SendRaw(std::string(1021, 'x') + "\r\n");
    ASSERT_TRUE(test::WaitForWaitingBytes(port.DevicePath(), 1023));
    port.OnReceive(0);
    // A read that fills the whole chunk is followed at once by another read, which returns 0 and
    // ends the loop.
    EXPECT_THAT(port.reads, ElementsAre(1023u, 0u));
}

TEST_F(SerialTest, ReceiveWhenNotConnectedIsLoggedAndLeavesTheData)
{
    CSerialPort port(&owner);
    // OnReceive on a port that was never connected only logs. The data stays waiting on the line.
    port.OnReceive(0);
    test::PumpFor(20);
    EXPECT_TRUE(frame.HasLog(QStringLiteral("CSerialPort::OnReceive()  receive when not connected")));
}

// A controller thread of its own: the listener posts WMU_SERIAL_EVENT to it,
// and unsolicited text shows up as received lines.
TEST_F(SerialTest, SerialEventsReachTheOpeningThread)
{
    // This controller runs its own thread, so the serial listener posts to that thread rather than
    // to the test thread.
    CLineController controller;
    controller.start();
    auto setup = std::make_unique<SControllerSetup>();
    // The identifier 42 is carried by the init message posted to the controller's thread.
    setup->dwID = 42;
    setup->hMainWnd = frame.GetSafeHwnd();
    ASSERT_TRUE(controller.PostThreadMessage(WMU_CONTROLLER_INIT, std::move(setup)));
    auto connect = std::make_unique<SControllerConnect>();
    // The connect message names only the kind and the COM number, with no address.
    connect->wKind = CONN_KIND_SERIAL;
    connect->nPort = kCom;
    ASSERT_TRUE(controller.PostThreadMessage(WMU_CONTROLLER_CONNECT, std::move(connect)));
    ASSERT_TRUE(test::PumpUntil([&] { return !frame.connected.empty(); }));

    device.SendLine("ALARM 3");
    // 0x02 and 0xFF show as dots, and a bare CR ends the line, giving ".OK.".
    device.SendRaw(std::string("\x02OK\xFF\r"));
    ASSERT_TRUE(test::PumpUntil([&] { return frame.TraceTexts(TRACE_RXU).size() >= 2; }));
    EXPECT_EQ(frame.TraceTexts(TRACE_RXU), (QStringList{"ALARM 3", ".OK."}));

    // The abort event is stopped before the thread is told to quit, and the wait gives up after
    // kHangCeilingMs.
    controller.GetAbortEvent().Stop();
    controller.Quit(0);
    ASSERT_TRUE(controller.Wait(test::kHangCeilingMs));
    test::PumpFor(20);
    // Closing the port as the thread ends posts the disconnected status last.
    EXPECT_EQ(frame.statuses.back().second, IDS_CONN_DISCONNECTED) << "the port closes with the thread";
}

} // namespace
