#pragma once
// The simulated IP thermostat on loopback TCP: the line device answers every
// received line through a PovYilThermostat.
#include <mutex>

#include "sim/LineDevice.h"
#include "sim/PovYilThermostat.h"

namespace sim {

class PovYilServer : public LineDevice
{
public:
    PovYilServer() : LineDevice(Transport::Tcp) {}

    // Runs f on the thermostat under the server's lock (the server answers on
    // its own thread): server.With([](PovYilThermostat& t) { t.Set("name", "Hall"); }).
    template <class F>
    auto With(F f)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return f(m_thermostat);
    }

protected:
    Reply OnLine(const std::string& line) override;

private:
    std::mutex m_lock;
    PovYilThermostat m_thermostat;
};

} // namespace sim
