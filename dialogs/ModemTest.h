#pragma once
// The controller wizard's modem test: a few bytes to the modem on a serial
// port and a look at its answer.
#include <QString>

enum class EModemTest
{
    Working,      // the modem answered "OK"
    NoResponse,   // silence, or an answer other than "OK"
    PortInUse,    // the port could not be opened
};

// The bytes written: reset result codes, verbose results, echo off.
inline constexpr char kModemTestCommand[] = "ATQ0V1E0X4\r";

// Opens strPort ("COM<n>" or a device path) at 9600 8-N-1 with hardware
// handshaking, writes the test command and waits up to nTimeoutMs for the
// answer, then closes the port. A modem whose echo is still on repeats the
// command first; that echo is passed over.
EModemTest TestModem(const QString& strPort, int nTimeoutMs);
