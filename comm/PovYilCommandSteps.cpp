/*
 * Implements the shared steps every command is built from. Send refuses a line holding a line
 * break or NUL before it reaches CommandLine::Exchange. Read and ReadEchoed add the echo check,
 * ReadEchoedFields adds a field count, and CheckWord and CheckContainsOk check the reply text.
 * Each gives 1 on success and 0 for a refused line, a missing echo or a wrong reply. Any other
 * exchange result passes through unchanged.
 */
#include "comm/PovYilCommandSteps.h"

#include "comm/CommandSet.h"
#include "model/Utilities.h"

namespace dax {

const CommandEntry* FindEntry(const CommandEntry* table, int nCount, int nId)
{
    // A linear scan; with a duplicate id the first row wins.
    for (int i = 0; i < nCount; ++i)
        if (table[i].nId == nId)
            return &table[i];
    return nullptr;
}

QString RefusedLineText(const QString& strLine)
{
    if (IsLineSafe(strLine))
        return {};
    // The letters before the first digit: enough to name the command without
    // copying its data, which may be a secret.
    qsizetype n = 0;
    // At most eight leading letters, so "WMTST1DAcme" gives "WMTST" and no data.
    while (n < strLine.size() && n < 8 && strLine[n].isLetter())
        ++n;
    return plat::Format(u"%S()  \"%s\" not sent: a field holds a line break or NUL", "CControllerDAX::Send",
                        strLine.left(n));
}

int Send(CommandLine& line, const QString& strLine, int nTimeout, int nAttempts)
{
    const QString strRefused = RefusedLineText(strLine);
    if (!strRefused.isEmpty()) {
        line.Log(2, strRefused);
        // The caller sees 0, the same result as attempts used up.
        return 0;
    }
    return line.Exchange(strLine, nTimeout, nAttempts);
}

ReadReply Read(CommandLine& line, const QString& strLine)
{
    ReadReply r;
    r.nResult = Send(line, strLine);
    // The echo is parsed only after a 1, so on any other result bEcho stays false and strValue
    // empty.
    if (r.nResult == 1)
        r.bEcho = line.ParseResponse(r.strValue);
    return r;
}

int ReadEchoed(CommandLine& line, const QString& strLine, QString& strValue)
{
    ReadReply r = Read(line, strLine);
    if (r.nResult != 1)
        return r.nResult;
    if (!r.bEcho)
        return 0;
    strValue = r.strValue;
    return 1;
}

int ReadEchoedFields(CommandLine& line, const QString& strLine, int nMin, int nMax, QStringList& fields)
{
    QString strValue;
    const int nResult = ReadEchoed(line, strLine, strValue);
    if (nResult != 1)
        return nResult;
    fields = SplitFields(strValue);
    // Both bounds are inclusive: nMin 2 and nMax 3 accept two or three fields. fields is filled
    // even when the count fails.
    return fields.size() >= nMin && fields.size() <= nMax ? 1 : 0;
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
    // The exchange already refused error words; this further requires the whole reply to be the
    // word.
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
