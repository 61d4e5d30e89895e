/*
 * Drives plat::AsyncSocket against a local sim::LineDevice and checks the notifications it
 * delivers. RecordingSocket logs OnConnect, OnReceive, OnSend and OnClose in arrival order.
 * test::PumpUntil and PumpFor run the event loop that delivers them, so notification checks come
 * after pumping. ConnectToDevice is the shared setup: create the socket for connect events,
 * connect, wait for the result, ask for read and close events, then wait until the device has
 * accepted the connection.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/Pump.h"
#include "platform/AsyncSocket.h"
#include "sim/LineDevice.h"

namespace {

// Records every notification.
class RecordingSocket : public plat::AsyncSocket
{
public:
    // Event names in arrival order, so a test can check both counts and order.
    std::vector<std::string> events;
    std::vector<int> connectErrors;
    // When set, OnReceive drains the socket itself, which catches data that arrives just before
    // the peer closes.
    bool readInHandler = false;
    std::string received;

    int Count(const std::string& name) const { return int(std::count(events.begin(), events.end(), name)); }
    // Reads in 256-byte pieces until Receive returns 0 or a negative value, and returns everything
    // read.
    std::string Drain()
    {
        char buf[256];
        std::string all;
        int n;
        while ((n = Receive(buf, sizeof(buf))) > 0)
            all.append(buf, size_t(n));
        return all;
    }

protected:
    void OnConnect(int err) override
    {
        events.push_back("connect");
        connectErrors.push_back(err);
    }
    void OnReceive(int) override
    {
        events.push_back("receive");
        if (readInHandler)
            received += Drain();
    }
    void OnSend(int) override { events.push_back("send"); }
    void OnClose(int) override { events.push_back("close"); }
};

class AsyncSocketTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(device.Start()); }
    // A non-blocking connect may finish at once or report WSAEWOULDBLOCK; either way exactly one
    // OnConnect with error 0 must follow. Read and close events are requested only after that.
    void ConnectToDevice(RecordingSocket& s)
    {
        ASSERT_TRUE(s.Create(plat::FD_CONNECT));
        const bool at_once = s.Connect("127.0.0.1", device.Port());
        if (!at_once) {
            EXPECT_EQ(s.GetLastError(), plat::WSAEWOULDBLOCK);
        }
        ASSERT_TRUE(test::PumpUntil([&] { return s.Count("connect") == 1; }));
        EXPECT_EQ(s.connectErrors.at(0), 0);
        ASSERT_TRUE(s.AsyncSelect(plat::FD_READ | plat::FD_CLOSE));
        // The device sends only to connections it has accepted.
        ASSERT_TRUE(device.WaitForConnections(++accepted));
    }
    sim::LineDevice device;
    // Connections made so far in the test; WaitForConnections is given this running total, so a
    // second ConnectToDevice waits for two.
    int accepted = 0;
};

// The device sees the line without its carriage return, and the reply comes back with \r\n
// appended.
TEST_F(AsyncSocketTest, ConnectsSendsAndReceives)
{
    RecordingSocket s;
    ConnectToDevice(s);
    device.SetReply("HELLO", sim::Reply::Line("WORLD"));
    const char line[] = "HELLO\r";
    // 6 bytes: the five letters and the \r, leaving out the array's terminating NUL.
    EXPECT_EQ(s.Send(line, 6), 6);
    ASSERT_TRUE(test::PumpUntil([&] { return s.Count("receive") == 1; }));
    EXPECT_EQ(s.Drain(), "WORLD\r\n");
    EXPECT_EQ(device.Lines(), std::vector<std::string>{"HELLO"});
}

// Connect on a connected socket fails with EISCONN, twice in a row, and on a socket still
// connecting it fails with EALREADY. Neither makes a new connection, and the first socket can
// still send.
TEST_F(AsyncSocketTest, ConnectingAConnectedSocketAgainFailsAndKeepsTheConnection)
{
    RecordingSocket s;
    ConnectToDevice(s);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(s.Connect("127.0.0.1", device.Port()));
        EXPECT_EQ(s.GetLastError(), EISCONN);
    }
    RecordingSocket pending;
    ASSERT_TRUE(pending.Create(plat::FD_CONNECT));
    // Checked only when the first connect did not finish at once; otherwise the socket is already
    // connected.
    if (!pending.Connect("127.0.0.1", device.Port())) {
        EXPECT_FALSE(pending.Connect("127.0.0.1", device.Port()));
        EXPECT_EQ(pending.GetLastError(), EALREADY);
    }
    ASSERT_TRUE(test::PumpUntil([&] { return pending.Count("connect") == 1; }));
    ASSERT_TRUE(device.WaitForConnections(2));
    // Pumping briefly after the close gives any extra connection time to show up before the count
    // is read.
    pending.Close();
    test::PumpFor(50);
    EXPECT_EQ(device.ConnectionCount(), 2) << "one connection each, none made again";
    EXPECT_EQ(s.Count("connect"), 1);
    EXPECT_EQ(s.Send("AGAIN\r", 6), 6);
    ASSERT_TRUE(device.WaitForLines(1));
    EXPECT_EQ(device.Lines(), std::vector<std::string>{"AGAIN"});
}

// After one receive notification no other comes, however much more data arrives, until the data is
// read. Reading re-arms it, so a third line brings the second notification.
TEST_F(AsyncSocketTest, ReadNotificationReArmsOnlyAfterReceive)
{
    RecordingSocket s;
    ConnectToDevice(s);
    device.SendLine("ONE");
    ASSERT_TRUE(test::PumpUntil([&] { return s.Count("receive") == 1; }));
    // Waiting for the written count to grow shows that the device really sent TWO, so the missing
    // notification below is not just data still in transit.
    const size_t nWritten = device.WrittenCount();
    device.SendLine("TWO");
    ASSERT_TRUE(device.WaitForWritten(nWritten + 1));
    test::PumpFor(150);
    EXPECT_EQ(s.Count("receive"), 1) << "no second notification before a receive";
    EXPECT_EQ(s.Drain(), "ONE\r\nTWO\r\n");
    device.SendLine("THREE");
    ASSERT_TRUE(test::PumpUntil([&] { return s.Count("receive") == 2; }));
}

// With the device not listening, the refusal comes either at once from Connect or later through
// OnConnect, and in both cases it is ECONNREFUSED.
TEST_F(AsyncSocketTest, RefusedConnectReportsTheError)
{
    device.StopListening();
    test::PumpFor(20);
    RecordingSocket s;
    ASSERT_TRUE(s.Create(plat::FD_CONNECT));
    const bool at_once = s.Connect("127.0.0.1", device.Port());
    if (at_once || s.GetLastError() == plat::WSAEWOULDBLOCK) {
        ASSERT_TRUE(test::PumpUntil([&] { return s.Count("connect") == 1; }));
        EXPECT_EQ(s.connectErrors.at(0), ECONNREFUSED);
    } else {
        EXPECT_EQ(s.GetLastError(), ECONNREFUSED);
    }
}

// Pending data is delivered before the close is reported; after the close, Receive returns 0, the
// end-of-stream result.
TEST_F(AsyncSocketTest, PeerCloseIsNotifiedAfterPendingData)
{
    RecordingSocket s;
    s.readInHandler = true;
    ConnectToDevice(s);
    device.SendLine("BYE");
    ASSERT_TRUE(test::PumpUntil([&] { return s.received == "BYE\r\n"; }));
    device.CloseConnections();
    ASSERT_TRUE(test::PumpUntil([&] { return s.Count("close") == 1; }));
    char buf[16];
    EXPECT_EQ(s.Receive(buf, sizeof(buf)), 0);
}

// After Close, IsValid is false and Send and Receive both return -1.
TEST_F(AsyncSocketTest, ClosedSocketRefusesIo)
{
    RecordingSocket s;
    ConnectToDevice(s);
    s.Close();
    EXPECT_FALSE(s.IsValid());
    char buf[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(s.Send(buf, 4), -1);
    EXPECT_EQ(s.Receive(buf, 4), -1);
    // A new socket on the same object connects again.
    s.events.clear();
    s.connectErrors.clear();
    // The logs were cleared first because ConnectToDevice waits for exactly one connect and reads
    // connectErrors.at(0).
    ConnectToDevice(s);
    EXPECT_TRUE(device.WaitForConnections(2));
}

// Asking for write events at creation gives one OnSend right after OnConnect, and no more while
// the socket stays writable.
TEST_F(AsyncSocketTest, SendNotificationFollowsTheConnectWhenAskedFor)
{
    RecordingSocket s;
    ASSERT_TRUE(s.Create(plat::FD_CONNECT | plat::FD_WRITE));
    s.Connect("127.0.0.1", device.Port());
    ASSERT_TRUE(test::PumpUntil([&] { return s.Count("send") == 1; }));
    EXPECT_EQ(s.events, (std::vector<std::string>{"connect", "send"}));
    test::PumpFor(50);
    EXPECT_EQ(s.Count("send"), 1) << "given once, not while the socket stays writable";
}

// True when the hosts file names an IPv4 loopback address "localhost". Without
// such a line the name would be asked of a name server, which is not loopback
// traffic (a bare system image may have no hosts file at all).
bool HostsFileKnowsLocalhost()
{
    // Text after # is dropped first. A line counts when its first field starts with "127." and any
    // later field is exactly localhost. A missing file reads as no lines and gives false.
    std::ifstream hosts("/etc/hosts");
    std::string line;
    while (std::getline(hosts, line)) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string address, name;
        if (!(fields >> address) || address.rfind("127.", 0) != 0)
            continue;
        while (fields >> name) {
            if (name == "localhost")
                return true;
        }
    }
    return false;
}

// Connect takes a host name as well as an address; the test is skipped where localhost would not
// resolve through the hosts file.
TEST_F(AsyncSocketTest, HostNamesResolve)
{
    if (!HostsFileKnowsLocalhost())
        GTEST_SKIP() << "/etc/hosts has no IPv4 line for localhost";
    RecordingSocket s;
    ASSERT_TRUE(s.Create(plat::FD_CONNECT));
    s.Connect("localhost", device.Port());
    ASSERT_TRUE(test::PumpUntil([&] { return s.Count("connect") == 1; }));
    EXPECT_EQ(s.connectErrors.at(0), 0);
}

} // namespace
