/*
 * Turns times, given as seconds since 1970 or as OLE dates, into display texts in one fixed
 * month/day/year form or in the user's locale. The platform layer first converts the value to a
 * broken-down local time. A conversion it rejects gives an empty text, and so do the unset values
 * 0 and 0.0 for the fixed forms.
 */
#include "model/TimeTexts.h"

#include "platform/Time.h"

#include <QDate>
#include <QTime>
#include <QLocale>

namespace {

// These are strftime-style fields, and two blanks separate the date from the time.
constexpr char16_t kFixedFormat[] = u"%m/%d/%Y  %H:%M:%S";
constexpr qsizetype kMaxLocalePart = 255;
constexpr qsizetype kMaxLocaleTime = 31;

QTime TimeOf(const plat::SYSTEMTIME& st)
{
    return QTime(st.wHour, st.wMinute, st.wSecond);
}

// The locale's time with seconds: its long form without the zone ("t" outside quotes).
QString LocaleTimeFormat(const QLocale& locale)
{
    const QString strLong = locale.timeFormat(QLocale::LongFormat);
    QString strFormat;
    bool bQuoted = false;
    // An apostrophe toggles quoting, so a 't' inside quoted text stays; for example "h:mm:ss AP t"
    // becomes "h:mm:ss AP ", and simplified() drops the trailing blank.
    for (QChar c : strLong) {
        if (c == u'\'')
            bQuoted = !bQuoted;
        if (bQuoted || c != u't')
            strFormat += c;
    }
    return strFormat.simplified();
}

QString LocaleDateTime(const plat::SYSTEMTIME& st)
{
    const QLocale locale;
    return locale.toString(QDate(st.wYear, st.wMonth, st.wDay), QLocale::ShortFormat).left(kMaxLocalePart)
        + QStringLiteral("  ") + locale.toString(TimeOf(st), LocaleTimeFormat(locale)).left(kMaxLocalePart);
}

} // namespace

QString FormatCurrentTime()
{
    return FormatTime(plat::Now());
}

QString FormatTime(std::int64_t t)
{
    if (t == 0)
        return QString();
    return plat::FormatLocalTime(kFixedFormat, t);
}

QString FormatOleDateTime(double date)
{
    plat::SYSTEMTIME st;
    if (date == 0.0 || !plat::VariantTimeToSystemTime(date, st))
        return QString();
    return plat::FormatSystemTime(kFixedFormat, st);
}

// Unlike FormatTime, this does not treat 0 as unset; it converts 0 like any other value.
QString FormatLocaleDateTime(std::int64_t t)
{
    plat::SYSTEMTIME st;
    if (!plat::LocalTimeFromSeconds(t, st))
        return QString();
    return LocaleDateTime(st);
}

QString FormatLocaleDateTime(double date)
{
    plat::SYSTEMTIME st;
    if (!plat::VariantTimeToSystemTime(date, st))
        return QString();
    return LocaleDateTime(st);
}

QString FormatLocaleTime(double date)
{
    plat::SYSTEMTIME st;
    if (!plat::VariantTimeToSystemTime(date, st))
        return QString();
    const QLocale locale;
    return locale.toString(TimeOf(st), LocaleTimeFormat(locale)).left(kMaxLocaleTime);
}
