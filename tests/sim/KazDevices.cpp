/*
 * Puts KAZ controller models on line devices: controller replies go out as lines after the set
 * delay, and the modem's connected far end is a controller.
 */
#include "sim/KazDevices.h"

namespace sim {

Reply KazControllerDevice::OnLine(const std::string& line)
{
    return Reply::Lines(m_kaz.OnLine(line), m_nReplyDelayMs.load());
}

ModemDevice::ModemDevice(Transport transport) : LineDevice(transport)
{
    // The far end hands each line to m_kaz.
    m_modem.SetFarEnd([this](const std::string& line) { return m_kaz.OnLine(line); });
}

std::string ModemDevice::OnBytes(const std::string& bytes)
{
    return m_modem.OnBytes(bytes);
}

Reply ModemDevice::OnLine(const std::string& line)
{
    const Modem::Answer a = m_modem.OnLine(line);
    return Reply::Lines(a.lines, a.delayMs);
}

} // namespace sim
