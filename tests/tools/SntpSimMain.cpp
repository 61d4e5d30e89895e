// The simulated time server as a program of its own, for trying the clock
// dialogs by hand: it listens on loopback UDP, prints its port and answers
// until killed. "--offset SECONDS" runs its clock ahead of this machine's;
// "--receive-stamp HEX" sends that raw receive time (seconds since 1900 in
// the upper 32 bits) in every reply; "--held SECONDS" puts the receive time
// that long before the transmit time (negative: after it).
//   sntp_sim --receive-stamp 0
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "sim/SntpSim.h"

int main(int argc, char* argv[])
{
    sim::SntpSim::Answer answer;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 == argc) {
            std::fprintf(stderr, "%s needs a value\n", argv[i]);
            return 2;
        }
        if (std::strcmp(argv[i], "--offset") == 0) {
            answer.dClockOffset = std::strtod(argv[i + 1], nullptr);
        } else if (std::strcmp(argv[i], "--receive-stamp") == 0) {
            answer.nReceiveStamp = std::strtoull(argv[i + 1], nullptr, 16);
        } else if (std::strcmp(argv[i], "--held") == 0) {
            answer.dHeld = std::strtod(argv[i + 1], nullptr);
        } else {
            std::fprintf(stderr, "usage: %s [--offset SECONDS] [--receive-stamp HEX] [--held SECONDS]\n", argv[0]);
            return 2;
        }
    }
    sim::SntpSim server;
    server.SetAnswer(answer);
    std::printf("%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(60));
}
