/*
 * Pure helpers for the date and time page, with no state of their own. They provide the fixed zone
 * list and the conversion between a list entry and the zone text sent to and read from the
 * thermostat. They also give the list of time servers and map a typed 12-hour hour to the 24-hour
 * value and back. ClockDate checks typed fields before turning them into the platform date value,
 * and ClockLine builds the running clock line. ZoneToSend and FindZone undo each other on the
 * list's entries: one strips the parentheses and spaces that the other puts back.
 */
#include "ipstat/PovYilClockRules.h"

#include <QDate>

#include "model/SPovYilDateTimeData.h"
#include "platform/Time.h"

namespace povyilclock {

QStringList TimeZones()
{
    // Every entry starts with "(GMT", a space and the signed offset. FindZone depends on that
    // exact shape, and the order here is the index the page's list uses.
    static const char16_t* const kZones[] = {
        u"(GMT -12:00) Eniwetok, Kwajalein",
        u"(GMT -11:00) Midway Island, Samoa",
        u"(GMT -10:00) Hawaii",
        u"(GMT -9:00) Alaska",
        u"(GMT -8:00) Pacific Time (US & Canada)",
        u"(GMT -7:00) Mountain Time (US & Canada)",
        u"(GMT -6:00) Central Time (US & Canada), Mexico City",
        u"(GMT -5:00) Eastern Time (US & Canada), Bogota, Lima",
        u"(GMT -4:00) Atlantic Time (Canada), Caracas, La Paz",
        u"(GMT -3:30) Newfoundland",
        u"(GMT -3:00) Brazil, Buenos Aires, Georgetown",
        u"(GMT -2:00) Mid-Atlantic",
        u"(GMT -1:00) Azores, Cape Verde Islands",
        u"(GMT +0:00) Western Europe Time, London, Lisbon, Casablanca",
        u"(GMT +1:00) Brussels, Copenhagen, Madrid, Paris",
        u"(GMT +2:00) Kaliningrad, South Africa",
        u"(GMT +3:00) Baghdad, Riyadh, Moscow, St. Petersburg",
        u"(GMT +3:30) Tehran",
        u"(GMT +4:00) Abu Dhabi, Muscat, Baku, Tbilisi",
        u"(GMT +4:30) Kabul",
        u"(GMT +5:00) Ekaterinburg, Islamabad, Karachi, Tashkent",
        u"(GMT +5:30) Bombay, Calcutta, Madras, New Delhi",
        u"(GMT +5:45) Kathmandu",
        u"(GMT +6:00) Almaty, Dhaka, Colombo",
        u"(GMT +7:00) Bangkok, Hanoi, Jakarta",
        u"(GMT +8:00) Beijing, Perth, Singapore, Hong Kong",
        u"(GMT +9:00) Tokyo, Seoul, Osaka, Sapporo, Yakutsk",
        u"(GMT +9:30) Adelaide, Darwin",
        u"(GMT +10:00) Eastern Australia, Guam, Vladivostok",
        u"(GMT +11:00) Magadan, Solomon Islands, New Caledonia",
        u"(GMT +12:00) Auckland, Wellington, Fiji, Kamchatka",
    };
    QStringList zones;
    for (const char16_t* psz : kZones)
        zones << QString::fromUtf16(psz);
    return zones;
}

QString ZoneToSend(const QString& strEntry)
{
    // Example: for "(GMT -5:00) Hawaii…" the code finds nOpen 0 and nClose 10, so mid takes "GMT
    // -5:00" and removing spaces gives "GMT-5:00". A ')' that comes before the '(' is never found,
    // because the search starts after it.
    const qsizetype nOpen = strEntry.indexOf(u'(');
    const qsizetype nClose = nOpen < 0 ? -1 : strEntry.indexOf(u')', nOpen + 1);
    if (nClose < 0)
        return QString();
    QString strZone = strEntry.mid(nOpen + 1, nClose - nOpen - 1);
    strZone.remove(u' ');
    return strZone;
}

int FindZone(const QString& strZone)
{
    QString strShown = strZone;
    // Puts back the space after "GMT" that ZoneToSend removed, so "GMT-5:00" becomes "(GMT -5:00".
    // Texts shorter than three characters get the space at their end. The match is a prefix match,
    // so "GMT+5:00" finds the +5:00 entry but not the +5:30 or +5:45 ones.
    strShown.insert(std::min<qsizetype>(3, strShown.size()), u' ');
    strShown.prepend(u'(');
    const QStringList zones = TimeZones();
    for (int i = 0; i < zones.size(); ++i)
        if (zones[i].startsWith(strShown, Qt::CaseInsensitive))
            return i;
    return -1;
}

QStringList TimeServers()
{
    return {QStringLiteral("pool.ntp.org"),      QStringLiteral("us.pool.ntp.org"),
            QStringLiteral("ca.pool.ntp.org"),   QStringLiteral("mx.pool.ntp.org"),
            QStringLiteral("time-a.nist.gov"),   QStringLiteral("time-b.nist.gov"),
            QStringLiteral("time-c.nist.gov"),   kOtherServer};
}

int HourToSend(int nHour, HourForm form)
{
    switch (form) {
    // 12 AM is midnight, hour 0, and 1 to 11 AM pass unchanged. For PM, 12 stays 12 and 1 becomes
    // 13.
    case HourForm::Am: return nHour == 12 ? 0 : nHour;
    case HourForm::Pm: return nHour == 12 ? nHour : nHour + 12;
    case HourForm::H24: break;
    }
    // The 24-hour form passes the hour through as typed; no range is checked here.
    return nHour;
}

SShownHour HourShown(int nHour24, bool bAmPm)
{
    if (!bAmPm)
        return {nHour24, HourForm::H24};
    // Examples: 0 gives 12 AM, 12 gives 12 PM and 13 gives 1 PM.
    const int nHour = nHour24 % 12;
    return {nHour == 0 ? 12 : nHour, nHour24 < 12 ? HourForm::Am : HourForm::Pm};
}

std::optional<double> ClockDate(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    // QDate::isValid rejects days such as 31 April, or 29 February outside leap years. The year
    // bounds keep the value within the thermostat's two-digit year.
    if (nYear < 2000 || nYear > 2099 || !QDate::isValid(nYear, nMonth, nDay) || nHour < 0 || nHour > 23
        || nMinute < 0 || nMinute > 59 || nSecond < 0 || nSecond > 59)
        return std::nullopt;
    plat::SYSTEMTIME st;
    st.wYear = uint16_t(nYear);
    st.wMonth = uint16_t(nMonth);
    st.wDay = uint16_t(nDay);
    st.wHour = uint16_t(nHour);
    st.wMinute = uint16_t(nMinute);
    st.wSecond = uint16_t(nSecond);
    double dDate = 0;
    // The platform conversion can still refuse the date; that also gives none.
    if (!plat::SystemTimeToVariantTime(st, dDate))
        return std::nullopt;
    return dDate;
}

QString ClockLine(std::int64_t tNow, std::int32_t nOffset, int nDisplayMode)
{
    // No line at all is shown until an offset exists, rather than the PC's own time.
    if (nOffset == Elements::SPovYilDateTimeData::NO_CLOCK_OFFSET)
        return QString();
    // The offset is applied before formatting, so the line shows the thermostat's clock in the
    // PC's local-time formatting.
    const std::int64_t t = tNow + nOffset;
    // Mode 1 uses the 12-hour hour with AM/PM (%I, %p); mode 2 uses the 24-hour hour (%H).
    if (nDisplayMode == 1)
        return plat::FormatLocalTime(u"%A %B %d, %Y  %I:%M %p", t);
    if (nDisplayMode == 2)
        return plat::FormatLocalTime(u"%A %B %d, %Y  %H:%M", t);
    return QString();
}

} // namespace povyilclock
