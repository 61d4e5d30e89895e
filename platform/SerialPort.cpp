/*
 * Drives a serial line through termios on a non-blocking descriptor. An optional listener thread
 * turns input, modem-line changes and error counters into event bits for a handler. Open maps COM
 * names to devices, takes a lock, sets raw mode and then applies Setup; Close stops the listener
 * before closing the descriptor. The listener and callers share the descriptor, the event mask and
 * the receive arming flag: each EV_RXCHAR disarms receive watching until the next Read re-arms it
 * and wakes the listener through an eventfd.
 */
#include "platform/SerialPort.h"

#include "platform/SerialDevices.h"

#include <QFile>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

// Only these rates are accepted; any other gives 0, which Setup refuses with EINVAL.
speed_t SpeedOf(int nBaudrate)
{
    switch (nBaudrate) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
    }
}

// Line-status counters of a real UART; a pseudo-terminal has none.
bool ReadCounters(int fd, serial_icounter_struct& c)
{
    return ::ioctl(fd, TIOCGICOUNT, &c) == 0;
}

} // namespace

struct SerialPort::Impl
{
    int fd = -1;
    QString strPath;
    // Read by the listener on every pass; it filters events, not error bits.
    std::atomic<std::uint32_t> mask{kDefaultMask};

    std::thread listener;
    int wake = -1;                     // eventfd: stop or re-arm
    std::atomic<bool> bStop{false};
    // Cleared when the listener reports EV_RXCHAR and set again by Read, so unread input yields
    // one event rather than one per poll.
    std::atomic<bool> bRxArmed{true};

    void Wake() const
    {
        if (wake >= 0) {
            const std::uint64_t one = 1;
            // Adds one to the eventfd counter, which wakes the listener's poll; the listener
            // drains it. Does nothing while no eventfd exists.
            [[maybe_unused]] ssize_t n = ::write(wake, &one, sizeof one);
        }
    }

    int Lines() const
    {
        int bits = 0;
        // Gives -1 when the port is closed or the device has no modem lines, as with a
        // pseudo-terminal.
        if (fd < 0 || ::ioctl(fd, TIOCMGET, &bits) != 0)
            return -1;
        return bits;
    }

    void Listen(EventHandler handler);
};

void SerialPort::Impl::Listen(EventHandler handler)
{
    int lastLines = Lines();
    serial_icounter_struct lastCount{};
    const bool bCounters = ReadCounters(fd, lastCount);
    // Modem lines and error counters change without waking poll: sample them.
    const int nSampleMs = (lastLines >= 0 || bCounters) ? 100 : -1;
    bool bHungUp = false;

    while (!bStop.load()) {
        const bool bWatchRx = !bHungUp && bRxArmed.load();
        pollfd fds[2] = {{wake, POLLIN, 0}, {fd, short(bWatchRx ? POLLIN : 0), 0}};
        // Once the line is hung up, only the wake descriptor is polled.
        const int rc = ::poll(fds, bHungUp ? 1 : 2, nSampleMs);
        // Checked right after poll, so a stop request is not followed by one more handler call.
        if (bStop.load())
            break;
        if (rc < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            std::uint64_t n;
            [[maybe_unused]] ssize_t r = ::read(wake, &n, sizeof n);
        }

        std::uint32_t events = 0;
        std::uint32_t errors = 0;
        if (!bHungUp && (fds[1].revents & (POLLHUP | POLLERR))) {
            // The other end is gone: nothing more will arrive, and polling
            // the line again would only report the hang-up without end.
            bHungUp = true;
        } else if ((fds[1].revents & POLLIN) && bRxArmed.exchange(false)) {
            events |= EV_RXCHAR;
        }

        const int lines = Lines();
        if (lines >= 0 && lastLines >= 0) {
            const int changed = lines ^ lastLines;
            if (changed & TIOCM_CTS)
                events |= EV_CTS;
            if (changed & TIOCM_DSR)
                events |= EV_DSR;
            if (changed & TIOCM_CAR)
                events |= EV_RLSD;
            // Ring is reported on its trailing edge only, when the ring line drops.
            if ((changed & TIOCM_RNG) && !(lines & TIOCM_RNG))
                events |= EV_RING;
        }
        lastLines = lines;

        serial_icounter_struct count{};
        if (bCounters && ReadCounters(fd, count)) {
            if (count.frame != lastCount.frame)
                errors |= CE_FRAME;
            if (count.overrun != lastCount.overrun)
                errors |= CE_OVERRUN;
            if (count.parity != lastCount.parity)
                errors |= CE_RXPARITY;
            if (count.buf_overrun != lastCount.buf_overrun)
                errors |= CE_RXOVER;
            // A break counts both as an error bit and as its own event.
            if (count.brk != lastCount.brk) {
                errors |= CE_BREAK;
                events |= EV_BREAK;
            }
            if (errors & (CE_FRAME | CE_OVERRUN | CE_RXPARITY | CE_RXOVER))
                events |= EV_ERR;
            lastCount = count;
        }

        // Error bits are not masked, but they reach the handler only when some event passes the
        // mask; the handler runs on the listener thread.
        events &= mask.load();
        if (events != 0 && handler)
            handler(events, errors);
    }
}

