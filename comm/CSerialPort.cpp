/*
 * Ties the serial port to the line interface. ConnectTarget opens COM<n> at 9600 8-N-1 without
 * handshaking. Received bytes are read in READ_CHUNK pieces, reduced to printable text, decoded as
 * CP1252 and handed to AddInput. Writes wait at most WRITE_TIMEOUT. Input is read either when
 * OnSerialEvent unpacks a WMU_SERIAL_EVENT, or directly by GetInput and PollInput. m_bConnected
 * follows Open and Close, and OnReceive reads nothing while it is false.
 */
#include "comm/CSerialPort.h"

#include "comm/ControllerMessages.h"
#include "platform/Cp1252.h"
#include "res/StringIds.h"
#include "platform/CJovSettings.h"

CSerialPort::CSerialPort(CController* pOwner) : CLineInterface(pOwner) {}

CSerialPort::~CSerialPort() = default;

int CSerialPort::Open(const QString& strPort, unsigned nInQueue, unsigned nOutQueue, bool bStartListener)
{
    const int nError = CSerialEx::Open(strPort, nInQueue, nOutQueue, bStartListener);
    if (nError == 0)
        m_bConnected = true;
    return nError;
}

void CSerialPort::Close()
{
    CSerialEx::Close();
    m_bConnected = false;
}

bool CSerialPort::OpenPort(const char* pszFunction, int nPort)
{
    if (nPort == 0)
        Log(4, u"%S()  unable to open port %d; invalid port", pszFunction, nPort);
    const QString strName = plat::Format(u"COM%d", nPort);
    // Queue sizes of 0 leave the system's own sizes. The listener is started so that serial events
    // are posted to this thread.
    const int nError = Open(strName, 0, 0, true);
    if (nError != 0) {
        Log(4, u"%S()  unable to open %s; error = %d", pszFunction, strName, nError);
        return false;
    }
    return true;
}

int CSerialPort::ConnectTarget(const QString& strTarget, int nPort)
{
    Log(2, u"%S()  trying to connect to COMM %d", "CSerialPort::ConnectTarget", nPort);
    m_strTarget = strTarget;
    m_nPort = nPort;
    if (!OpenPort("CSerialPort::ConnectTarget", nPort))
        return 0;
    Setup(9600, 8, EParNone, EStop1);
    SetupHandshaking(EHandshakeOff);
    m_bConnected = true;
    Log(2, u"%S()  opened %s", "CSerialPort::ConnectTarget", plat::Format(u"COM%d", nPort));
    OnConnect(0);
    return 1;
}

int CSerialPort::CloseTarget()
{
    Close();
    m_bConnected = false;
    PostStatus(IDS_CONN_DISCONNECTED);
    return 1;
}

QString CSerialPort::GetTargetName() const
{
    return plat::Format(u"%d", m_nPort);
}

int CSerialPort::GetInput(QString& strInput)
{
    // Reads whatever is waiting first, so a command polling for its reply gets bytes that no
    // WMU_SERIAL_EVENT has delivered yet.
    if (IsOpen())
        OnReceive(0);
    return CLineInterface::GetInput(strInput);
}

int CSerialPort::PollInput()
{
    if (IsOpen())
        OnReceive(0);
    return CLineInterface::PollInput();
}

int CSerialPort::WriteBytes(const uint8_t* pBytes, int nCount)
{
    if (!IsOpen() || nCount < 0)
        return -1;
    size_t nWritten = 0;
    plat::SerialPort::Write(pBytes, size_t(nCount), &nWritten, WRITE_TIMEOUT);
    // The result is the count actually written, so a count below nCount means the time-out passed.
    return int(nWritten);
}

void CSerialPort::OnSerialEvent(plat::WPARAM wParam, plat::LPARAM)
{
    // Undoes CSerialEx's packing. For example, wParam 0x00020001 gives events 0x0001 and errors 2.
    const std::uint32_t events = std::uint32_t(wParam & 0xFFFF);
    const int nErrors = int((wParam >> 16) & 0xFFFF);
    // The line states are asked as the port reports their change; nothing
    // here depends on them.
    if (events & plat::EV_CTS)
        GetCTS();
    if (events & plat::EV_DSR)
        GetDSR();
    if (events & plat::EV_RLSD)
        GetRLSD();
    if (events & plat::EV_RXCHAR)
        OnReceive(nErrors);
}

void CSerialPort::OnReceive(int)
{
    // While the program is closing, nothing is read from the port.
    if (g_bClosing)
        return;
    if (!m_bConnected) {
        Log(3, u"CSerialPort::OnReceive()  receive when not connected");
        return;
    }
    char buffer[READ_CHUNK];
    size_t nRead = 0;
    do {
        nRead = ReadChunk(buffer, sizeof buffer);
        if (nRead == 0)
            break;
        for (size_t i = 0; i < nRead; ++i) {
            const unsigned char c = static_cast<unsigned char>(buffer[i]);
            const bool bPrintable = c >= 0x20 && c < 0x7F;
            const bool bWhite = c == ' ' || (c >= 0x09 && c <= 0x0D);
            // Tab, line feed, vertical tab, form feed and carriage return pass as white space. Any
            // other control byte, and every byte from 0x80 up, becomes '.', so the CP1252 decode
            // only sees ASCII.
            if (c >= 0x80 || (!bPrintable && !bWhite))
                buffer[i] = '.';
        }
        AddInput(plat::FromCp1252(buffer, qsizetype(nRead)));
    } while (nRead == sizeof buffer);
}

// Only the count read is returned; a result of 0 ends OnReceive's loop.
size_t CSerialPort::ReadChunk(char* pBuffer, size_t nLength)
{
    size_t nRead = 0;
    Read(pBuffer, nLength, &nRead);
    return nRead;
}

void CSerialPort::OnClose(int)
{
    PostStatus(IDS_CONN_DISCONNECTED);
}

void CSerialPort::OnSend(int) {}

void CSerialPort::OnConnect(int nErrorCode)
{
    // The connection is posted before the line interface runs its own connect handling.
    PostStatus(IDS_CONN_ESTABLISHED);
    CLineInterface::OnConnect(nErrorCode);
}
