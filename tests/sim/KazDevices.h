#pragma once
// The stand-in KAZ controller and modem on a line: a pseudo-terminal (what a
// serial port opens) or loopback TCP (a terminal server).
#include <atomic>

#include "sim/KazController.h"
#include "sim/LineDevice.h"
#include "sim/Modem.h"

namespace sim {

class KazControllerDevice : public LineDevice
{
public:
    explicit KazControllerDevice(Transport transport = Transport::Pty) : LineDevice(transport) {}
    ~KazControllerDevice() override { Stop(); }

    KazController& Kaz() { return m_kaz; }
    // Every answer goes out this long after its frame came; 0: at once.
    void SetReplyDelay(int nMs) { m_nReplyDelayMs = nMs; }

protected:
    Reply OnLine(const std::string& line) override;

private:
    KazController m_kaz;
    std::atomic<int> m_nReplyDelayMs{0};
};

// A modem whose far end, once connected, is a KAZ controller.
class ModemDevice : public LineDevice
{
public:
    explicit ModemDevice(Transport transport = Transport::Pty);
    ~ModemDevice() override { Stop(); }

    Modem& GetModem() { return m_modem; }
    KazController& Kaz() { return m_kaz; }

protected:
    std::string OnBytes(const std::string& bytes) override;
    Reply OnLine(const std::string& line) override;

private:
    Modem m_modem;
    KazController m_kaz;
};

} // namespace sim
