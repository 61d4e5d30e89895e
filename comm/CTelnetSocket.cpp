/*
 * Runs each received block through this socket's own telnet state machine. The remaining text goes
 * to the line assembler, and any negotiation answers are sent straight back.
 */
#include "comm/CTelnetSocket.h"

void CTelnetSocket::OnReceiveData(const char* pBytes, int nCount)
{
    unsigned char reply[CTelnetProtocol::REPLY_BUFFER] = {};
    int nReplyLen = 0;
    QString strText;
    m_protocol.Process(reinterpret_cast<const unsigned char*>(pBytes), nCount, reply, nReplyLen, strText);
    AddInput(strText);
    if (nReplyLen > 0)
        Send(reply, nReplyLen);
}
