/*
 * Sends one SNTP client request over a connected UDP socket and polls for a reply whose originate
 * stamp repeats the request's transmit stamp. The reply's receive and transmit stamps, checked
 * against the program's build time, give the clock offset. The helpers convert between NTP stamps
 * (32-bit seconds since 1900, then a 32-bit fraction) and Unix seconds, split the server text into
 * host and port, and test each reply.
 */
#include "platform/SntpClient.h"

#include "platform/BuildDate.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

// A packet is the header, then four 8-byte stamps at offsets 16, 24, 32 and 40: reference,
// originate, receive and transmit.
constexpr std::size_t kPacketSize = 48;
constexpr int kModeClient = 3;
constexpr int kModeServer = 4;
constexpr int kVersion = 4;
constexpr int kLeapUnsynchronised = 3;
constexpr std::uint64_t kSecondsFrom1900To1970 = 2208988800ULL;

using Packet = std::array<std::uint8_t, kPacketSize>;

// Stamps are big-endian, so byte nOffset is the most significant.
std::uint64_t ReadStamp(const Packet& p, std::size_t nOffset)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i)
        v = (v << 8) | p[nOffset + i];
    return v;
}

void WriteStamp(Packet& p, std::size_t nOffset, std::uint64_t v)
{
    for (std::size_t i = 0; i < 8; ++i)
        p[nOffset + i] = static_cast<std::uint8_t>(v >> (56 - 8 * i));
}

// Seconds since 1970 of an NTP time stamp. Stamps with the top bit clear
// belong to the era that starts in 2036.
double StampToUnix(std::uint64_t stamp)
{
    // A seconds field with the top bit set stays in the first era. Example: 3913056000 −
    // 2208988800 = 1704067200 Unix seconds.
    std::uint64_t nSeconds = stamp >> 32;
    if ((nSeconds & 0x80000000u) == 0)
        nSeconds += 0x100000000ULL;
    // The low 32 bits are a fraction of 2^32, so 0x80000000 adds 0.5 s.
    return static_cast<double>(nSeconds) - static_cast<double>(kSecondsFrom1900To1970) +
           static_cast<double>(stamp & 0xFFFFFFFFu) / 4294967296.0;
}

double UnixNow()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::uint64_t UnixToStamp(double dUnix)
{
    const double dSeconds = dUnix + static_cast<double>(kSecondsFrom1900To1970);
    const auto nWhole = static_cast<std::uint64_t>(dSeconds);
    const auto nFraction = static_cast<std::uint64_t>((dSeconds - static_cast<double>(nWhole)) * 4294967296.0);
    // Masking the whole seconds to 32 bits is how a time after 2036 wraps into the next era.
    return ((nWhole & 0xFFFFFFFFu) << 32) | (nFraction & 0xFFFFFFFFu);
}

// "host", "host:port", "[address]:port", "[address]".
bool SplitServer(const QString& strServer, QByteArray& host, QByteArray& port)
{
    const QString s = strServer.trimmed();
    // The port stays 123 unless the text gives one.
    port = "123";
    if (s.startsWith(u'[')) {
        const qsizetype nClose = s.indexOf(u']');
        if (nClose < 0)
            return false;
        host = s.mid(1, nClose - 1).toUtf8();
        const QString rest = s.mid(nClose + 1);
        if (rest.startsWith(u':'))
            port = rest.mid(1).toUtf8();
        else if (!rest.isEmpty())
            return false;
    } else if (s.count(u':') == 1) {
        host = s.section(u':', 0, 0).toUtf8();
        port = s.section(u':', 1).toUtf8();
    } else {
        host = s.toUtf8();
    }
    bool bOk = false;
    const int nPort = QString::fromUtf8(port).toInt(&bOk);
    // The port must parse as 1..65535, so "host:" or "host:abc" fails.
    return !host.isEmpty() && bOk && nPort > 0 && nPort <= 65535;
}

