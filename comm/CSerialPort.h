#pragma once
// The RS-232 transport of KAZ controllers: a serial port whose received text
// goes to the line assembler. Reads happen on the controller thread, on each
// serial event and while a command polls for its reply.
#include "comm/CLineInterface.h"
#include "comm/CSerialEx.h"

class CSerialPort : public CSerialEx, public CLineInterface
{
public:
    // One read takes at most this many bytes; a full read is followed by another.
    static constexpr int READ_CHUNK = 1023;
    static constexpr int WRITE_TIMEOUT = 5000;

    explicit CSerialPort(CController* pOwner);
    ~CSerialPort() override;

    // An open port carries data: the line counts as connected until closed,
    // also when it was opened without ConnectTarget (the wizard's modem test).
    int Open(const QString& strPort, unsigned nInQueue = 0, unsigned nOutQueue = 0, bool bStartListener = true) override;
    void Close() override;

    // Opens COM<nPort> at 9600 8-N-1 without handshaking; 1 connected, 0 failed.
    int ConnectTarget(const QString& strTarget, int nPort) override;
    int CloseTarget() override;
    QString GetTargetName() const override;
    int GetInput(QString& strInput) override;
    int PollInput() override;
    // Bytes written (all unless the time-out passed), -1 when the port is closed.
    int WriteBytes(const uint8_t* pBytes, int nCount) override;

    void OnSerialEvent(plat::WPARAM wParam, plat::LPARAM lParam) override;
    // Reads what is waiting, in pieces of READ_CHUNK bytes; bytes that are not
    // plain printable text or white space become ".".
    void OnReceive(int nErrorCode) override;
    void OnClose(int nErrorCode) override;
    void OnSend(int nErrorCode) override;
    void OnConnect(int nErrorCode) override;

protected:
    // Opens "COM<nPort>"; logs the failure with the function's name.
    bool OpenPort(const char* pszFunction, int nPort);
    // One read of what is waiting, at most nLength bytes; the count read.
    virtual size_t ReadChunk(char* pBuffer, size_t nLength);
};
