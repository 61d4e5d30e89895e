#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace sim {

// A time server on loopback UDP: answers each client request after the
// answer's settings, with its clock running dClockOffset seconds ahead of
// this machine's.
class SntpSim
{
public:
    struct Answer
    {
        double dClockOffset = 0;
        int nMode = 4;       // 4 server
        int nStratum = 2;
        int nLeap = 0;       // 3 unsynchronised
        bool bWrongOriginate = false;
        bool bZeroTransmit = false;
        bool bSilent = false;
        // The receive time as sent, a raw stamp (seconds since 1900 in the
        // upper half), in place of the server's clock.
        std::optional<std::uint64_t> nReceiveStamp = std::nullopt;
        // Seconds the receive time lies before the transmit time: how long
        // the server says it held the request (negative: after it).
        double dHeld = 0;
    };

    SntpSim();
    ~SntpSim();
    SntpSim(const SntpSim&) = delete;
    SntpSim& operator=(const SntpSim&) = delete;

    std::uint16_t Port() const { return m_nPort; }
    void SetAnswer(const Answer& answer);
    // Client requests received so far (mode 3 packets of full length).
    int Requests() const { return m_nRequests; }

private:
    void Run();

    int m_fd = -1;
    int m_wake[2] = {-1, -1};
    std::uint16_t m_nPort = 0;
    std::atomic<int> m_nRequests{0};
    mutable std::mutex m_mutex;
    Answer m_answer;
    std::thread m_thread;
};

} // namespace sim
