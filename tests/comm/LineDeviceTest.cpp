// The line-device simulator itself, driven by plain blocking sockets and a
// pseudo-terminal, so later tests can trust what it journals and sends.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include "sim/LineDevice.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns -1 when the connection is refused, which the StopListening check below relies on.
int ConnectTo(int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads until `count` bytes came or the time is up: the hang ceiling for bytes
// that are expected, a short window for bytes that must not come.
std::string ReadBytes(int fd, size_t count, int timeoutMs = test::kHangCeilingMs)
{
    std::string all;
    // One deadline covers the whole read, so several short reads cannot stretch the wait past
    // timeoutMs.
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (all.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            break;
        char buf[256];
        ssize_t n = ::read(fd, buf, sizeof(buf));
        // 0 means the device closed the connection; what came before is still returned.
        if (n <= 0)
            break;
        all.append(buf, size_t(n));
    }
    return all;
}

// An ASSERT failure here ends only this helper, not the calling test.
void WriteAll(int fd, const std::string& s)
{
    ASSERT_EQ(::write(fd, s.data(), s.size()), ssize_t(s.size()));
}

// The order is queued replies first, each used once, then an exact match, then the longest
// matching prefix, then the default; 'RAX9' takes 'RAX' over 'RA'. '\r', '\r\n' and '\n' each end
// a line. The empty line between '\r\r' gets no journal entry and no reply, while ReceivedBytes
// keeps the raw stream.
TEST(LineDevice, AnswersFromQueueThenExactThenPrefixThenDefault)
{
    sim::LineDevice dev;
    ASSERT_TRUE(dev.Start());
    dev.SetReply("RAS1", sim::Reply::Line("RAS1 exact"));
    dev.SetPrefixReply("RA", sim::Reply::Line("short prefix"));
    dev.SetPrefixReply("RAX", sim::Reply::Line("long prefix"));
    dev.SetDefaultReply(sim::Reply::Line("BAD COMMAND"));
    dev.QueueReply(sim::Reply::Line("queued"));
    int fd = ConnectTo(dev.Port());
    ASSERT_GE(fd, 0);
    const std::string expected = "queued\r\nRAS1 exact\r\nlong prefix\r\nshort prefix\r\nBAD COMMAND\r\n";
    // The first RAS1 takes the queued reply and the second the exact one.
    WriteAll(fd, "RAS1\rRAS1\r\nRAX9\rRAB\r\rZZZ\n");
    EXPECT_EQ(ReadBytes(fd, expected.size()), expected);
    EXPECT_EQ(dev.Lines(), (std::vector<std::string>{"RAS1", "RAS1", "RAX9", "RAB", "ZZZ"}));
    EXPECT_EQ(dev.ReceivedBytes(), "RAS1\rRAS1\r\nRAX9\rRAB\r\rZZZ\n");
    ::close(fd);
}

TEST(LineDevice, DelaysSplitsSilenceAndClose)
{
    sim::LineDevice dev;
    ASSERT_TRUE(dev.Start());
    dev.SetReply("SLOW", sim::Reply::Line("LATE", 150));
    // Split sends PART and ONE as separate writes 80 ms apart, and only the last part carries the
    // terminator.
    dev.SetReply("SPLIT", sim::Reply::Split({"PART", "ONE"}, 80));
    dev.SetReply("MUTE", sim::Reply::Silence());
    dev.SetReply("BYE", sim::Reply::Close());
    int fd = ConnectTo(dev.Port());
    ASSERT_GE(fd, 0);

    auto start = Clock::now();
    WriteAll(fd, "SLOW\r");
    EXPECT_EQ(ReadBytes(fd, 6), "LATE\r\n");
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(140));

    // WrittenCount counts writes rather than bytes, so the split shows as two.
    const size_t nWritten = dev.WrittenCount();
    start = Clock::now();
    WriteAll(fd, "SPLIT\r");
    EXPECT_EQ(ReadBytes(fd, 9), "PARTONE\r\n");
    ASSERT_TRUE(dev.WaitForWritten(nWritten + 2)) << "two separate writes";
    EXPECT_EQ(dev.WrittenCount() - nWritten, 2u);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(70)) << "the second after the gap";

    WriteAll(fd, "MUTE\r");
    EXPECT_EQ(ReadBytes(fd, 1, 150), "");
    // Three lines so far (SLOW, SPLIT, MUTE): MUTE was journaled though not answered.
    EXPECT_TRUE(dev.WaitForLines(3));

    WriteAll(fd, "BYE\r");
    char c;
    // A read of 0 is end of stream, so Close ended the connection from the device's side.
    EXPECT_EQ(::read(fd, &c, 1), 0) << "the device closed the connection";
    EXPECT_TRUE(dev.WaitForOpenConnections(0));
    ::close(fd);

    // It still listens: a new connection is accepted.
    fd = ConnectTo(dev.Port());
    EXPECT_GE(fd, 0);
    // Connections counts every accepted connection, so this second one makes 2.
    EXPECT_TRUE(dev.WaitForConnections(2));
    dev.SendLine("HELLO");
    EXPECT_EQ(ReadBytes(fd, 7), "HELLO\r\n");
    ::close(fd);

    dev.StopListening();
    dev.WaitForOpenConnections(0);
    EXPECT_LT(ConnectTo(dev.Port()), 0) << "refused after StopListening";
}

