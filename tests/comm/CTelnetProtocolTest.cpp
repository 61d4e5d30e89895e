/*
 * Drives CTelnetProtocol::Process with raw byte strings and checks two outputs separately: the
 * answer bytes it writes into a reply buffer, and the text it passes on. Feed wraps one Process
 * call on a fresh reply buffer of REPLY_BUFFER bytes and returns both outputs together. The
 * one-argument Feed builds a new parser for each call. The two-argument Feed keeps one parser
 * across calls, so state carried between blocks can be tested. Inputs and expected answers are
 * built with B from plain integers, so each case reads as the exact telnet bytes.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "comm/CTelnetProtocol.h"

namespace {

// Single command bytes, for places where one byte is appended on its own rather than through a B
// list.
constexpr char IAC = char(255), DO = char(253);

// Builds a byte array from integers, each narrowed to char, so values above 127 such as 255 go in
// as that raw byte.
QByteArray B(std::initializer_list<int> bytes)
{
    QByteArray a;
    for (int b : bytes)
        a.append(char(b));
    return a;
}

struct Parsed
{
    QByteArray replies;
    QString text;
};

Parsed Feed(CTelnetProtocol& p, const QByteArray& in)
{
    // Zero-filled buffer sized by the parser's own constant; after Process, len is read back as
    // the number of answer bytes it wrote.
    unsigned char reply[CTelnetProtocol::REPLY_BUFFER] = {};
    int len = 0;
    Parsed r;
    p.Process(reinterpret_cast<const unsigned char*>(in.constData()), int(in.size()), reply, len, r.text);
    // Only the first len bytes are kept, so the unused zeros of the buffer never show up as answer
    // bytes.
    r.replies = QByteArray(reinterpret_cast<const char*>(reply), len);
    return r;
}

Parsed Feed(const QByteArray& in)
{
    // A new parser for every call, so no half-read command from an earlier input can carry over.
    CTelnetProtocol p;
    return Feed(p, in);
}

// One table row: the input bytes and the exact answer bytes expected, while no text is ever
// expected.
struct NegotiationCase
{
    const char* name;
    QByteArray in;
    QByteArray answer;
};

TEST(CTelnetProtocol, AnswersNegotiationByteForByte)
{
    // The window-size report the parser is expected to send: IAC SB, option 31, width 0,80 and
    // height 0,60 as two-byte values, then IAC SE.
    const QByteArray naws = B({255, 250, 31, 0, 80, 0, 60, 255, 240});
    // Each input is one complete command. The table pins which options are agreed (SGA, TTYPE,
    // TSPEED, NEW-ENVIRON, NAWS) and which are refused. It also pins which commands and
    // subnegotiations get no answer at all. NEW-ENVIRON answers upper-case the requested names.
    const NegotiationCase cases[] = {
        {"WILL ECHO refused", B({255, 251, 1}), B({255, 254, 1})},
        {"DO ECHO refused", B({255, 253, 1}), B({255, 252, 1})},
        {"WONT ECHO", B({255, 252, 1}), B({255, 254, 1})},
        {"DONT ECHO", B({255, 254, 1}), B({255, 252, 1})},
        {"WILL SGA agreed", B({255, 251, 3}), B({255, 253, 3})},
        {"DO SGA agreed", B({255, 253, 3}), B({255, 251, 3})},
        {"WONT SGA", B({255, 252, 3}), B({255, 254, 3})},
        {"DONT SGA", B({255, 254, 3}), B({255, 252, 3})},
        {"DO TTYPE", B({255, 253, 24}), B({255, 251, 24})},
        {"DO TSPEED", B({255, 253, 32}), B({255, 251, 32})},
        {"DO NEW-ENVIRON", B({255, 253, 39}), B({255, 251, 39})},
        {"DO STATUS refused", B({255, 253, 5}), B({255, 252, 5})},
        {"WILL 36 refused", B({255, 251, 36}), B({255, 254, 36})},
        {"DO NAWS with the window size", B({255, 253, 31}), B({255, 251, 31}) + naws},
        {"DONT NAWS", B({255, 254, 31}), B({255, 252, 31})},
        {"WILL NAWS unanswered", B({255, 251, 31}), {}},
        {"WONT NAWS unanswered", B({255, 252, 31}), {}},
        {"NAWS subnegotiation", B({255, 250, 31, 255, 240}), naws},
        {"TTYPE SEND", B({255, 250, 24, 1, 255, 240}), B({255, 250, 24, 0}) + "VT100" + B({255, 240})},
        {"TTYPE IS unanswered", B({255, 250, 24, 0, 'X', 255, 240}), {}},
        {"TSPEED SEND", B({255, 250, 32, 1, 255, 240}), B({255, 250, 32, 0}) + "9600,9600" + B({255, 240})},
        {"SGA subnegotiation unanswered", B({255, 250, 3, 1, 255, 240}), {}},
        {"command without option dropped", B({255, 241}), {}},
        {"IAC IAC dropped", B({255, 255}), {}},
        {"NEW-ENVIRON empty request", B({255, 250, 39, 1, 255, 240}), B({255, 250, 39, 0, 255, 240})},
        {"NEW-ENVIRON VAR USER",
         B({255, 250, 39, 1, 0, 'u', 's', 'e', 'r', 255, 240}),
         B({255, 250, 39, 0, 0}) + "USER" + B({1}) + CTelnetProtocol::UserName() + B({255, 240})},
        {"NEW-ENVIRON USERVAR and empty VAR",
         B({255, 250, 39, 1, 3, 'T', 'e', 'r', 'm', 0, 255, 240}),
         B({255, 250, 39, 0, 3}) + "TERM" + B({1, 0, 255, 240})},
        {"NEW-ENVIRON empty USERVAR", B({255, 250, 39, 1, 3, 255, 240}), B({255, 250, 39, 0, 3, 255, 240})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed r = Feed(c.in);
        // Comparing hex strings makes a mismatch print as readable byte values.
        EXPECT_EQ(r.replies.toHex(' '), c.answer.toHex(' '));
        // No command, answered or not, may leak into the text.
        EXPECT_TRUE(r.text.isEmpty());
    }
}

TEST(CTelnetProtocol, KeepsPlainTextAndTurnsLineEndsIntoLineFeeds)
{
    // Text mixed with a DO ECHO. The expected "OK\n\n" shows that CR and LF each become a line
    // feed. The tab and the bytes 0x80, 0xe9 and 7 are dropped. The command is removed from the
    // text, while its refusal still appears among the answers.
    const Parsed r = Feed(QByteArray("OK\r\n") + B({255, 253, 1}) + "A\tB" + B({0x80, 0xe9, 7}) + "C\n");
    EXPECT_EQ(r.text, QStringLiteral("OK\n\nABC\n"));
    EXPECT_EQ(r.replies, B({255, 252, 1}));
}

TEST(CTelnetProtocol, CompletesCommandsSplitAcrossBlocks)
{
    CTelnetProtocol p;
    // The block ends on a lone IAC: the text before it comes out, and the parser has to hold the
    // IAC for the next call.
    Parsed a = Feed(p, QByteArray("AB") + IAC);
    EXPECT_EQ(a.text, QStringLiteral("AB"));
    EXPECT_TRUE(a.replies.isEmpty());
    // DO arrives alone; without its option byte no answer can be made yet.
    Parsed b = Feed(p, QByteArray(1, DO));
    EXPECT_TRUE(b.replies.isEmpty());
    // The option byte completes IAC DO 1, so its refusal goes out. The rest of the block opens a
    // TTYPE subnegotiation that is left unfinished.
    Parsed c = Feed(p, B({1}) + "CD" + B({255, 250, 24}));
    EXPECT_EQ(c.replies, B({255, 252, 1}));
    EXPECT_EQ(c.text, QStringLiteral("CD"));
    // The SEND byte and IAC SE finish the subnegotiation opened in the previous block, so the
    // terminal type answer goes out; the text after it is unaffected.
    Parsed d = Feed(p, B({1, 255, 240}) + "EF");
    EXPECT_EQ(d.replies, B({255, 250, 24, 0}) + "VT100" + B({255, 240}));
    EXPECT_EQ(d.text, QStringLiteral("EF"));
}

TEST(CTelnetProtocol, BoundsItsBuffers)
{
    // A subnegotiation longer than the command buffer is skipped unanswered.
    CTelnetProtocol p;
    // A TTYPE SEND with 5000 payload bytes; the expectations require it to be dropped unanswered
    // while the text after IAC SE still comes through.
    QByteArray huge = B({255, 250, 24, 1});
    huge.append(QByteArray(5000, 'x'));
    huge.append(B({255, 240}));
    huge.append("TAIL");
    Parsed r = Feed(p, huge);
    EXPECT_TRUE(r.replies.isEmpty());
    EXPECT_EQ(r.text, QStringLiteral("TAIL"));
    // And the parser is in step again afterwards.
    EXPECT_EQ(Feed(p, B({255, 253, 3})).replies, B({255, 251, 3}));

    // Answers stop before the reply buffer would overflow.
    QByteArray many;
    // 600 answers of 3 bytes would take 1800 bytes. The expected 1023 means the parser stops after
    // 341 whole answers and never writes a partial one.
    for (int i = 0; i < 600; ++i)
        many.append(B({255, 253, 1}));
    Parsed m = Feed(many);
    EXPECT_LT(m.replies.size(), CTelnetProtocol::REPLY_BUFFER);
    EXPECT_EQ(m.replies.size() % 3, 0);
    EXPECT_EQ(m.replies.size(), 1023); // 341 answers: one more would reach 1026

    // Variable names are cut at 63 characters.
    QByteArray env = B({255, 250, 39, 1, 3});
    // A 100-character USERVAR name; the answer names it upper-cased and cut to 63 characters,
    // followed by VALUE with nothing after it.
    env.append(QByteArray(100, 'n'));
    env.append(B({255, 240}));
    Parsed e = Feed(env);
    EXPECT_EQ(e.replies, B({255, 250, 39, 0, 3}) + QByteArray(63, 'N') + B({1, 255, 240}));
}

} // namespace
