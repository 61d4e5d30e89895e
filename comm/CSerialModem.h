#pragma once
// A dial-up modem on a serial port: initialises the modem, dials, and once
// connected carries the controller's lines like a plain serial port.
#include "comm/CSerialPort.h"

class CSerialModem : public CSerialPort
{
public:
    static constexpr const char16_t* INIT_STRING = u"AT&FH0Q0V1E0X4&C1&D2";

    explicit CSerialModem(CController* pOwner);
    ~CSerialModem() override;

    // Opens COM<nPort> (9600 8-N-1, hardware handshaking), initialises and
    // dials "AT" + strDialString. 1 connected; 0 no answer, "BUSY", "NO
    // CARRIER" or "NO DIAL TONE"; a negative line code when the wait was cut
    // short. Every failure closes the port, so a reconnect can open it again.
    int ConnectTarget(const QString& strDialString, int nPort) override;
    int CloseTarget() override;
    // Escapes to command mode and hangs up when connected, then closes the port.
    int HangUp();

    // Reply time-outs ("Intervals": "ModemInitTimeout", "ModemDialTimeout").
    static int InitTimeout();
    static int DialTimeout();

private:
    int Fail(int nResult);
};
