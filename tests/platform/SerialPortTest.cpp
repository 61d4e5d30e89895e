/*
 * Tests plat::SerialPort against a pseudo-terminal. PtyPeer owns the master side and plays the
 * device, handing out the path that the port opens. EventLog gathers the port's listener reports,
 * which may arrive on another thread, under a mutex and lets a test wait for a given count.
 * ReadAll drains whatever the port has waiting. The tests cover mapping COM names through a
 * setting, exclusive use of the line, errno results, termios setup, bytes that pass through
 * unchanged, write time-outs, how the listener re-arms, and hang-up.
 */
#include "platform/CJovSettings.h"
#include "platform/SerialPort.h"

#include "common/Ceiling.h"
#include "common/WaitingBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The far end of a pseudo-terminal: what a device on the line would see.
class PtyPeer
{
public:
    // If posix_openpt, grantpt or unlockpt fails, the constructor stops and Path() stays empty.
    // Non-blocking mode lets ReadAtLeast poll without hanging.
    PtyPeer()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_path = ::ptsname(m_master);
        ::fcntl(m_master, F_SETFL, O_NONBLOCK);
    }
    ~PtyPeer() { Close(); }

    const std::string& Path() const { return m_path; }
    // The whole string must go in a single write, or the assertion fails.
    void Write(const std::string& bytes) { ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // Reads until nBytes came (or the hang ceiling passed).
    std::string ReadAtLeast(size_t nBytes)
    {
        std::string out;
        // The deadline is the hang ceiling, so fewer bytes than asked can come back. With
        // O_NONBLOCK, read returns -1 when nothing is waiting, and the loop sleeps 5 ms.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::kHangCeilingMs);
        char buf[4096];
        while (out.size() < nBytes && std::chrono::steady_clock::now() < end) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0)
                out.append(buf, size_t(n));
            else
                std::this_thread::sleep_for(5ms);
        }
        return out;
    }
    // Resetting to -1 keeps the destructor from closing a descriptor a second time after an
    // explicit Close.
    void Close()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    std::string m_path;
};

// Collects listener reports across threads.
struct EventLog
{
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> events;

    // The handler may run on the port's listener thread, so it locks before appending and wakes
    // any WaitFor.
    plat::SerialPort::EventHandler Handler()
    {
        return [this](std::uint32_t ev, std::uint32_t err) {
            std::lock_guard lock(m);
            events.emplace_back(ev, err);
            cv.notify_all();
        };
    }
    // Returns false if n events have not arrived within the hang ceiling.
    bool WaitFor(size_t n)
    {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::milliseconds(test::kHangCeilingMs), [&] { return events.size() >= n; });
    }
    size_t Count()
    {
        std::lock_guard lock(m);
        return events.size();
    }
};

// Stops at the first read that returns zero bytes; each Read must also return error code 0.
std::string ReadAll(plat::SerialPort& port)
{
    std::string out;
    char buf[512];
    for (;;) {
        size_t n = 0;
        EXPECT_EQ(port.Read(buf, sizeof buf, &n), 0);
        if (n == 0)
            return out;
        out.append(buf, n);
    }
}

TEST(SerialPortTest, ComNameMapsThroughTheSettingAndTheLineIsExclusive)
{
    PtyPeer peer;
    ASSERT_FALSE(peer.Path().empty());
    // Setting index 7 maps "COM7" to this pty's path; it is removed at the end so no later test
    // inherits the mapping.
    ASSERT_TRUE(settings::ComPortDevice.Write(7, QString::fromStdString(peer.Path())));

    plat::SerialPort port;
    ASSERT_EQ(port.Open(QStringLiteral("COM7")), 0);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.DevicePath().toStdString(), peer.Path());

    // Raw 9600 8-N-1 without handshaking, as opened.
    termios tio{};
    // The slave is opened a second time only to read the attributes that Open set.
    const int fd = ::open(peer.Path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    ::close(fd);
    EXPECT_EQ(::cfgetospeed(&tio), speed_t(B9600));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);

    plat::SerialPort second;
    // Lower-case "com7" maps to the same line, and a second owner gets EBUSY while the first holds
    // it.
    EXPECT_EQ(second.Open(QStringLiteral("com7")), EBUSY);
    port.Close();
    EXPECT_EQ(second.Open(QStringLiteral("COM7")), 0) << "closing frees the line for the next owner";

    settings::ComPortDevice.RemoveAll();
}

TEST(SerialPortTest, OpenFailuresReportTheSystemError)
{
    plat::SerialPort port;
    // Failures return errno values: a missing path gives ENOENT, a device that is not a terminal
    // gives ENOTTY, and an unmapped COM0 gives ENOENT.
    EXPECT_EQ(port.Open(QStringLiteral("/nonexistent/ttyS99")), ENOENT);
    EXPECT_EQ(port.Open(QStringLiteral("/dev/null")), ENOTTY);
    EXPECT_EQ(port.Open(QStringLiteral("COM0")), ENOENT);
    EXPECT_FALSE(port.IsOpen());
    size_t n = 7;
    char c;
    // On a closed port, Read sets the count to 0 and returns EBADF, and StartListener refuses.
    EXPECT_EQ(port.Read(&c, 1, &n), EBADF);
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(port.StartListener({}));
}

