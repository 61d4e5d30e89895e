#include "comm/CommandSet.h"

#include <algorithm>

#include "res/StringIds.h"

namespace {

// Ids of the range that never travel as requests: mnemonics used inside other
// commands, and the ids no command uses.
bool IsUnrouted(int n)
{
    switch (n) {
    case CMD_RSD: case CMD_WSD: case CMD_RTC: case CMD_WTV: case CMD_RMC: case CMD_WMC:
        return true;
    case 40031: case 40040: case 40055: case 40068: case 40069: case 40074: case 40075:
    case 40258: case 40259: case 40312:
        return true;
    default:
        return (n >= 40152 && n <= 40199) || (n >= 40230 && n <= 40239) || (n >= 40302 && n <= 40309)
            || (n >= 40314 && n <= 40319);
    }
}

// Lines that carry a secret after their first comma, by their first characters
// (compared without regard to case): the thermostat login (WML, WMLS), the
// registration login (RMTE, WMTE, WMTES), the mail server account (RMES, WMES)
// and the Wi-Fi pass phrase (RMWS, WMWS). A write also names the field that
// is its secret: the one after comma nAfterComma, up to the next comma or to
// the end of the line.
struct SecretLine
{
    const char16_t* pszPrefix;
    int nAfterComma; // 0: a read, whose command line holds no secret
    bool bToEnd;
};
const SecretLine kSecretLines[] = {
    {u"WML", 1, true},   {u"RMTE", 0, false}, {u"WMTE", 1, true}, {u"RMES", 0, false},
    {u"WMES", 1, false}, {u"RMWS", 0, false}, {u"WMWS", 2, true},
};

const QString kHidden = QStringLiteral("********");

// The table row of a line, looked up after leading blanks; null for a line
// without a secret.
const SecretLine* SecretLineOf(const QString& strLine, qsizetype& start)
{
    start = 0;
    while (start < strLine.size() && strLine[start].isSpace())
        ++start;
    const QStringView head = QStringView(strLine).mid(start);
    for (const SecretLine& row : kSecretLines)
        if (head.startsWith(QStringView(row.pszPrefix), Qt::CaseInsensitive))
            return &row;
    return nullptr;
}

} // namespace

bool IsRoutedCommand(int nCommand)
{
    return nCommand >= CMD_FIRST_ID && nCommand <= CMD_LAST_ID && !IsUnrouted(nCommand);
}

QString MaskSecrets(const QString& strLine)
{
    // Received lines are masked before they are trimmed.
    qsizetype start = 0;
    if (!SecretLineOf(strLine, start))
        return strLine;
    const qsizetype comma = strLine.indexOf(QLatin1Char(','), start);
    return comma < 0 ? strLine : strLine.left(comma + 1) + kHidden;
}

QStringList SecretsOf(const QString& strLine)
{
    qsizetype start = 0;
    const SecretLine* row = SecretLineOf(strLine, start);
    if (!row)
        return {};
    QStringList secrets;
    const qsizetype comma = strLine.indexOf(QLatin1Char(','), start);
    if (comma < 0)
        return secrets;
    secrets << strLine.mid(comma + 1);
    qsizetype begin = comma;
    for (int n = 1; n < row->nAfterComma && begin >= 0; ++n)
        begin = strLine.indexOf(QLatin1Char(','), begin + 1);
    if (row->nAfterComma > 0 && begin >= 0) {
        const qsizetype end = row->bToEnd ? -1 : strLine.indexOf(QLatin1Char(','), begin + 1);
        secrets << (end < 0 ? strLine.mid(begin + 1) : strLine.mid(begin + 1, end - begin - 1));
    }
    secrets.removeAll(QString());
    secrets.removeDuplicates();
    return secrets;
}

QString HideSecrets(const QString& strText, const QStringList& secrets)
{
    // Longest first, so a secret inside another leaves no part of the longer one.
    QStringList ordered = secrets;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString strShown = strText;
    for (const QString& secret : ordered)
        if (!secret.isEmpty())
            strShown.replace(secret, kHidden, Qt::CaseInsensitive);
    return strShown;
}

QString MaskReply(const QString& strCommand, const QString& strReply)
{
    const QString strMasked = MaskSecrets(strReply);
    const bool bReadsSecret = strCommand.startsWith(QLatin1Char('R'), Qt::CaseInsensitive) &&
                              MaskSecrets(strCommand + QLatin1Char(',')) != strCommand + QLatin1Char(',');
    if (strMasked != strReply || !bReadsSecret)
        return strMasked;
    const qsizetype comma = strReply.indexOf(QLatin1Char(','));
    return comma < 0 ? strReply : strReply.left(comma + 1) + kHidden;
}

bool IsLineSafe(QStringView text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    }
    return true;
}
