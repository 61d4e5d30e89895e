/*
 * Implements a telnet state machine that takes one byte at a time. Process moves between Data,
 * Command, Option and Sub, passes printable ASCII on as text, and hands each option verb or
 * finished subnegotiation to AnswerOption or AnswerSub. The answers accept SGA, terminal type,
 * terminal speed and NEW-ENVIRON, send a fixed 80 by 60 window size, and refuse every other
 * option. The state and the partly collected subnegotiation live in the object, so a command split
 * between two calls is finished on the next one.
 */
#include "comm/CTelnetProtocol.h"

#include <cstring>

const char* CTelnetProtocol::UserName()
{
    return "cvn";
}

void CTelnetProtocol::Answer(const QByteArray& answer, unsigned char* pReply, int& nReplyLen) const
{
    // An empty answer adds nothing; this is the case for WILL or WONT on NAWS, or an unanswered
    // subnegotiation.
    if (answer.isEmpty() || nReplyLen < 0)
        return;
    // Answers are copied whole or not at all. With 1020 bytes held, a 3-byte answer fits (1023 <
    // 1024) but a 4-byte answer is dropped, not cut.
    if (nReplyLen + answer.size() < REPLY_BUFFER) {
        std::memcpy(pReply + nReplyLen, answer.constData(), size_t(answer.size()));
        nReplyLen += int(answer.size());
    }
}

QByteArray CTelnetProtocol::AnswerOption(unsigned char verb, unsigned char option) const
{
    auto make = [option](unsigned char v) {
        QByteArray a;
        a.append(char(IAC)).append(char(v)).append(char(option));
        return a;
    };
    switch (option) {
    // For these four options the request is mirrored: WILL gets DO, DO gets WILL, WONT gets DONT,
    // and DONT or any other verb gets WONT.
    case OPT_SGA:
    case OPT_TTYPE:
    case OPT_TSPEED:
    case OPT_NEW_ENVIRON:
        switch (verb) {
        case WILL: return make(DO);
        case DO: return make(WILL);
        case WONT: return make(DONT);
        default: return make(WONT);
        }
    case OPT_NAWS:
        // Agreeing to NAWS is followed at once by the window size, which AnswerSub builds from a
        // body holding only the option byte.
        if (verb == DO)
            return make(WILL) + AnswerSub(QByteArray(1, char(OPT_NAWS)));
        if (verb == DONT)
            return make(WONT);
        // A WILL or WONT for NAWS gets no answer.
        return {};
    default:
        // Any other option is refused: WILL or WONT gets DONT, and DO or DONT gets WONT.
        return make(verb == WILL || verb == WONT ? DONT : WONT);
    }
}

// body: the bytes after IAC SB, up to (not including) SE.
QByteArray CTelnetProtocol::AnswerSub(const QByteArray& body) const
{
    if (body.isEmpty())
        return {};
    const unsigned char option = static_cast<unsigned char>(body[0]);
    // send is true only when the second body byte is SEND. Terminal type, speed and environment
    // get no answer otherwise; NAWS answers either way.
    const bool send = body.size() > 1 && static_cast<unsigned char>(body[1]) == TEL_SEND;
    QByteArray a;
    a.append(char(IAC)).append(char(SB)).append(char(option));
    switch (option) {
    case OPT_NAWS:
        // Width 80 and height 60, each as a 16-bit number with the high byte first.
        a.append(char(0)).append(char(80)).append(char(0)).append(char(60));
        break;
    case OPT_TTYPE:
        if (!send)
            return {};
        a.append(char(TEL_IS)).append("VT100");
        break;
    case OPT_TSPEED:
        if (!send)
            return {};
        a.append(char(TEL_IS)).append("9600,9600");
        break;
    case OPT_NEW_ENVIRON: {
        if (!send)
            return {};
        a.append(char(TEL_IS));
        QByteArray tail;
        // Index 2 skips the option byte and SEND, so the loop walks the VAR and USERVAR requests
        // that follow. An IAC in the body stops the walk.
        int i = 2;
        while (i < body.size()) {
            const unsigned char type = static_cast<unsigned char>(body[i]);
            if (type == IAC)
                break;
            if (type != ENV_VAR && type != ENV_USERVAR) {
                ++i; // not a variable request: skip
                continue;
            }
            ++i;
            QByteArray name;
            while (i < body.size()) {
                const unsigned char c = static_cast<unsigned char>(body[i]);
                if (c == ENV_VAR || c == ENV_USERVAR || c == IAC)
                    break;
                if (name.size() < MAX_NAME)
                    name.append(char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
                ++i;
            }
            if (name.isEmpty()) {
                // A request without a name is answered with its type byte alone. These bytes are
                // collected in tail and placed after the named variables.
                tail.append(char(type == ENV_VAR ? ENV_VAR : ENV_USERVAR));
                continue;
            }
            a.append(char(type)).append(name).append(char(ENV_VALUE));
            // Every named variable is returned with an empty value except VAR "USER", which gets
            // UserName().
            if (type == ENV_VAR && name == "USER")
                a.append(UserName());
        }
        a.append(tail);
        break;
    }
    default:
        return {};
    }
    a.append(char(IAC)).append(char(SE));
    return a;
}

void CTelnetProtocol::Process(const unsigned char* pData, int nCount, unsigned char* pReply, int& nReplyLen,
                              QString& strText)
{
    for (int i = 0; i < nCount; ++i) {
        const unsigned char c = pData[i];
        switch (m_state) {
        case Data:
            // IAC starts a command. Carriage return and line feed each become a line feed, so CR
            // LF gives two. Any other byte outside printable ASCII is dropped.
            if (c == IAC)
                m_state = Command;
            else if (c == '\r' || c == '\n')
                strText.append(QLatin1Char('\n'));
            else if (c >= 0x20 && c < 0x7F)
                strText.append(QLatin1Char(char(c)));
            break;
        case Command:
            if (c == SB) {
                m_state = Sub;
                m_command.clear();
                m_overflow = false;
            } else if (c == WILL || c == WONT || c == DO || c == DONT) {
                m_verb = c;
                m_state = Option;
            } else {
                // This branch also ends IAC IAC, so the escaped 0xFF byte is dropped like any
                // other non-printable byte.
                m_state = Data; // a command without option: dropped, no answer
            }
            break;
        case Option:
            Answer(AnswerOption(m_verb, c), pReply, nReplyLen);
            m_state = Data;
            break;
        case Sub:
            if (c == SE) {
                // Drop the IAC that precedes SE.
                if (!m_command.isEmpty() && static_cast<unsigned char>(m_command.back()) == IAC)
                    m_command.chop(1);
                if (!m_overflow)
                    Answer(AnswerSub(m_command), pReply, nReplyLen);
                m_command.clear();
                m_state = Data;
            } else if (m_command.size() + 3 < COMMAND_BUFFER) { // IAC SB and SE count too
                m_command.append(char(c));
            } else {
                m_overflow = true; // too long: skipped to its end, never answered
            }
            break;
        }
    }
}