// Derived simulators answer in code.
class EchoDevice : public sim::LineDevice
{
protected:
    // SCRIPT falls back to ScriptedReply, so replies set with SetReply still work in a derived
    // device. Every other line is answered in code.
    sim::Reply OnLine(const std::string& line) override
    {
        if (line == "SCRIPT")
            return ScriptedReply(line);
        return sim::Reply::Lines({line, "OK"});
    }
};

TEST(LineDevice, DerivedDevicesAnswerInCode)
{
    EchoDevice dev;
    ASSERT_TRUE(dev.Start());
    dev.SetReply("SCRIPT", sim::Reply::Line("FROM SCRIPT"));
    int fd = ConnectTo(dev.Port());
    WriteAll(fd, "ABC\rSCRIPT\r");
    const std::string expected = "ABC\r\nOK\r\nFROM SCRIPT\r\n";
    EXPECT_EQ(ReadBytes(fd, expected.size()), expected);
    ::close(fd);
}

// The Pty transport gives a path a client opens like a serial port. cfmakeraw keeps the terminal
// layer from translating or echoing, so the bytes read are exactly the device's. After
// SetTerminator replies end in '\r' alone.
TEST(LineDevice, RunsOnAPseudoTerminal)
{
    sim::LineDevice dev(sim::LineDevice::Transport::Pty);
    ASSERT_TRUE(dev.Start());
    ASSERT_FALSE(dev.PtyPath().empty());
    dev.SetTerminator("\r");
    dev.SetReply("AT", sim::Reply::Line("OK"));
    int fd = ::open(dev.PtyPath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    WriteAll(fd, "AT\r");
    EXPECT_EQ(ReadBytes(fd, 3), "OK\r");
    dev.SendLine("RING");
    EXPECT_EQ(ReadBytes(fd, 5), "RING\r");
    // Only the client's line is journaled; the RING that SendLine pushed out is not.
    EXPECT_EQ(dev.Lines(), std::vector<std::string>{"AT"});
    ::close(fd);
    // A client that closes and opens again is still served.
    fd = ::open(dev.PtyPath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    WriteAll(fd, "AT\r");
    EXPECT_EQ(ReadBytes(fd, 3), "OK\r");
    dev.CloseConnections();
    EXPECT_TRUE(dev.WaitForOpenConnections(0));
    char c;
    pollfd p{fd, POLLIN, 0};
    // A hangup wakes poll although only POLLIN was asked for, and read then gives 0 or -1.
    EXPECT_EQ(::poll(&p, 1, 1000), 1);
    EXPECT_LE(::read(fd, &c, 1), 0) << "the line is gone";
    ::close(fd);
}

} // namespace
