/*
 * Opens the serial port, sends the test command and classifies the first line that is not the
 * echo, then closes the port on every path after a successful open.
 */
#include "dialogs/ModemTest.h"

#include "comm/CSerialModem.h"

#include <QElapsedTimer>

#include <cstring>

EModemTest TestModem(const QString& strPort, int nTimeoutMs)
{
    // No controller owns this line: nothing is traced or logged for it.
    CSerialModem modem(nullptr);
    // Any nonzero result from Open is reported as PortInUse.
    if (modem.Open(strPort, 0, 0, false) != 0)
        return EModemTest::PortInUse;
    modem.Setup(9600, 8, plat::SerialPort::EParNone, plat::SerialPort::EStop1);
    modem.SetupHandshaking(plat::SerialPort::EHandshakeHardware);
    modem.SetCapture(true);
    const int nLength = static_cast<int>(std::strlen(kModemTestCommand));
    EModemTest result = EModemTest::NoResponse;
    if (modem.WriteBytes(reinterpret_cast<const uint8_t*>(kModemTestCommand), nLength) == nLength) {
        // The expected echo is the command without its final '\r'.
        const QString strEcho = QString::fromLatin1(kModemTestCommand, nLength - 1);
        QElapsedTimer timer;
        timer.start();
        QString strLine;
        for (;;) {
            // The time left is worked out again on each pass, so the echo and the answer share one
            // time-out. A ReadLine result other than 1 ends the wait with NoResponse.
            const int nLeft = nTimeoutMs - static_cast<int>(timer.elapsed());
            if (nLeft < 0 || modem.ReadLine(strLine, nLeft) != 1)
                break;
            if (strLine == strEcho)
                continue;
            // Only the first line that is not the echo decides: "OK" gives Working, while
            // something like "ERROR" stays NoResponse.
            if (strLine.contains(u"OK"))
                result = EModemTest::Working;
            break;
        }
    }
    modem.Close();
    return result;
}
