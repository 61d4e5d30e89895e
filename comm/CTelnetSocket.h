#pragma once
// TCP to a terminal server: telnet commands are stripped from the received
// bytes and the option negotiation is answered.
#include "comm/CRawSocket.h"
#include "comm/CTelnetProtocol.h"

class CTelnetSocket : public CRawSocket
{
public:
    using CRawSocket::CRawSocket;

protected:
    void OnReceiveData(const char* pBytes, int nCount) override;

private:
    CTelnetProtocol m_protocol;
};
