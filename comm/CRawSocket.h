#pragma once
// The TCP transport of DAX controllers and IP thermostats, and the base of
// the telnet transport. The socket's notifications arrive on the controller
// thread; during a command, reads are polled directly.
#include "comm/CLineInterface.h"
#include "platform/AsyncSocket.h"

class CRawSocket : public plat::AsyncSocket, public CLineInterface
{
public:
    explicit CRawSocket(CController* pOwner);
    ~CRawSocket() override;

    int ConnectTarget(const QString& strTarget, int nPort) override;
    int CloseTarget() override;
    QString GetTargetName() const override;
    // Also creates the socket when there is none.
    void ResetState() override;
    int GetInput(QString& strInput) override;
    int PollInput() override;
    int WriteBytes(const uint8_t* pBytes, int nCount) override;
    // Ends as soon as the socket has something to read.
    int WaitForInput(int nMilliseconds) override;
    bool WaitEndsOnInput() const override;

    // Notifications of the socket and of the line interface alike.
    void OnReceive(int nErrorCode) override;
    void OnSend(int nErrorCode) override;
    void OnConnect(int nErrorCode) override;
    void OnClose(int nErrorCode) override;

protected:
    // Received bytes, terminated after nCount: text for the line assembler.
    virtual void OnReceiveData(const char* pBytes, int nCount);
};