TEST(SerialPortTest, SetupAndHandshakingReachTheLine)
{
    PtyPeer peer;
    plat::SerialPort port;
    ASSERT_EQ(port.Open(QString::fromStdString(peer.Path())), 0);
    // A pseudo-terminal keeps 8 bits without parity whatever is asked, so
    // only speed, stop bits and handshaking show there.
    ASSERT_EQ(port.Setup(19200, 7, plat::SerialPort::EParEven, plat::SerialPort::EStop2), 0);
    ASSERT_EQ(port.SetupHandshaking(plat::SerialPort::EHandshakeHardware), 0);
    // An unsupported speed and 9 data bits both return EINVAL.
    EXPECT_EQ(port.Setup(12345), EINVAL);
    EXPECT_EQ(port.Setup(9600, 9), EINVAL);

    termios tio{};
    const int fd = ::open(peer.Path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    ::close(fd);
    EXPECT_EQ(::cfgetospeed(&tio), speed_t(B19200));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_TRUE(tio.c_cflag & CRTSCTS);
    // A pseudo-terminal has no modem lines.
    EXPECT_FALSE(port.GetCTS());
    EXPECT_FALSE(port.GetRLSD());
}

TEST(SerialPortTest, BytesPassBothWaysUnchanged)
{
    PtyPeer peer;
    plat::SerialPort port;
    ASSERT_EQ(port.Open(QString::fromStdString(peer.Path())), 0);

    std::string all;
    // All 256 byte values, including 0, CR, LF and the high bytes.
    for (int i = 0; i < 256; ++i)
        all.push_back(char(i));
    size_t written = 0;
    ASSERT_EQ(port.Write(all.data(), all.size(), &written, 1000), 0);
    EXPECT_EQ(written, all.size());
    EXPECT_EQ(peer.ReadAtLeast(all.size()), all) << "no translation of CR, LF or high bytes";

    peer.Write(all);
    // Waits until all 256 bytes are queued at the port, so one drain sees them all.
    ASSERT_TRUE(test::WaitForWaitingBytes(port.DevicePath(), int(all.size())));
    EXPECT_EQ(ReadAll(port), all);
    EXPECT_EQ(ReadAll(port), "") << "a read with nothing waiting returns at once";
}

TEST(SerialPortTest, WriteGivesUpAfterItsTimeOutWhenNobodyReads)
{
    PtyPeer peer;
    plat::SerialPort port;
    ASSERT_EQ(port.Open(QString::fromStdString(peer.Path())), 0);
    // 4 << 20 is 4 MiB, more than the unread pty can take. The 100 ms write must stop with
    // ETIMEDOUT and a partial count, and the 90 ms lower bound leaves timer slack.
    const std::string big(4 << 20, 'x');
    size_t written = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Write(big.data(), big.size(), &written, 100), ETIMEDOUT);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(written, big.size());
    EXPECT_GE(took, 90ms);
    EXPECT_LT(took, std::chrono::milliseconds(test::kHangCeilingMs)) << "it gave up";
}

TEST(SerialPortTest, ListenerReportsAReceiveOnceUntilTheNextRead)
{
    PtyPeer peer;
    plat::SerialPort port;
    ASSERT_EQ(port.Open(QString::fromStdString(peer.Path())), 0);
    EventLog log;
    ASSERT_TRUE(port.StartListener(log.Handler()));
    // A second StartListener is refused while one is running.
    EXPECT_FALSE(port.StartListener(log.Handler())) << "one listener per port";

    peer.Write("abc");
    ASSERT_TRUE(log.WaitFor(1));
    // The receive report carries EV_RXCHAR and error 0.
    EXPECT_EQ(log.events[0].first, plat::EV_RXCHAR);
    EXPECT_EQ(log.events[0].second, 0u);
    peer.Write("def");
    ASSERT_TRUE(test::WaitForWaitingBytes(port.DevicePath(), 6));
    // The 150 ms pause gives the listener time to report again if it were going to.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(log.Count(), 1u) << "not reported again before the owner read";

    EXPECT_EQ(ReadAll(port), "abcdef");
    peer.Write("g");
    ASSERT_TRUE(log.WaitFor(2)) << "reading re-arms the report";
    EXPECT_EQ(ReadAll(port), "g");

    // A mask without the receive event silences it.
    ASSERT_EQ(port.SetMask(plat::EV_CTS), 0);
    peer.Write("h");
    ASSERT_TRUE(test::WaitForWaitingBytes(port.DevicePath(), 1));
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(log.Count(), 2u);

    port.StopListener();
    EXPECT_FALSE(port.IsListening());
}

TEST(SerialPortTest, HangUpOfTheFarEndEndsReportsAndCloseIsPrompt)
{
    auto peer = std::make_unique<PtyPeer>();
    plat::SerialPort port;
    ASSERT_EQ(port.Open(QString::fromStdString(peer->Path())), 0);
    EventLog log;
    ASSERT_TRUE(port.StartListener(log.Handler()));
    // Destroying the peer closes the master, which hangs up the line the port holds.
    peer.reset();
    std::this_thread::sleep_for(200ms);
    // At most the final receive report; the hang-up itself does not repeat.
    EXPECT_LE(log.Count(), 1u);
    const auto start = std::chrono::steady_clock::now();
    port.Close();
    // Close must return within the hang ceiling even with the listener still running after the
    // hang-up.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(test::kHangCeilingMs));
    EXPECT_FALSE(port.IsOpen());
}

} // namespace
