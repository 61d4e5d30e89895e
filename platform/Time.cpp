/*
 * Converts between seconds since 1970, broken-down SYSTEMTIME fields and OLE day numbers, and
 * formats fields with strftime-like conversions. Day arithmetic rests on DaysFromCivil and
 * CivilFromDays, whose day 0 is 1970-01-01; OLE values are these days shifted by kOleEpoch.
 * Seconds and fields are converted through localtime_r, gmtime_r, mktime and timegm, with FromTm
 * and ToTm checking the ranges on each side. Now and Current read g_nowOverride first, so a value
 * set there replaces the clock for Now, GetLocalTime and GetSystemTime until it is cleared.
 */
#include "platform/Time.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <ctime>

namespace plat {

namespace {

// INT64_MIN means that no override is set, so this one value can never be stored as an override.
constexpr std::int64_t kNoOverride = INT64_MIN;
std::atomic<std::int64_t> g_nowOverride{kNoOverride};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March so that the leap day falls at the end of the year, and January
    // and February belong to the year before: 2000-02-29 becomes year 1999, month index 11, day of
    // year 365.
    y -= m <= 2;
    // Eras of 400 years (146097 days) repeat exactly; subtracting 399 first makes the division
    // round down for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    // Moves day 0 from 1970-01-01 to 0000-03-01, the day that DaysFromCivil(0, 3, 1) counts as
    // -719468.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = std::int64_t(yoe) + era * 400 + (m <= 2);
}

int WeekDay(std::int64_t days) // 0 = Sunday
{
    // days % 7 lies in -6..6, so adding 11 keeps the sum positive: day 0 gives 11 % 7 = 4
    // (Thursday), and day -1 gives 3 (Wednesday).
    return int(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12; every caller checks the month before calling.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

constexpr std::int64_t kOleEpoch = DaysFromCivil(1899, 12, 30);

bool FromTm(const std::tm& tm, SYSTEMTIME& st)
{
    // The year is widened before 1900 is added, so a tm_year near INT_MAX cannot overflow.
    const long long year = tm.tm_year + 1900LL;
    if (year < 1 || year > 9999)
        return false;
    st.wYear = std::uint16_t(year);
    st.wMonth = std::uint16_t(tm.tm_mon + 1);
    st.wDayOfWeek = std::uint16_t(tm.tm_wday);
    st.wDay = std::uint16_t(tm.tm_mday);
    st.wHour = std::uint16_t(tm.tm_hour);
    st.wMinute = std::uint16_t(tm.tm_min);
    // A leap second (tm_sec 60) is stored as 59, the highest second SYSTEMTIME allows.
    st.wSecond = std::uint16_t(std::min(tm.tm_sec, 59));
    st.wMilliseconds = 0;
    return true;
}

bool ToTm(const SYSTEMTIME& st, std::tm& tm)
{
    if (st.wYear < 1900 || st.wYear > 9999 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 || st.wDay > 31
        || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59)
        return false;
    tm = std::tm{};
    tm.tm_year = st.wYear - 1900;
    tm.tm_mon = st.wMonth - 1;
    tm.tm_mday = st.wDay;
    tm.tm_hour = st.wHour;
    tm.tm_min = st.wMinute;
    tm.tm_sec = st.wSecond;
    // -1 lets mktime decide whether daylight saving is in force at that local time.
    tm.tm_isdst = -1;
    return true;
}

void Current(bool local, SYSTEMTIME& st)
{
    // With an override in place the time is whole seconds, and the milliseconds stay 0.
    std::int64_t t = g_nowOverride.load();
    int ms = 0;
    if (t == kNoOverride) {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        t = ts.tv_sec;
        ms = int(ts.tv_nsec / 1000000);
    }
    st = SYSTEMTIME{};
    // When the conversion fails, st stays all zero, milliseconds included.
    if (local ? LocalTimeFromSeconds(t, st) : UtcTimeFromSeconds(t, st))
        st.wMilliseconds = std::uint16_t(ms);
}

const char16_t* const kDayShort[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
const char16_t* const kDayLong[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday",
                                    u"Thursday", u"Friday", u"Saturday"};
const char16_t* const kMonthShort[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
const char16_t* const kMonthLong[] = {u"January", u"February", u"March", u"April", u"May", u"June",
                                      u"July", u"August", u"September", u"October", u"November", u"December"};

// Pads with zeros to the given number of digits unless dropZeros is set: 7 with 2 digits gives 07,
// or 7 when zeros are dropped. Longer numbers are never cut.
void Number(QString& out, long long n, int digits, bool dropZeros)
{
    QString s = QString::number(n);
    if (!dropZeros && s.size() < digits)
        s = QString(digits - s.size(), u'0') + s;
    out += s;
}

} // namespace

std::uint64_t GetTickCount64()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec / 1000000);
}

std::uint32_t GetTickCount()
{
    // Keeps the low 32 bits, so the count wraps to 0 after 2^32 ms.
    return std::uint32_t(GetTickCount64());
}

std::int64_t Now()
{
    const std::int64_t t = g_nowOverride.load();
    return t != kNoOverride ? t : std::int64_t(std::time(nullptr));
}

void SetNowOverride(std::int64_t t)
{
    // Storing the sentinel would clear the override, so that one value is stored as the second
    // after it.
    g_nowOverride.store(t == kNoOverride ? kNoOverride + 1 : t);
}

void ClearNowOverride()
{
    g_nowOverride.store(kNoOverride);
}

void GetLocalTime(SYSTEMTIME& st)
{
    Current(true, st);
}

void GetSystemTime(SYSTEMTIME& st)
{
    Current(false, st);
}

bool LocalTimeFromSeconds(std::int64_t t, SYSTEMTIME& st)
{
    const std::time_t tt = std::time_t(t);
    std::tm tm{};
    return localtime_r(&tt, &tm) && FromTm(tm, st);
}

bool UtcTimeFromSeconds(std::int64_t t, SYSTEMTIME& st)
{
    const std::time_t tt = std::time_t(t);
    std::tm tm{};
    return gmtime_r(&tt, &tm) && FromTm(tm, st);
}

std::int64_t SecondsFromLocalTime(const SYSTEMTIME& st)
{
    std::tm tm{};
    if (!ToTm(st, tm))
        return -1;
    // mktime normalizes a day past the month's end, so 31 February becomes a day early in March.
    return std::int64_t(mktime(&tm));
}

std::int64_t SecondsFromUtcTime(const SYSTEMTIME& st)
{
    std::tm tm{};
    if (!ToTm(st, tm))
        return -1;
    return std::int64_t(timegm(&tm));
}

bool SystemTimeToVariantTime(const SYSTEMTIME& st, double& date)
{
    // Unlike ToTm, this check uses the month's real length, so 29 February passes only in leap
    // years.
    if (st.wYear < 100 || st.wYear > 9999 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1
        || st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59)
        return false;
    const std::int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) - kOleEpoch;
    const double time = (st.wHour * 3600 + st.wMinute * 60 + st.wSecond) / 86400.0;
    // Before day 0 the fraction is subtracted and moves the value away from zero: 1899-12-29 06:00
    // has days -1 and time 0.25, giving -1.25.
    date = days >= 0 ? double(days) + time : double(days) - time;
    return true;
}

bool VariantTimeToSystemTime(double date, SYSTEMTIME& st)
{
    // 0100-01-01 .. 9999-12-31 23:59:59
    if (!std::isfinite(date) || date <= -657435.0 || date >= 2958466.0)
        return false;
    // Truncation toward zero keeps the day of a negative value: -1.25 gives day -1 and a fraction
    // of 0.25, which is 06:00.
    std::int64_t days = std::int64_t(std::trunc(date));
    long long secs = std::llround(std::fabs(date - double(days)) * 86400.0);
    // Rounding to whole seconds can reach a full day (0.9999999 * 86400 rounds to 86400). The time
    // then becomes 00:00 of the next day.
    if (secs >= 86400) {
        secs -= 86400;
        ++days; // the fraction counts forward, also below day 0
    }
    std::int64_t y;
    unsigned m, d;
    const std::int64_t civil = days + kOleEpoch;
    CivilFromDays(civil, y, m, d);
    // The carry above can push a value just under 2958466 into year 10000, which is rejected here.
    if (y < 100 || y > 9999)
        return false;
    st.wYear = std::uint16_t(y);
    st.wMonth = std::uint16_t(m);
    st.wDay = std::uint16_t(d);
    st.wDayOfWeek = std::uint16_t(WeekDay(civil));
    st.wHour = std::uint16_t(secs / 3600);
    st.wMinute = std::uint16_t(secs / 60 % 60);
    st.wSecond = std::uint16_t(secs % 60);
    st.wMilliseconds = 0;
    return true;
}

QString FormatSystemTime(QStringView format, const SYSTEMTIME& st)
{
    if (st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 || st.wDay > 31 || st.wHour > 23 || st.wMinute > 59
        || st.wSecond > 59)
        return QString();
    // Weekday and day of year are worked out from the date itself; wDayOfWeek is never read.
    const std::int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay);
    const int wday = WeekDay(days);
    const int yday = int(days - DaysFromCivil(st.wYear, 1, 1));

    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A lone % at the end of the format is copied as it stands.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const qsizetype start = i++;
        bool alt = false;
        // # counts as a flag only when a conversion letter follows, so a trailing %# reaches the
        // default case and is copied.
        if (format[i] == u'#' && i + 1 < format.size()) {
            alt = true;
            ++i;
        }
        switch (format[i].unicode()) {
        case u'a': out += kDayShort[wday]; break;
        case u'A': out += kDayLong[wday]; break;
        case u'b': out += kMonthShort[st.wMonth - 1]; break;
        case u'B': out += kMonthLong[st.wMonth - 1]; break;
        case u'c':
            out += alt ? FormatSystemTime(u"%A, %B %#d, %Y, %H:%M:%S", st)
                       : FormatSystemTime(u"%m/%d/%y %H:%M:%S", st);
            break;
        case u'd': Number(out, st.wDay, 2, alt); break;
        case u'H': Number(out, st.wHour, 2, alt); break;
        case u'I': Number(out, st.wHour % 12 == 0 ? 12 : st.wHour % 12, 2, alt); break;
        case u'j': Number(out, yday + 1, 3, alt); break;
        case u'm': Number(out, st.wMonth, 2, alt); break;
        case u'M': Number(out, st.wMinute, 2, alt); break;
        case u'p': out += st.wHour < 12 ? u"AM" : u"PM"; break;
        case u'S': Number(out, st.wSecond, 2, alt); break;
        // Weeks start on Sunday, and days before the year's first Sunday are in week 0. If 1
        // January is a Thursday (wday 4, yday 0), (0 + 7 - 4) / 7 is 0, and Sunday 4 January gives
        // 1.
        case u'U': Number(out, (yday + 7 - wday) / 7, 2, alt); break;
        case u'w': Number(out, wday, 1, alt); break;
        // (wday + 6) % 7 renumbers the days so that Monday is 0, which gives the Monday-based week
        // count.
        case u'W': Number(out, (yday + 7 - (wday + 6) % 7) / 7, 2, alt); break;
        case u'x':
            out += alt ? FormatSystemTime(u"%A, %B %#d, %Y", st) : FormatSystemTime(u"%m/%d/%y", st);
            break;
        case u'X': out += FormatSystemTime(u"%H:%M:%S", st); break;
        case u'y': Number(out, st.wYear % 100, 2, alt); break;
        case u'Y': Number(out, st.wYear, 1, alt); break;
        case u'z':
        case u'Z': {
            std::tm tm{};
            if (ToTm(st, tm)) {
                // mktime runs only to fill tm_zone and tm_gmtoff for this local time, and its
                // result is not used. Years before 1900 fail ToTm and add nothing.
                mktime(&tm);
                if (format[i] == u'Z') {
                    out += QString::fromLocal8Bit(tm.tm_zone ? tm.tm_zone : "");
                } else {
                    const long off = tm.tm_gmtoff;
                    out += off < 0 ? u'-' : u'+';
                    // The offset in seconds is written as hhmm: -18000 gives 5 * 100 + 0, padded
                    // to -0500.
                    Number(out, std::labs(off) / 3600 * 100 + std::labs(off) / 60 % 60, 4, false);
                }
            }
            break;
        }
        case u'%': out += u'%'; break;
        // An unknown conversion is copied from its % through its letter, including any #.
        default: out += format.mid(start, i - start + 1); break;
        }
    }
    return out;
}

QString FormatLocalTime(QStringView format, std::int64_t t)
{
    SYSTEMTIME st;
    if (!LocalTimeFromSeconds(t, st))
        return QString();
    return FormatSystemTime(format, st);
}

QTime TimeOfDay(const COleDateTime& dt)
{
    SYSTEMTIME st;
    if (dt.GetStatus() != COleDateTime::valid || !VariantTimeToSystemTime(dt.m_dt, st))
        return QTime();
    return QTime(st.wHour, st.wMinute, st.wSecond);
}

COleDateTime FromTimeOfDay(const QTime& time)
{
    // The integer division drops milliseconds, and whole seconds become a fraction of day 0:
    // 06:00:00 gives 0.25.
    return COleDateTime(time.msecsSinceStartOfDay() / 1000 / 86400.0);
}

double NowAsOleDate()
{
    SYSTEMTIME st;
    GetLocalTime(st);
    double dNow = 0.0;
    // If the conversion fails, dNow stays 0.0, which is midnight of 1899-12-30.
    SystemTimeToVariantTime(st, dNow);
    return dNow;
}

} // namespace plat
