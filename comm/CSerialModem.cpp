/*
 * Connects a dial-up modem over a serial port. ConnectTarget opens the port and sends INIT_STRING,
 * then waits for "OK". It then sends "AT" plus the dial string and waits for "CONNECT" or a
 * failure reply, keeping capture on while the replies are read. Every failure path goes through
 * Fail, which ends capture, clears m_bConnected and closes the port. HangUp pauses around "+++",
 * sends ATH0 and closes the port; the destructor and CloseTarget both end there.
 */
#include "comm/CSerialModem.h"

#include "comm/ControllerMessages.h"
#include "platform/Cp1252.h"
#include "platform/CJovSettings.h"
#include "res/StringIds.h"

#include <QThread>

CSerialModem::CSerialModem(CController* pOwner) : CSerialPort(pOwner) {}

CSerialModem::~CSerialModem()
{
    // m_bConnected is true from the moment the port opens (CSerialPort::Open sets it), so a modem
    // left mid-dial is hung up as well.
    if (m_bConnected)
        HangUp();
}

int CSerialModem::InitTimeout()
{
    return settings::ModemInitTimeout.Read();
}

int CSerialModem::DialTimeout()
{
    return settings::ModemDialTimeout.Read();
}

int CSerialModem::Fail(int nResult)
{
    SetCapture(false);
    m_bConnected = false;
    // A port left open would refuse the next connect.
    Close();
    PostStatus(IDS_CONN_DISCONNECTED);
    return nResult;
}

int CSerialModem::ConnectTarget(const QString& strDialString, int nPort)
{
    Log(2, u"%S()  trying to connect to COMM %d with dialstring \"%s\"", "CSerialModem::ConnectTarget", nPort,
        strDialString);
    m_strTarget = strDialString;
    m_nPort = nPort;
    if (!OpenPort("CSerialModem::ConnectTarget", nPort))
        return 0;
    Setup(9600, 8, EParNone, EStop1);
    SetupHandshaking(EHandshakeHardware);
    PostStatus(IDS_CONN_PENDING);
    m_bConnected = true;
    SetCapture(true);

    WriteLine(QString::fromUtf16(INIT_STRING));
    QString strLine;
    // Each reply line gets a fresh InitTimeout. Lines without "OK", such as an echo or a blank
    // line, are logged and the wait continues, so a modem that keeps answering something else
    // keeps the loop running.
    for (;;) {
        const int nResult = ReadLine(strLine, InitTimeout());
        if (nResult == 0) {
            Log(3, u"%S()  no response from modem on initialization", "CSerialModem::ConnectTarget");
            return Fail(0);
        }
        if (nResult < 0)
            return Fail(nResult);
        Log(2, u"%S()  initialization response from modem was \"%s\"", "CSerialModem::ConnectTarget", strLine);
        // This is a substring test, so any line holding "OK" ends the initialisation.
        if (strLine.contains(u"OK"))
            break;
    }

    WriteLine(plat::Format(u"AT%s", strDialString));
    for (;;) {
        const int nResult = ReadLine(strLine, DialTimeout());
        if (nResult == 0) {
            Log(3, u"%S()  no response from modem on dialing", "CSerialModem::ConnectTarget");
            return Fail(0);
        }
        if (nResult < 0)
            return Fail(nResult);
        Log(2, u"%S()  dial response received from modem was \"%s\"", "CSerialModem::ConnectTarget", strLine);
        // These replies are checked before "CONNECT". Any line matching neither set is logged, and
        // the modem is read again with a fresh DialTimeout.
        if (strLine.contains(u"NO DIAL TONE") || strLine.contains(u"NO CARRIER") || strLine.contains(u"BUSY"))
            return Fail(0);
        if (strLine.contains(u"CONNECT")) {
            Log(2, u"%S()  opened %s", "CSerialModem::ConnectTarget", plat::Format(u"COM%d", nPort));
            SetCapture(false);
            PostStatus(IDS_CONN_ESTABLISHED);
            OnConnect(0);
            return 1;
        }
    }
}

int CSerialModem::CloseTarget()
{
    return HangUp();
}

int CSerialModem::HangUp()
{
    if (m_bConnected) {
        // Plain pauses: the escape needs its quiet time also when the thread
        // is stopping.
        QThread::msleep(200);
        const uint8_t escape[3] = {'+', '+', '+'};
        WriteBytes(escape, 3);
        QThread::msleep(100);
        // Written directly: the hang-up must reach the modem also while the
        // program is going offline, when line writes are refused.
        PostTrace(QStringLiteral("ATH0"), TRACE_TX);
        const QByteArray hangUp = plat::ToCp1252(QStringLiteral("ATH0\r"));
        WriteBytes(reinterpret_cast<const uint8_t*>(hangUp.constData()), int(hangUp.size()));
    }
    // The port is closed and disconnection is posted even when the line was not connected, so
    // CloseTarget on an idle line still returns 1.
    Close();
    m_bConnected = false;
    PostStatus(IDS_CONN_DISCONNECTED);
    return 1;
}
