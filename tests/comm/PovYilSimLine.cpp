/*
 * Answers command-line exchanges in-process from the simulated thermostat. It records every call,
 * retries silence and replies holding error words, and extracts the value that follows the echoed
 * command.
 */
#include "PovYilSimLine.h"

#include "platform/Cp1252.h"

namespace {

bool HasErrorWord(const QString& reply)
{
    for (const char16_t* word : {u"BAD COMMAND", u"READ ERROR", u"ERROR", u"DEVICE NOT FOUND"})
        if (reply.contains(QStringView(word), Qt::CaseSensitive))
            return true;
    return false;
}

} // namespace

int PovYilSimLine::Exchange(const QString& strLine, int nTimeout, int nAttempts)
{
    m_calls.append({strLine, nTimeout, nAttempts});
    m_strLine = strLine;
    m_strReply.clear();
    // -1 means kDefaultAttempts and 0 means 4095 tries; any other negative count runs no attempt
    // and fails.
    int attempts = nAttempts == -1 ? kDefaultAttempts : nAttempts == 0 ? 4095 : nAttempts;
    for (int i = 0; i < attempts; ++i) {
        sim::PovYilResponse r = m_thermostat.OnLine(plat::ToCp1252(strLine).toStdString());
        std::vector<std::string> lines = r.before;
        // Lines sent before the answer come first, and only the first line of the whole output is
        // taken as the reply.
        lines.insert(lines.end(), r.lines.begin(), r.lines.end());
        if (lines.empty())
            continue; // silence: the next attempt
        m_strReply = plat::FromCp1252(QByteArray::fromStdString(lines.front())).trimmed();
        if (!HasErrorWord(m_strReply))
            return 1;
    }
    return 0;
}

bool PovYilSimLine::ParseResponse(QString& strValue)
{
    // For example, sending "ABC" with the reply "xABC : 7" gives "7"; a reply without the echo
    // fails.
    qsizetype at = m_strReply.indexOf(m_strLine, 0, Qt::CaseSensitive);
    if (m_strLine.isEmpty() || at < 0)
        return false;
    QString rest = m_strReply.mid(at + m_strLine.size());
    qsizetype i = 0;
    while (i < rest.size() && (rest[i] == u' ' || rest[i] == u':'))
        ++i;
    strValue = rest.mid(i);
    while (!strValue.isEmpty() && strValue.back().isSpace())
        strValue.chop(1);
    return true;
}
