/*
 * Tokens are taken left to right from a copied text, with the position kept between Next calls.
 */
#include "model/CStringTokenizer.h"

CStringTokenizer::CStringTokenizer(const QString& strSource, const QString& strDelimiters)
    : m_strSource(strSource)
{
    for (QChar c : strDelimiters)
        m_delimiters.set(c.unicode() % 256);
}

bool CStringTokenizer::Next(QString& strToken)
{
    strToken.clear();
    const qsizetype nLength = m_strSource.size();
    while (m_nPosition < nLength && IsDelimiter(m_strSource[m_nPosition]))
        ++m_nPosition;
    // The position stays at the end, so every later call also returns false.
    if (m_nPosition >= nLength)
        return false;
    const qsizetype nStart = m_nPosition;
    while (m_nPosition < nLength && !IsDelimiter(m_strSource[m_nPosition]))
        ++m_nPosition;
    strToken = m_strSource.mid(nStart, m_nPosition - nStart);
    return true;
}
