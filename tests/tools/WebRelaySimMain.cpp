// The simulated web relay as a program of its own, for trying the program by
// hand: it listens on loopback, prints its port and answers until killed.
// Its clock follows this machine's local time.
#include "sim/WebRelaySim.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

int main()
{
    sim::WebRelaySim relay;
    std::printf("%u\n", static_cast<unsigned>(relay.Port()));
    std::fflush(stdout);
    for (;;) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        relay.SetValue("time", std::to_string(static_cast<long long>(now + local.tm_gmtoff)));
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}
