/*
 * Runs a UDP time server on a loopback port that the system picks. The constructor binds, reads
 * the port back and starts a thread in Run, which waits on the socket and a wake pipe together.
 * Each reply follows a copy of the Answer taken under the mutex, so SetAnswer may be called from
 * another thread at any time. The destructor writes to the pipe to end Run and joins it before
 * closing the descriptors.
 */
#include "sim/SntpSim.h"

#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {

using Packet = std::array<std::uint8_t, 48>;

std::uint64_t NtpNow(double dOffset)
{
    using namespace std::chrono;
    // Adding 2208988800 moves the Unix epoch to the 1900 epoch that the stamps use. The upper 32
    // bits hold the whole seconds and the lower 32 hold the fraction times 2^32, so half a second
    // gives 0x80000000.
    const double dSeconds = duration<double>(system_clock::now().time_since_epoch()).count() + dOffset + 2208988800.0;
    const auto nWhole = static_cast<std::uint64_t>(dSeconds);
    const auto nFraction = static_cast<std::uint64_t>((dSeconds - static_cast<double>(nWhole)) * 4294967296.0);
    return ((nWhole & 0xFFFFFFFFu) << 32) | nFraction;
}

void Put(Packet& p, std::size_t nOffset, std::uint64_t v)
{
    // Writes the stamp most significant byte first, in network order.
    for (std::size_t i = 0; i < 8; ++i)
        p[nOffset + i] = static_cast<std::uint8_t>(v >> (56 - 8 * i));
}

} // namespace

SntpSim::SntpSim()
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLen = sizeof(addr);
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &nLen) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0)
        throw std::runtime_error("SntpSim: no loopback socket");
    m_nPort = ntohs(addr.sin_port);
    // The thread starts last, once the socket, the pipe and the port are all set.
    m_thread = std::thread([this] { Run(); });
}

SntpSim::~SntpSim()
{
    const char c = 0;
    (void)!::write(m_wake[1], &c, 1);
    m_thread.join();
    ::close(m_fd);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void SntpSim::SetAnswer(const Answer& answer)
{
    std::lock_guard lock(m_mutex);
    m_answer = answer;
}

void SntpSim::Run()
{
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        Packet request{};
        sockaddr_in from{};
        socklen_t nFromLen = sizeof(from);
        const ssize_t n = ::recvfrom(m_fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&from),
                                     &nFromLen);
        // Only client requests of exactly 48 bytes with mode 3 in the low three bits are counted
        // and answered; a silent answer is still counted.
        if (n != static_cast<ssize_t>(request.size()) || (request[0] & 7) != 3)
            continue;
        ++m_nRequests;
        Answer answer;
        {
            std::lock_guard lock(m_mutex);
            answer = m_answer;
        }
        if (answer.bSilent)
            continue;
        Packet reply{};
        // Leap goes in the top two bits, version 4 in the middle three and mode in the low three;
        // the defaults give 0x24.
        reply[0] = static_cast<std::uint8_t>((answer.nLeap << 6) | (4 << 3) | (answer.nMode & 7));
        reply[1] = static_cast<std::uint8_t>(answer.nStratum);
        Put(reply, 16, NtpNow(answer.dClockOffset));
        const std::uint64_t nReceived =
            answer.nReceiveStamp ? *answer.nReceiveStamp : NtpNow(answer.dClockOffset - answer.dHeld);
        std::uint64_t nOriginate = 0;
        for (std::size_t i = 40; i < 48; ++i)
            nOriginate = (nOriginate << 8) | request[i];
        // The originate stamp echoes the request's transmit stamp, and flipping bit 16 makes it
        // differ from what the client sent.
        Put(reply, 24, answer.bWrongOriginate ? nOriginate ^ 0x10000 : nOriginate);
        // Subtracting dHeld from the offset puts the receive time dHeld seconds before the
        // transmit time written next.
        Put(reply, 32, nReceived);
        Put(reply, 40, answer.bZeroTransmit ? 0 : NtpNow(answer.dClockOffset));
        ::sendto(m_fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), nFromLen);
    }
}

} // namespace sim