SerialPort::SerialPort() : d(std::make_unique<Impl>()) {}

SerialPort::~SerialPort()
{
    Close();
}

int SerialPort::Open(const QString& strName)
{
    if (d->fd >= 0)
        return EBUSY;
    static const QRegularExpression comName(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = comName.match(strName);
    // "COM3", in any letter case, goes through ComPortDevicePath; any other name is taken as a
    // path. A COM number outside 1..63 gives an empty path and ENOENT.
    const QString strPath = m.hasMatch() ? ComPortDevicePath(m.captured(1).toInt()) : strName;
    if (strPath.isEmpty())
        return ENOENT;

    // Non-blocking, so neither open nor later reads wait on the line; O_NOCTTY keeps the device
    // from becoming the controlling terminal.
    const int fd = ::open(QFile::encodeName(strPath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // One owner per line, as a COM port has: a second open is refused.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The lock is advisory and held with the descriptor: only other openers that also take it
        // are refused, and closing the descriptor releases it.
        const int err = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return err;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    ::cfmakeraw(&tio);
    // Raw mode, with modem control lines ignored and the receiver on; VMIN and VTIME of 0 make
    // read return at once with whatever is there.
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    // Stored before Setup, which refuses a closed port; Setup runs with its default arguments, and
    // if it fails the port is closed again.
    d->fd = fd;
    d->strPath = strPath;
    d->bRxArmed = true;
    const int err = Setup();
    if (err != 0) {
        Close();
        return err;
    }
    return 0;
}

void SerialPort::Close()
{
    // The listener uses the descriptor, so it is joined before the close.
    StopListener();
    if (d->fd >= 0) {
        ::close(d->fd);
        d->fd = -1;
    }
    d->strPath.clear();
}

bool SerialPort::IsOpen() const
{
    return d->fd >= 0;
}

QString SerialPort::DevicePath() const
{
    return d->strPath;
}

int SerialPort::Setup(int nBaudrate, int nDataBits, EParity eParity, EStopBits eStopBits)
{
    if (d->fd < 0)
        return EBADF;
    const speed_t speed = SpeedOf(nBaudrate);
    if (speed == 0 || nDataBits < 5 || nDataBits > 8)
        return EINVAL;
    termios tio{};
    if (::tcgetattr(d->fd, &tio) != 0)
        return errno;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    // Size, parity and stop-bit flags are cleared first, so no bit of the previous setting
    // survives.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    tio.c_cflag |= nDataBits == 5 ? CS5 : nDataBits == 6 ? CS6 : nDataBits == 7 ? CS7 : CS8;
    switch (eParity) {
    case EParNone: break;
    case EParOdd: tio.c_cflag |= PARENB | PARODD; break;
    case EParEven: tio.c_cflag |= PARENB; break;
    // Mark parity is sticky parity with the odd bit set; space parity is sticky parity without it.
    case EParMark: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case EParSpace: tio.c_cflag |= PARENB | CMSPAR; break;
    }
    // Any value other than EStop1 sets two stop bits.
    if (eStopBits != EStop1)
        tio.c_cflag |= CSTOPB;
    return ::tcsetattr(d->fd, TCSANOW, &tio) == 0 ? 0 : errno;
}

int SerialPort::SetupHandshaking(EHandshake eHandshake)
{
    if (d->fd < 0)
        return EBADF;
    termios tio{};
    if (::tcgetattr(d->fd, &tio) != 0)
        return errno;
    // Both kinds of flow control are cleared and at most one is set; any other value leaves none.
    tio.c_cflag &= ~CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (eHandshake == EHandshakeHardware)
        tio.c_cflag |= CRTSCTS;
    else if (eHandshake == EHandshakeSoftware)
        tio.c_iflag |= IXON | IXOFF;
    return ::tcsetattr(d->fd, TCSANOW, &tio) == 0 ? 0 : errno;
}

int SerialPort::Read(void* pData, std::size_t nLength, std::size_t* pRead)
{
    if (pRead)
        *pRead = 0;
    if (d->fd < 0)
        return EBADF;
    int err = 0;
    // No data, EAGAIN and EINTR all return no error with zero bytes read.
    const ssize_t n = ::read(d->fd, pData, nLength);
    if (n > 0) {
        if (pRead)
            *pRead = std::size_t(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        err = errno;
    }
    // Every Read, even an empty or failed one, re-arms receive events; the listener is woken only
    // when it had disarmed them.
    if (!d->bRxArmed.exchange(true))
        d->Wake();
    return err;
}

int SerialPort::Write(const void* pData, std::size_t nLength, std::size_t* pWritten, int nTimeoutMs)
{
    if (pWritten)
        *pWritten = 0;
    if (d->fd < 0)
        return EBADF;
    using Clock = std::chrono::steady_clock;
    // A negative timeout counts as 0: writing goes on while the kernel takes data and stops at the
    // first full buffer.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(nTimeoutMs, 0));
    const char* p = static_cast<const char*>(pData);
    std::size_t nDone = 0;
    while (nDone < nLength) {
        const ssize_t n = ::write(d->fd, p + nDone, nLength - nDone);
        if (n > 0) {
            nDone += std::size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            const int err = errno;
            if (pWritten)
                *pWritten = nDone;
            return err;
        }
        // Example: of 100 bytes the kernel takes 60, then reports EAGAIN. The rest waits in poll
        // for the time left, and at the deadline the result is ETIMEDOUT with 60 written.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd pfd{d->fd, POLLOUT, 0};
        ::poll(&pfd, 1, int(left));
    }
    if (pWritten)
        *pWritten = nDone;
    return nDone == nLength ? 0 : ETIMEDOUT;
}

bool SerialPort::GetCTS() const
{
    const int lines = d->Lines();
    // False both when the line is low and when the lines cannot be read.
    return lines >= 0 && (lines & TIOCM_CTS);
}

bool SerialPort::GetDSR() const
{
    const int lines = d->Lines();
    return lines >= 0 && (lines & TIOCM_DSR);
}

bool SerialPort::GetRLSD() const
{
    const int lines = d->Lines();
    return lines >= 0 && (lines & TIOCM_CAR);
}

int SerialPort::SetMask(std::uint32_t dwMask)
{
    if (d->fd < 0)
        return EBADF;
    d->mask = dwMask;
    // Wakes the listener so it runs a pass at once; the new mask applies from that pass on.
    d->Wake();
    return 0;
}

std::uint32_t SerialPort::GetMask() const
{
    return d->mask.load();
}

bool SerialPort::StartListener(EventHandler handler)
{
    // Refused when the port is closed or a listener already runs.
    if (d->fd < 0 || d->listener.joinable())
        return false;
    d->wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (d->wake < 0)
        return false;
    d->bStop = false;
    d->bRxArmed = true;
    // The thread holds a raw pointer to Impl. StopListener joins it, and Close and the destructor
    // call StopListener, so Impl outlives the thread.
    d->listener = std::thread([impl = d.get(), h = std::move(handler)]() mutable { impl->Listen(std::move(h)); });
    return true;
}

void SerialPort::StopListener()
{
    if (d->listener.joinable()) {
        d->bStop = true;
        d->Wake();
        d->listener.join();
    }
    if (d->wake >= 0) {
        ::close(d->wake);
        d->wake = -1;
    }
    // Cleared for the next StartListener; with no listener started, this call changes nothing
    // else.
    d->bStop = false;
}

bool SerialPort::IsListening() const
{
    return d->listener.joinable();
}

} // namespace plat
