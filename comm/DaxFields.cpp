#include "comm/DaxFields.h"

#include "model/LoginDigest.h"
#include "platform/Format.h"
#include "platform/Wtoi.h"

namespace dax {

int ReadNumber(QStringView field)
{
    return plat::_wtoi(field);
}

int ReadTemperature(QStringView field)
{
    return IsWord(field, u"NA") ? NO_VALUE : ReadNumber(field);
}

bool IsWord(QStringView field, QStringView word)
{
    return field.compare(word, Qt::CaseInsensitive) == 0;
}

QString ModeLetter(int nMode)
{
    switch (nMode) {
    case 1: return QStringLiteral("A");
    case 2: return QStringLiteral("C");
    case 3: return QStringLiteral("H");
    case 4: return QStringLiteral("E");
    case 5: return QStringLiteral("O");
    default: return {};
    }
}

QString PlanModeLetter(int nMode)
{
    return nMode == 4 ? QString() : ModeLetter(nMode);
}

QString FanLetter(int nFan)
{
    switch (nFan) {
    case 1: return QStringLiteral("A");
    case 2: return QStringLiteral("O");
    default: return {};
    }
}

QString WithComma(const QString& strLetter)
{
    return strLetter.isEmpty() ? QString() : strLetter + u',';
}

namespace {

// One "%d" of the C scanner: blanks, a sign, at least one digit.
bool ScanInt(QStringView s, qsizetype& i, int& value)
{
    while (i < s.size() && s[i].isSpace())
        ++i;
    qsizetype start = i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = i;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
        ++i;
    if (i == digits)
        return false;
    value = plat::_wtoi(s.mid(start, i - start));
    return true;
}

} // namespace

bool ReadHoursMinutes(QStringView field, int& nHours, int& nMinutes)
{
    qsizetype i = 0;
    int h = 0;
    int m = 0;
    if (!ScanInt(field, i, h) || i >= field.size() || field[i] != u':')
        return false;
    ++i;
    if (!ScanInt(field, i, m))
        return false;
    nHours = h;
    nMinutes = m;
    return true;
}

bool ReadDuration(QStringView field, int& nMinutes)
{
    int h = 0;
    int m = 0;
    if (!ReadHoursMinutes(field, h, m))
        return false;
    nMinutes = h * 60 + m;
    return true;
}

QString DurationText(int nMinutes)
{
    return plat::Format(u"%d:%02d", nMinutes / 60, nMinutes % 60);
}

QString CleanText(const QString& strText)
{
    return CleanLoginText(strText);
}

} // namespace dax
