#pragma once
#include <QByteArray>
#include <QString>

// Strips telnet commands from received bytes and answers the option
// negotiation of a terminal server. A command split across two received
// blocks is completed with the second one.
class CTelnetProtocol
{
public:
    enum : unsigned char {
        SE = 240, SB = 250, WILL = 251, WONT = 252, DO = 253, DONT = 254, IAC = 255,
        OPT_ECHO = 1, OPT_SGA = 3, OPT_TTYPE = 24, OPT_NAWS = 31, OPT_TSPEED = 32, OPT_NEW_ENVIRON = 39,
        TEL_IS = 0, TEL_SEND = 1,
        ENV_VAR = 0, ENV_VALUE = 1, ENV_USERVAR = 3,
    };
    static constexpr int COMMAND_BUFFER = 2048;
    static constexpr int REPLY_BUFFER = 1024;
    static constexpr int MAX_NAME = 63;

    // Scans nCount received bytes once. Plain text goes to strText (a carriage
    // return or line feed becomes a line feed); answers are appended to
    // pReply while they fit below REPLY_BUFFER bytes, nReplyLen counting them.
    void Process(const unsigned char* pData, int nCount, unsigned char* pReply, int& nReplyLen, QString& strText);

    // The user name given for the NEW-ENVIRON variable "USER".
    static const char* UserName();

private:
    enum State { Data, Command, Option, Sub };
    void Answer(const QByteArray& answer, unsigned char* pReply, int& nReplyLen) const;
    QByteArray AnswerOption(unsigned char verb, unsigned char option) const;
    QByteArray AnswerSub(const QByteArray& body) const;

    State m_state = Data;
    unsigned char m_verb = 0;
    QByteArray m_command; // subnegotiation bytes after IAC SB, up to SE
    bool m_overflow = false;
};
