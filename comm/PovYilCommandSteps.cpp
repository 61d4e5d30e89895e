#include "comm/PovYilCommandSteps.h"

#include "model/Utilities.h"

namespace dax {

const CommandEntry* FindEntry(const CommandEntry* table, int nCount, int nId)
{
    for (int i = 0; i < nCount; ++i)
        if (table[i].nId == nId)
            return &table[i];
    return nullptr;
}

namespace {

// The letters before the first digit: enough to name the command in a log
// without copying its data, which may be a secret.
QString Mnemonic(const QString& strLine)
{
    qsizetype n = 0;
    while (n < strLine.size() && n < 8 && strLine[n].isLetter())
        ++n;
    return strLine.left(n);
}

} // namespace

int Send(CommandLine& line, const QString& strLine, int nTimeout, int nAttempts)
{
    for (QChar c : strLine) {
        if (c == u'\r' || c == u'\n' || c == u'\0') {
            line.Log(2, plat::Format(u"%S()  \"%s\" not sent: a field holds a line break or NUL",
                                     "CControllerDAX::Send", Mnemonic(strLine)));
            return 0;
        }
    }
    return line.Exchange(strLine, nTimeout, nAttempts);
}

ReadReply Read(CommandLine& line, const QString& strLine)
{
    ReadReply r;
    r.nResult = Send(line, strLine);
    if (r.nResult == 1)
        r.bEcho = line.ParseResponse(r.strValue);
    return r;
}

QStringList SplitFields(const QString& strValue)
{
    QStringList fields;
    SplitComma(strValue, fields);
    return fields;
}

int CheckWord(CommandLine& line, const QString& strLine, QStringView word)
{
    int nResult = Send(line, strLine);
    if (nResult != 1)
        return nResult;
    return IsWord(line.Reply(), word) ? 1 : 0;
}

int CheckContainsOk(CommandLine& line, const QString& strLine)
{
    int nResult = Send(line, strLine);
    if (nResult != 1)
        return nResult;
    return line.Reply().contains(u"OK", Qt::CaseSensitive) ? 1 : 0;
}

} // namespace dax