// Closes its descriptor on scope exit, so each early return in SntpQuery releases the socket. A
// negative descriptor is left alone.
class Socket
{
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool ReplyAnswers(const Packet& reply, std::uint64_t nSentStamp)
{
    // Byte 0 packs the leap indicator (top two bits), the version and the mode (low three bits).
    const int nLeap = reply[0] >> 6;
    const int nMode = reply[0] & 7;
    const int nStratum = reply[1];
    // Offset 24 must hold the exact stamp we sent, which ties the reply to this request; a zero
    // transmit stamp at offset 40 is refused.
    return nMode == kModeServer && nLeap != kLeapUnsynchronised && nStratum >= 1 && nStratum <= 15 &&
           ReadStamp(reply, 24) == nSentStamp && ReadStamp(reply, 40) != 0;
}

// Both server times can be right, and they agree with each other.
bool AreServerStampsPlausible(double dServerReceived, double dServerSent, std::int64_t tBuilt)
{
    // A server answers within moments; a longer or negative hold means one of
    // the stamps is wrong, and the offset uses both.
    constexpr double kMaxServerHold = 1.0;
    const double dHeld = dServerSent - dServerReceived;
    return IsPlausibleServerTime(dServerReceived, tBuilt) && IsPlausibleServerTime(dServerSent, tBuilt) &&
           dHeld >= 0 && dHeld <= kMaxServerHold;
}

} // namespace

bool IsPlausibleServerTime(double dServerTime, std::int64_t tBuilt)
{
    constexpr double kTwentyYears = 20 * 365.25 * 86400;
    return dServerTime >= static_cast<double>(tBuilt) && dServerTime <= static_cast<double>(tBuilt) + kTwentyYears;
}

SntpStatus SntpQuery(const QString& strServer, int nTimeoutMs, double& dOffset)
{
    QByteArray host;
    QByteArray port;
    if (!SplitServer(strServer, host, port))
        return SntpStatus::BadServer;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* pFound = nullptr;
    // Only the first address getaddrinfo returns is tried.
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &pFound) != 0 || !pFound)
        return SntpStatus::BadServer;
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> found(pFound, ::freeaddrinfo);

    // A connected socket takes datagrams from the server's address only.
    Socket sock(::socket(pFound->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (sock.Get() < 0 || ::connect(sock.Get(), pFound->ai_addr, pFound->ai_addrlen) != 0)
        return SntpStatus::SocketError;

    // Random low bits make our transmit time hard to guess for a forged reply.
    std::random_device random;
    Packet request{};
    request[0] = static_cast<std::uint8_t>((kVersion << 3) | kModeClient);
    const double dSent = UnixNow();
    // The random bits replace about 15 microseconds of the fraction. dSent keeps the unaltered
    // time for the offset.
    const std::uint64_t nSentStamp = (UnixToStamp(dSent) & ~0xFFFFULL) | (random() & 0xFFFFu);
    WriteStamp(request, 40, nSentStamp);
    if (::send(sock.Get(), request.data(), request.size(), 0) != static_cast<ssize_t>(request.size()))
        return SntpStatus::SocketError;

    using Clock = std::chrono::steady_clock;
    // The deadline is on the steady clock, so a wall-clock step during the wait neither stretches
    // nor cuts it. A negative time-out counts as 0.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(nTimeoutMs, 0));
    for (;;) {
        // Each pass polls only for what is left, so dropped replies do not lengthen the total
        // wait.
        const auto nLeft = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (nLeft <= 0)
            return SntpStatus::TimedOut;
        pollfd pfd{sock.Get(), POLLIN, 0};
        const int nReady = ::poll(&pfd, 1, static_cast<int>(nLeft));
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0)
            return nReady == 0 ? SntpStatus::TimedOut : SntpStatus::SocketError;
        Packet reply{};
        // MSG_DONTWAIT keeps a readiness that yields no datagram from blocking past the deadline.
        const ssize_t nRead = ::recv(sock.Get(), reply.data(), reply.size(), MSG_DONTWAIT);
        // Arrival time is taken at once, before any check, so the checks do not add to the
        // measured delay.
        const double dReceived = UnixNow();
        if (nRead < 0 && (errno == EAGAIN || errno == EINTR || errno == ECONNREFUSED))
            continue; // an ICMP refusal is an answer we cannot use either: wait on
        if (nRead < static_cast<ssize_t>(kPacketSize) || !ReplyAnswers(reply, nSentStamp))
            continue;
        const double dServerReceived = StampToUnix(ReadStamp(reply, 32));
        const double dServerSent = StampToUnix(ReadStamp(reply, 40));
        // A server decades off would set every device wrong; such a time is
        // no Internet time, however well the reply is formed.
        if (!AreServerStampsPlausible(dServerReceived, dServerSent, ProgramBuildTime()))
            return SntpStatus::Implausible;
        // Example: sent at 100.0, received by the server at 105.1, sent by it at 105.2, back at
        // 100.3. (5.1 + 4.9) / 2 gives the server 5.0 s ahead.
        dOffset = ((dServerReceived - dSent) + (dServerSent - dReceived)) / 2.0;
        return SntpStatus::Ok;
    }
}

} // namespace plat
