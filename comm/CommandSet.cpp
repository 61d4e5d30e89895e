#include "comm/CommandSet.h"

namespace {

// Ids of the range that never travel as requests: mnemonics used inside other
// commands, and ids no command uses.
bool IsUnrouted(int n)
{
    switch (n) {
    case 40002: case 40003: case 40010: case 40012: case 40021: case 40022:
    case 40031: case 40040: case 40055: case 40068: case 40069: case 40074: case 40075:
    case 40258: case 40259: case 40312:
        return true;
    default:
        return (n >= 40152 && n <= 40199) || (n >= 40230 && n <= 40239) || (n >= 40302 && n <= 40309)
            || (n >= 40314 && n <= 40319);
    }
}

// Lines that carry a secret after their first comma, by their first characters:
// the thermostat login (WML, WMLS), the registration login (RMTE, WMTE,
// WMTES), the mail server account (RMES, WMES) and the Wi-Fi pass phrase
// (RMWS, WMWS). Compared without regard to case.
const char16_t* const kSecretPrefixes[] = {u"WML", u"RMTE", u"WMTE", u"RMES", u"WMES", u"RMWS", u"WMWS"};

} // namespace

bool IsRoutedCommand(int nCommand)
{
    return nCommand >= CMD_FIRST_ID && nCommand <= CMD_LAST_ID && !IsUnrouted(nCommand);
}

QString MaskSecrets(const QString& strLine)
{
    // Received lines are masked before they are trimmed.
    qsizetype start = 0;
    while (start < strLine.size() && strLine[start].isSpace())
        ++start;
    const QStringView head = QStringView(strLine).mid(start);
    for (const char16_t* prefix : kSecretPrefixes) {
        if (head.startsWith(QStringView(prefix), Qt::CaseInsensitive)) {
            const qsizetype comma = strLine.indexOf(QLatin1Char(','), start);
            if (comma < 0)
                return strLine;
            return strLine.left(comma + 1) + QStringLiteral("********");
        }
    }
    return strLine;
}

QString MaskReply(const QString& strCommand, const QString& strReply)
{
    const QString strMasked = MaskSecrets(strReply);
    const bool bReadsSecret = strCommand.startsWith(QLatin1Char('R'), Qt::CaseInsensitive) &&
                              MaskSecrets(strCommand + QLatin1Char(',')) != strCommand + QLatin1Char(',');
    if (strMasked != strReply || !bReadsSecret)
        return strMasked;
    const qsizetype comma = strReply.indexOf(QLatin1Char(','));
    return comma < 0 ? strReply : strReply.left(comma + 1) + QStringLiteral("********");
}

bool IsLineSafe(QStringView text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    }
    return true;
}
