/*
 * Decodes values from the KAZ controller: thermostat number mapping, a scanf-like number reader, a
 * field splitter and two time conversions, with no shared state. ReadNextEvent chains them: it
 * picks a format by the sixth character, reads the numbers with ScanNumbers, then hands the date
 * to ClockTime, which checks ranges and converts local time through plat::SecondsFromLocalTime.
 */
#include "comm/KazCoding.h"

#include "model/CStringTokenizer.h"
#include "platform/Time.h"

#include <climits>

namespace KazCoding {

// 25 becomes 37, 30 becomes 48, and 9 stays 9.
int EncodeStatNumber(int n)
{
    if (n >= 30)
        return n + 18;
    if (n >= 20)
        return n + 12;
    if (n >= 10)
        return n + 6;
    return n;
}

// 37 gives 25 and 48 gives 30; 26 to 31 and 42 to 47 fall between the ranges and give 0.
int DecodeStatNumber(int n)
{
    if (n >= 48)
        return n - 18;
    if (n >= 32 && n <= 41)
        return n - 12;
    if (n >= 16 && n <= 25)
        return n - 6;
    return 0;
}

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// Walks the format and the text together. Each %d or %u takes an optional sign and at least one
// digit; digits stop accumulating once past INT_MAX, so the long long cannot overflow before
// clamping. " 12:-7" with "%d:%d" stores 12 and -7 and returns 2. A null pointer consumes and
// counts a number without storing it.
int ScanNumbers(QStringView text, std::string_view format, std::initializer_list<int*> values)
{
    qsizetype pos = 0;
    int nRead = 0;
    auto next = values.begin();
    for (size_t f = 0; f < format.size(); ++f) {
        const char c = format[f];
        if (c == '%' && f + 1 < format.size() && (format[f + 1] == 'd' || format[f + 1] == 'u')) {
            ++f;
            while (pos < text.size() && IsBlank(text[pos]))
                ++pos;
            bool bNegative = false;
            if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
                bNegative = text[pos++] == u'-';
            if (pos >= text.size() || !IsDigit(text[pos]))
                return nRead;
            long long n = 0;
            while (pos < text.size() && IsDigit(text[pos])) {
                if (n <= INT_MAX)
                    n = n * 10 + (text[pos].unicode() - u'0');
                ++pos;
            }
            if (bNegative)
                n = -n;
            n = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : n;
            // A format with more conversions than pointers stops here, returning the count so far.
            if (next == values.end())
                return nRead;
            if (*next)
                **next = int(n);
            ++next;
            ++nRead;
        } else if (c == ' ') {
            while (pos < text.size() && IsBlank(text[pos]))
                ++pos;
        } else {
            if (pos >= text.size() || text[pos] != QLatin1Char(c))
                return nRead;
            ++pos;
        }
    }
    return nRead;
}

QStringList SplitValue(const QString& strValue)
{
    QStringList fields;
    CStringTokenizer tokens(strValue, QStringLiteral(":,"));
    QString strToken;
    // Each token the tokenizer yields becomes one field, in order.
    while (tokens.Next(strToken))
        fields << strToken;
    return fields;
}

// Year 24 gives 2024. tTime is left untouched on any failure, including a -1 from the conversion;
// a day such as 31 in a 30-day month is left for the conversion to decide.
bool ClockTime(int nYear2, int nMonth, int nDay, int nHour, int nMinute, int nSecond, std::int64_t& tTime)
{
    const long long nYear = nYear2 == 0 ? 1970 : 2000LL + nYear2;
    if (nYear < 1970 || nYear > 2038 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0
        || nHour > 23 || nMinute < 0 || nMinute > 59 || nSecond < 0 || nSecond > 59)
        return false;
    plat::SYSTEMTIME st;
    st.wYear = std::uint16_t(nYear);
    st.wMonth = std::uint16_t(nMonth);
    st.wDay = std::uint16_t(nDay);
    st.wHour = std::uint16_t(nHour);
    st.wMinute = std::uint16_t(nMinute);
    st.wSecond = std::uint16_t(nSecond);
    const std::int64_t t = plat::SecondsFromLocalTime(st);
    if (t == -1)
        return false;
    tTime = t;
    return true;
}

bool ReadNextEvent(const QString& strValue, std::int64_t& tTime)
{
    int nHour = 0, nMinute = 0, nYear = 0, nMonth = 0, nDay = 0;
    // "12:34:56,..." has ':' at index 5 and reads the long form, whose first three numbers are
    // discarded; "08:30,24-05-01" reads as 08:30 on 2024-05-01.
    const bool bLong = strValue.size() > 5 && strValue[5] == u':';
    const int nRead = bLong ? ScanNumbers(strValue, "%d:%d:%d,%d:%d,%d-%d-%d",
                                          {nullptr, nullptr, nullptr, &nHour, &nMinute, &nYear, &nMonth, &nDay})
                            : ScanNumbers(strValue, "%d:%d,%d-%d-%d", {&nHour, &nMinute, &nYear, &nMonth, &nDay});
    // Every number of the chosen form must be read; a partial read fails.
    if (nRead != (bLong ? 8 : 5))
        return false;
    // Year 0 stands for 1 January 1970; the hour and minute still count.
    if (nYear == 0)
        return ClockTime(0, 1, 1, nHour, nMinute, 0, tTime);
    // Other years keep the month and day as read.
    return ClockTime(nYear, nMonth, nDay, nHour, nMinute, 0, tTime);
}

} // namespace KazCoding
