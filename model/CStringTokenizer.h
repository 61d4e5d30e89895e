#pragma once
#include <QString>
#include <bitset>

// Splits a text at any of a set of delimiter characters; runs of delimiters
// count as one. A character is a delimiter when its code modulo 256 is in the set.
class CStringTokenizer
{
public:
    CStringTokenizer(const QString& strSource, const QString& strDelimiters);

    // The next token; false with an empty token at the end.
    bool Next(QString& strToken);

private:
    bool IsDelimiter(QChar c) const { return m_delimiters.test(c.unicode() % 256); }

    QString m_strSource;
    std::bitset<256> m_delimiters;
    qsizetype m_nPosition = 0;
};
