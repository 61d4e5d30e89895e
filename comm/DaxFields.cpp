#include "comm/DaxFields.h"

#include "model/LoginDigest.h"
#include "platform/Format.h"
#include "platform/Time.h"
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

bool ReadDaysHoursMinutes(QStringView field, int& nDays, int& nHours, int& nMinutes)
{
    qsizetype i = 0;
    int v[3] = {};
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= field.size() || field[i] != u':')
                return false;
            ++i;
        }
        if (!ScanInt(field, i, v[k]))
            return false;
    }
    nDays = v[0];
    nHours = v[1];
    nMinutes = v[2];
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

namespace {

// Digits only (1 to maxDigits of them) into value.
bool ScanDigits(QStringView s, qsizetype& i, int maxDigits, int& value)
{
    qsizetype start = i;
    value = 0;
    while (i < s.size() && i - start < maxDigits && s[i] >= u'0' && s[i] <= u'9')
        value = value * 10 + (s[i++].unicode() - u'0');
    return i > start && !(i < s.size() && s[i] >= u'0' && s[i] <= u'9');
}

void SkipBlanks(QStringView s, qsizetype& i)
{
    while (i < s.size() && s[i].isSpace())
        ++i;
}

// "H:M" or "H:M:S" starting at i.
bool ScanTime(QStringView s, qsizetype& i, plat::SYSTEMTIME& st)
{
    int h = 0, m = 0, sec = 0;
    if (!ScanDigits(s, i, 2, h) || i >= s.size() || s[i] != u':')
        return false;
    ++i;
    if (!ScanDigits(s, i, 2, m))
        return false;
    if (i < s.size() && s[i] == u':') {
        ++i;
        if (!ScanDigits(s, i, 2, sec))
            return false;
    }
    st.wHour = std::uint16_t(h);
    st.wMinute = std::uint16_t(m);
    st.wSecond = std::uint16_t(sec);
    return true;
}

} // namespace

bool ParseDateTime(QStringView text, plat::COleDateTime& dt)
{
    plat::SYSTEMTIME st;
    qsizetype i = 0;
    int y = 0, mo = 0, d = 0;
    SkipBlanks(text, i);
    qsizetype yearStart = i;
    if (!ScanDigits(text, i, 4, y) || i - yearStart != 4 || i >= text.size())
        return false;
    const QChar sep = text[i];
    if (sep != u'-' && sep != u'/' && sep != u'.')
        return false;
    ++i;
    if (!ScanDigits(text, i, 2, mo) || i >= text.size() || text[i] != sep)
        return false;
    ++i;
    if (!ScanDigits(text, i, 2, d))
        return false;
    qsizetype beforeBlanks = i;
    SkipBlanks(text, i);
    if (i == beforeBlanks || !ScanTime(text, i, st))
        return false;
    SkipBlanks(text, i);
    if (i != text.size())
        return false;
    st.wYear = std::uint16_t(y);
    st.wMonth = std::uint16_t(mo);
    st.wDay = std::uint16_t(d);
    double value = 0;
    if (!plat::SystemTimeToVariantTime(st, value))
        return false;
    dt = plat::COleDateTime(value);
    return true;
}

bool ReadDeviceDateTime(QStringView date, QStringView time, plat::COleDateTime& dt)
{
    return ParseDateTime(QStringLiteral("20") + date.toString() + QLatin1Char(' ') + time.toString(), dt);
}

bool ReadTimeOfDay(QStringView text, plat::COleDateTime& dt)
{
    plat::SYSTEMTIME st;
    qsizetype i = 0;
    SkipBlanks(text, i);
    if (!ScanTime(text, i, st))
        return false;
    SkipBlanks(text, i);
    if (i != text.size() || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59)
        return false;
    dt = plat::COleDateTime((st.wHour * 3600 + st.wMinute * 60 + st.wSecond) / 86400.0);
    return true;
}

plat::COleDateTime DeviceDateTimeOrInvalid(QStringView date, QStringView time)
{
    plat::COleDateTime dt(0.0, plat::COleDateTime::invalid);
    if (ReadDeviceDateTime(date, time, dt))
        dt.SetStatus(plat::COleDateTime::valid);
    return dt;
}

