/*
 * Reads and writes the field encodings of thermostat replies and writes. Numbers are checked
 * against one table of what each kind can mean. ScanInt reproduces the C scanner's "%d" and serves
 * both single numbers and colon-separated durations. ScanDigits and ScanTime do the same job for
 * the date and time parsers, which build OLE date values. NumberReader collects the numbers of one
 * reply and writes them to their fields only when every one passed its range check.
 */
#include "comm/DaxFields.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>

#include "platform/Format.h"
#include "platform/Time.h"

namespace dax {

namespace {

// One row of kNumberRanges: inclusive bounds held as int, so the Plain row can span INT_MIN to
// INT_MAX.
struct NumberRange
{
    Number kind;
    int nMin;
    int nMax;
};

// What a thermostat can mean by each kind of number. Wide where its own
// limits are not known: only what no thermostat can mean is refused.
constexpr NumberRange kNumberRanges[] = {
    {Number::Plain, INT_MIN, INT_MAX},
    {Number::Count, 0, INT_MAX},
    // Neither scale has a four-digit temperature a thermostat could report.
    {Number::Degrees, -999, 999},
    {Number::Percent, 0, 100},
    {Number::Port, 0, 65535},
    {Number::MinutesPerHour, 0, 60},
    // The longest override and the longest special event.
    {Number::DayMinutes, 0, 24 * 60},
    {Number::HourOfDay, 0, 23},
    {Number::MinuteOfHour, 0, 59},
    {Number::CloudInterval, 0, 65535},
    {Number::CloudTimeout, 0, 255},
    {Number::PulseSeconds, 0, 60},
};

// Linear search; a kind with no row falls back to the first row (Plain), so it accepts any 32-bit
// value.
const NumberRange& RangeOf(Number kind)
{
    for (const NumberRange& r : kNumberRanges)
        if (r.kind == kind)
            return r;
    return kNumberRanges[0];
}

// Compared as long long, so a number clamped to kBeyond (INT_MAX + 2) fails even Plain's upper
// bound, and its negation (INT_MIN - 1) fails the lower one.
bool InRange(long long value, Number kind)
{
    const NumberRange& r = RangeOf(kind);
    return value >= r.nMin && value <= r.nMax;
}

// A number past this is beyond 32 bits either way; digits stop adding there.
constexpr long long kBeyond = static_cast<long long>(INT_MAX) + 2;

// One "%d" of the C scanner from i: blanks, a sign, at least one digit (with
// bRequireDigits; otherwise none read gives 0, as the runtime's conversion).
bool ScanInt(QStringView s, qsizetype& i, long long& value, bool bRequireDigits = true)
{
    while (i < s.size() && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r')))
        ++i;
    bool bNegative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        bNegative = s[i++] == u'-';
    const qsizetype digits = i;
    long long n = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        n = std::min(n * 10 + (s[i].unicode() - u'0'), kBeyond);
    // Without bRequireDigits, an empty field or a lone sign reads as 0, with i left just after the
    // sign.
    if (i == digits && bRequireDigits)
        return false;
    value = bNegative ? -n : n;
    return true;
}

} // namespace

// Characters after the digits are ignored ("12abc" reads 12), and an empty field reads 0. Every
// kind in the table includes 0, so an empty field is accepted.
bool ReadNumber(QStringView field, Number kind, int& nValue)
{
    qsizetype i = 0;
    long long value = 0;
    ScanInt(field, i, value, false);
    if (!InRange(value, kind))
        return false;
    nValue = static_cast<int>(value);
    return true;
}

bool ReadTemperature(QStringView field, int& nValue)
{
    // The whole field must be the word, so " NA" with a blank goes to ReadNumber and reads as 0
    // degrees.
    if (IsWord(field, u"NA")) {
        nValue = NO_VALUE;
        return true;
    }
    return ReadNumber(field, Number::Degrees, nValue);
}

bool ReadDecimal(QStringView field, Number kind, double& dValue)
{
    const double value = ReadDecimal(field);
    const NumberRange& r = RangeOf(kind);
    // The double is compared with the int bounds of the kind; NaN and the infinities ReadDecimal
    // returns for overflow are refused.
    if (!std::isfinite(value) || value < r.nMin || value > r.nMax)
        return false;
    dValue = value;
    return true;
}

// Still returns a value (0 on failure) so a caller can go on reading the other fields; whether the
// reply counts is decided by Ok() or Store().
int NumberReader::operator()(QStringView field, Number kind)
{
    int nValue = 0;
    if (!ReadNumber(field, kind, nValue))
        m_bOk = false;
    return nValue;
}

int NumberReader::Temperature(QStringView field)
{
    int nValue = 0;
    if (!ReadTemperature(field, nValue))
        m_bOk = false;
    return nValue;
}

// Keeps the address of nTarget, so the target must outlive the Store() call.
NumberReader& NumberReader::Into(int& nTarget, QStringView field, Number kind)
{
    m_stores.push_back({&nTarget, (*this)(field, kind)});
    return *this;
}

// m_bOk is never reset, so once any read fails, every later Store() returns false. A successful
// Store clears the list, so calling it again writes nothing.
bool NumberReader::Store()
{
    if (!m_bOk)
        return false;
    for (const auto& [pTarget, nValue] : m_stores)
        *pTarget = nValue;
    m_stores.clear();
    return true;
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
    // Code 4 (E) gives no letter here, so the caller writes no mode field.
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
    // "A" becomes "A,"; no letter gives no text at all, so no empty field is written.
    return strLetter.isEmpty() ? QString() : strLetter + u',';
}

namespace {

// Numbers separated by colons, as the C scanner's "%d:%d..." reads them, one
// per kind; Refused when they are all there but one is not of its kind.
Colons ScanColons(QStringView field, std::initializer_list<Number> kinds, long long* values)
{
    // The colon must follow the digits directly, but ScanInt allows blanks and a sign after it;
    // text after the last number is ignored. Ranges are checked only once every number has been
    // read, so a short field is None even when an earlier number is out of range.
    qsizetype i = 0;
    for (size_t k = 0; k < kinds.size(); ++k) {
        if (k > 0) {
            if (i >= field.size() || field[i] != u':')
                return Colons::None;
            ++i;
        }
        if (!ScanInt(field, i, values[k]))
            return Colons::None;
    }
    size_t k = 0;
    for (Number kind : kinds)
        if (!InRange(values[k++], kind))
            return Colons::Refused;
    return Colons::Read;
}

} // namespace

Colons ReadDuration(QStringView field, Number kind, int& nMinutes)
{
    long long v[2] = {};
    const Colons read = ScanColons(field, {Number::Count, Number::Count}, v);
    if (read != Colons::Read)
        return read;
    // The minutes part is only checked as a Count, so "1:90" reads as 150. "2:30" gives 150 and
    // passes DayMinutes; "25:00" gives 1500, which exceeds 1440 and is Refused. Both parts are at
    // most kBeyond, so the product fits in a long long.
    const long long minutes = v[0] * 60 + v[1];
    if (!InRange(minutes, kind))
        return Colons::Refused;
    nMinutes = static_cast<int>(minutes);
    return Colons::Read;
}

Colons ReadDaysHoursMinutes(QStringView field, int& nDays, int& nHours, int& nMinutes)
{
    long long v[3] = {};
    // "3:25:00" is Refused because 25 is outside HourOfDay.
    const Colons read = ScanColons(field, {Number::Count, Number::HourOfDay, Number::MinuteOfHour}, v);
    if (read != Colons::Read)
        return read;
    nDays = static_cast<int>(v[0]);
    nHours = static_cast<int>(v[1]);
    nMinutes = static_cast<int>(v[2]);
    return Colons::Read;
}

QString DurationText(int nMinutes)
{
    // For example, 150 minutes gives "2:30".
    return plat::Format(u"%d:%02d", nMinutes / 60, nMinutes % 60);
}

namespace {

// Digits only (1 to maxDigits of them) into value.
bool ScanDigits(QStringView s, qsizetype& i, int maxDigits, int& value)
{
    // Reads at most maxDigits digits, then fails if another digit follows, so "12345" fails at
    // four digits instead of splitting. i is left after the digits that were read.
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
    // Only the number of digits is limited here. ReadTimeOfDay checks the ranges itself;
    // ParseDateTime relies on plat::SystemTimeToVariantTime succeeding.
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
    // The year must have exactly four digits and be followed by a separator.
    if (!ScanDigits(text, i, 4, y) || i - yearStart != 4 || i >= text.size())
        return false;
    const QChar sep = text[i];
    if (sep != u'-' && sep != u'/' && sep != u'.')
        return false;
    ++i;
    // The separator after the month must match the first one, so "2024-05/01" fails.
    if (!ScanDigits(text, i, 2, mo) || i >= text.size() || text[i] != sep)
        return false;
    ++i;
    if (!ScanDigits(text, i, 2, d))
        return false;
    qsizetype beforeBlanks = i;
    SkipBlanks(text, i);
    // At least one blank is needed between the date and the time.
    if (i == beforeBlanks || !ScanTime(text, i, st))
        return false;
    SkipBlanks(text, i);
    // Only blanks may follow the time.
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
    // For example, "24-05-01" and "06:30" become "2024-05-01 06:30".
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
    // A fraction of a day: 06:30:00 is 23400 / 86400, or about 0.2708.
    dt = plat::COleDateTime((st.wHour * 3600 + st.wMinute * 60 + st.wSecond) / 86400.0);
    return true;
}

plat::COleDateTime DeviceDateTimeOrInvalid(QStringView date, QStringView time)
{
    // Starts as day 0 with invalid status, and is marked valid only when the parse succeeds.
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
    // The status is not checked here; only a failed conversion gives "00:00".
    if (!plat::VariantTimeToSystemTime(dt.m_dt, st))
        return QStringLiteral("00:00");
    return plat::Format(u"%02u:%02u", unsigned(st.wHour), unsigned(st.wMinute));
}

QString CleanText(const QString& strText)
{
    QString strClean = strText;
    // For example, " a,b " becomes "ab".
    strClean.remove(QLatin1Char(','));
    return strClean.trimmed();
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
    // The prefix is cut out and only that is converted: "12.5abc" reads 12.5. An exponent without
    // digits is left out ("3e" reads 3), and no digits at all ("." or "inf") gives 0.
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
    // Too large a number is an infinity, as the runtime's is; one too small 0.
    return ok || std::isinf(value) ? value : 0.0;
}

bool ModuleClockText(const plat::COleDateTime& dt, QString& strText)
{
    plat::SYSTEMTIME st;
    // The year must be 2000 to 2099 so that year less 2000 has two digits. For example, 2024-05-01
    // 06:30:15 gives "24-05-01,06:30:15".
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
    // The result of the conversion is not checked.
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
