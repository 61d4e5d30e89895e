// The telnet stream of a terminal server. The input (after its first byte) is
// what the server sends; it is scanned whole and again in pieces (the first
// byte sets their length), as blocks arrive on a socket. Both scans give the
// same text and, for a stream too short to fill the answer buffer (an answer
// is at most four times what asked for it), the same answers. An
// answer is well-formed telnet: option verbs, or a subnegotiation holding no
// IAC of its own, so nothing the server sends makes us send a command it chose.
// seeds: fuzz/seeds/TelnetStream/*
#include <algorithm>

#include "comm/CTelnetProtocol.h"
#include "fuzz/FuzzSupport.h"

namespace {

using T = CTelnetProtocol;

struct Scan
{
    QString strText;
    QByteArray answers;
};

Scan Run(const unsigned char* p, int n, int nPiece)
{
    T protocol;
    Scan scan;
    for (int at = 0; at < n; at += nPiece) {
        unsigned char reply[T::REPLY_BUFFER];
        int nReplyLen = 0;
        const int nCount = std::min(nPiece, n - at);
        protocol.Process(p + at, nCount, reply, nReplyLen, scan.strText);
        if (nReplyLen < 0 || nReplyLen >= T::REPLY_BUFFER)
            fuzz::Fail("the answer length leaves its buffer", QString::number(nReplyLen));
        scan.answers.append(reinterpret_cast<const char*>(reply), nReplyLen);
    }
    return scan;
}

void CheckWellFormed(const QByteArray& a)
{
    auto at = [&](qsizetype i) { return i < a.size() ? static_cast<unsigned char>(a[i]) : 0; };
    qsizetype i = 0;
    while (i < a.size()) {
        if (at(i) != T::IAC)
            fuzz::Fail("an answer holds bytes outside a command", QString::fromLatin1(a.toHex()));
        const unsigned char verb = at(i + 1);
        if (verb == T::WILL || verb == T::WONT || verb == T::DO || verb == T::DONT) {
            if (i + 2 >= a.size())
                fuzz::Fail("an answer ends inside an option", QString::fromLatin1(a.toHex()));
            i += 3;
            continue;
        }
        if (verb != T::SB)
            fuzz::Fail("an answer holds an unexpected command", QString::fromLatin1(a.toHex()));
        qsizetype j = i + 2;
        while (j < a.size() && at(j) != T::IAC)
            ++j;
        if (at(j) != T::IAC || at(j + 1) != T::SE)
            fuzz::Fail("a subnegotiation answer holds a command of its own", QString::fromLatin1(a.toHex()));
        i = j + 2;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::Init();
    if (nSize < 1 || nSize > 1 << 20)
        return 0;
    const int nPiece = 1 + pData[0] % 7;
    const unsigned char* p = pData + 1;
    const int n = int(nSize - 1);
    const Scan whole = Run(p, n, std::max(n, 1));
    const Scan pieces = Run(p, n, nPiece);
    if (whole.strText != pieces.strText)
        fuzz::Fail("text differs when the stream comes in pieces", whole.strText + QStringLiteral("\n---\n") + pieces.strText);
    if (4 * n < T::REPLY_BUFFER - 64 && whole.answers != pieces.answers)
        fuzz::Fail("answers differ when the stream comes in pieces",
                   QString::fromLatin1(whole.answers.toHex()) + QStringLiteral(" / ") + QString::fromLatin1(pieces.answers.toHex()));
    CheckWellFormed(whole.answers);
    CheckWellFormed(pieces.answers);
    return 0;
}