plat::COleDateTime TimeOfDayOrInvalid(QStringView text)
{
    plat::COleDateTime dt(0.0, plat::COleDateTime::invalid);
    if (ReadTimeOfDay(text, dt))
        dt.SetStatus(plat::COleDateTime::valid);
    return dt;
}

QString DeviceDateTimeText(const plat::COleDateTime& dt)
{
    plat::SYSTEMTIME st;
    if (dt.GetStatus() != plat::COleDateTime::valid || !plat::VariantTimeToSystemTime(dt.m_dt, st))
        return QStringLiteral(",,");
    return plat::Format(u"%04u-%02u-%02u,%02u:%02u", unsigned(st.wYear), unsigned(st.wMonth), unsigned(st.wDay),
                        unsigned(st.wHour), unsigned(st.wMinute));
}

QString TimeOfDayText(const plat::COleDateTime& dt)
{
    plat::SYSTEMTIME st;
    if (!plat::VariantTimeToSystemTime(dt.m_dt, st))
        return QStringLiteral("00:00");
    return plat::Format(u"%02u:%02u", unsigned(st.wHour), unsigned(st.wMinute));
}

QString CleanText(const QString& strText)
{
    return CleanLoginText(strText);
}

QString OnOff(bool bOn)
{
    return bOn ? QStringLiteral("ON") : QStringLiteral("OFF");
}

QString YesNo(bool bYes)
{
    return bYes ? QStringLiteral("YES") : QStringLiteral("NO");
}

double ReadDecimal(QStringView field)
{
    // Only the prefix the C runtime would take, converted in the C locale.
    qsizetype i = 0;
    SkipBlanks(field, i);
    const qsizetype start = i;
    auto digits = [&] {
        qsizetype from = i;
        while (i < field.size() && field[i] >= u'0' && field[i] <= u'9')
            ++i;
        return i - from;
    };
    if (i < field.size() && (field[i] == u'+' || field[i] == u'-'))
        ++i;
    qsizetype n = digits();
    if (i < field.size() && field[i] == u'.') {
        ++i;
        n += digits();
    }
    if (n == 0)
        return 0.0;
    qsizetype end = i;
    if (i < field.size() && (field[i] == u'e' || field[i] == u'E')) {
        ++i;
        if (i < field.size() && (field[i] == u'+' || field[i] == u'-'))
            ++i;
        if (digits() > 0)
            end = i;
    }
    bool ok = false;
    double value = field.mid(start, end - start).toString().toDouble(&ok);
    return ok ? value : 0.0;
}

bool ModuleClockText(const plat::COleDateTime& dt, QString& strText)
{
    plat::SYSTEMTIME st;
    if (dt.GetStatus() != plat::COleDateTime::valid || !plat::VariantTimeToSystemTime(dt.m_dt, st) ||
        st.wYear < 2000 || st.wYear > 2099)
        return false;
    strText = plat::Format(u"%02u-%02u-%02u,%02u:%02u:%02u", unsigned(st.wYear - 2000), unsigned(st.wMonth),
                           unsigned(st.wDay), unsigned(st.wHour), unsigned(st.wMinute), unsigned(st.wSecond));
    return true;
}

plat::COleDateTime LocalNow()
{
    plat::SYSTEMTIME st;
    plat::GetLocalTime(st);
    double value = 0;
    plat::SystemTimeToVariantTime(st, value);
    return plat::COleDateTime(value);
}

plat::COleDateTime ReplacementTime(int nDays, int nHours, bool bRound)
{
    constexpr double kMinute = 1.0 / 1440.0;
    double value = LocalNow().m_dt + nDays + nHours / 24.0;
    plat::SYSTEMTIME st;
    if (bRound && plat::VariantTimeToSystemTime(value, st))
        value -= (st.wMinute % 10) * kMinute;
    // Back through the calendar so the value is exactly a whole second.
    if (plat::VariantTimeToSystemTime(value, st))
        plat::SystemTimeToVariantTime(st, value);
    return plat::COleDateTime(value);
}

} // namespace dax
