/*
 * Builds the list of selectable time zones from a table of Windows zones, deriving each zone's
 * yearly rules from Qt's IANA database in the system's TIME_ZONE_INFORMATION layout, and converts
 * UTC to local time under such rules. MakeEntry turns a table row into an entry: it picks the
 * first IANA id Qt knows and fills the rules through RulesForYear, which writes each yearly change
 * as a rule through YearlyRule. LoadForYear builds and sorts the entries, and FindByName searches
 * them. GetPcTimeZoneInformation matches the system zone to a row through FindRow and then takes
 * the rules from the system zone's own id. SystemTimeToTzSpecificLocalTime reads such rules back,
 * turning each into a date with ChangeWallClock.
 */
#include "model/CTimeZone.h"

#include "model/WindowsZones.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace {

// Longest StandardName and DaylightName that ToTimeZoneInformation keeps.
constexpr qsizetype kMaxInfoName = 31;

// A row's pszIana holds its IANA ids separated by blanks; the list keeps their order, which
// PreferredIanaId relies on.
QList<QByteArray> IanaIds(const WindowsZone& zone)
{
    return QByteArray(zone.pszIana).split(' ');
}

// A change time as the system writes a yearly rule: the n-th (5: last) weekday
// of the month at the local time that the clock shows just before the change.
plat::SYSTEMTIME YearlyRule(const QDateTime& local)
{
    const QDate date = local.date();
    const QTime time = local.time();
    plat::SYSTEMTIME st;
    st.wMonth = static_cast<std::uint16_t>(date.month());
    // Qt counts Monday 1 to Sunday 7; the remainder makes Sunday 0 and leaves Monday to Saturday
    // at 1 to 6.
    st.wDayOfWeek = static_cast<std::uint16_t>(date.dayOfWeek() % 7);
    // A date less than a week before the month's end is the last such weekday. Example: 27 October
    // 2024 gives 27 + 7 > 31, so 5 (last Sunday); 10 March 2024 gives (10 - 1) / 7 + 1 = 2 (second
    // Sunday).
    st.wDay = static_cast<std::uint16_t>(date.day() + 7 > date.daysInMonth() ? 5 : (date.day() - 1) / 7 + 1);
    st.wHour = static_cast<std::uint16_t>(time.hour());
    st.wMinute = static_cast<std::uint16_t>(time.minute());
    st.wSecond = static_cast<std::uint16_t>(time.second());
    return st;
}

// The first row listing the id exactly wins. Only when none does is the id mapped to a Windows
// key, and the first row of that key is taken.
const WindowsZone* FindRow(const QByteArray& ianaId)
{
    std::size_t nCount = 0;
    const WindowsZone* pZones = WindowsZones(nCount);
    for (std::size_t i = 0; i < nCount; ++i)
        if (IanaIds(pZones[i]).contains(ianaId))
            return &pZones[i];
    // Qt knows the Windows key of many more IANA zones than the table lists.
    const QString strKey = QString::fromUtf8(QTimeZone::ianaIdToWindowsId(ianaId));
    if (strKey.isEmpty())
        return nullptr;
    for (std::size_t i = 0; i < nCount; ++i)
        if (strKey == QStringView(pZones[i].pszId))
            return &pZones[i];
    return nullptr;
}

// The first id Qt can load is preferred, so an entry carries real rules where any of its ids
// allow. Otherwise the first listed id is kept, and MakeEntry then falls back to the display
// name's offset.
QByteArray PreferredIanaId(const WindowsZone& zone)
{
    const QList<QByteArray> ids = IanaIds(zone);
    for (const QByteArray& id : ids)
        if (QTimeZone(id).isValid())
            return id;
    return ids.value(0);
}

// Standard offset from a display name "(UTC+hh:mm) ..." when the system lacks the zone.
int DisplayNameBias(QStringView display)
{
    if (!display.startsWith(u"(UTC+") && !display.startsWith(u"(UTC-"))
        return 0;
    // Example: "(UTC-05:00) Eastern" gives 5 * 60 + 0 = 300 and, with '-', a bias of 300.
    // "(UTC+05:30) ..." gives -330. A name like "(UTC) ..." fails the prefix test and gives 0.
    const int nMinutes = display.mid(5, 2).toInt() * 60 + display.mid(8, 2).toInt();
    return display[4] == u'-' ? nMinutes : -nMinutes;
}

// Every entry is marked valid, even one whose IANA zone Qt lacks. Such an entry gets only the
// standard bias, with no change dates, so it stays at standard time all year.
CTimeZone MakeEntry(const WindowsZone& zone, int nYear)
{
    CTimeZone entry;
    entry.m_bValid = 1;
    entry.m_strDisplayName = QString::fromUtf16(zone.pszDisplay);
    entry.m_strDaylightName = QString::fromUtf16(zone.pszDaylight);
    entry.m_strStandardName = QString::fromUtf16(zone.pszStandard);
    entry.m_strKey = QString::fromUtf16(zone.pszId);
    entry.m_ianaId = PreferredIanaId(zone);
    if (QTimeZone(entry.m_ianaId).isValid())
        entry.m_tzi = RulesForYear(entry.m_ianaId, nYear);
    else
        entry.m_tzi.Bias = DisplayNameBias(entry.m_strDisplayName);
    return entry;
}

// Year of the platform's local clock, for the rules LoadFromRegistry loads.
int CurrentYear()
{
    plat::SYSTEMTIME st;
    plat::GetLocalTime(st);
    return st.wYear;
}

// The wall-clock moment of a change date in the given year, as seconds of the
// fields read as UTC; -1 when the rule names no valid date.
std::int64_t ChangeWallClock(const plat::SYSTEMTIME& rule, int nYear)
{
    plat::SYSTEMTIME st = rule;
    // A rule with a year is a fixed date and is used as written; only a yearly rule (year 0) is
    // expanded to a day of the given year.
    if (rule.wYear == 0) {
        const QDate first(nYear, rule.wMonth, 1);
        if (!first.isValid() || rule.wDayOfWeek > 6 || rule.wDay < 1 || rule.wDay > 5)
            return -1;
        // Day of the first matching weekday, plus a week for each later occurrence. Example:
        // second Sunday of March 2024: 1 March is a Friday (5), (0 - 5 + 7) % 7 = 2, so day 3,
        // then + 7 = day 10.
        int nDay = 1 + (rule.wDayOfWeek - first.dayOfWeek() % 7 + 7) % 7 + (rule.wDay - 1) * 7;
        // A fifth occurrence past the month's end steps back to the last one. Example: October
        // 2024 gives 6 + 28 = 34, which becomes 27.
        while (nDay > first.daysInMonth())
            nDay -= 7;
        st.wYear = static_cast<std::uint16_t>(nYear);
        st.wDay = static_cast<std::uint16_t>(nDay);
    }
    // Milliseconds are dropped so the count is in whole seconds.
    st.wMilliseconds = 0;
    return plat::SecondsFromUtcTime(st);
}

} // namespace

bool SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION& tzi, const plat::SYSTEMTIME& utc,
                                     plat::SYSTEMTIME& local)
{
    // Converts whole seconds and refuses any time whose count comes out negative; the milliseconds
    // are restored on the result.
    plat::SYSTEMTIME whole = utc;
    whole.wMilliseconds = 0;
    const std::int64_t tUtc = plat::SecondsFromUtcTime(whole);
    if (tUtc < 0)
        return false;
    // Standard time is the default; daylight applies only when both change dates expand.
    std::int64_t nBias = tzi.Bias + tzi.StandardBias;
    if (tzi.DaylightDate.wMonth != 0 && tzi.StandardDate.wMonth != 0) {
        // The year of the local standard time, so a change close to New Year
        // is taken from the right year.
        plat::SYSTEMTIME standard;
        // Example: 23:30 UTC on 31 December 2024 in a zone of bias -600 is 09:30 on 1 January 2025
        // in standard time, so the 2025 dates decide.
        if (!plat::UtcTimeFromSeconds(tUtc - nBias * 60, standard))
            return false;
        const std::int64_t tDaylight = ChangeWallClock(tzi.DaylightDate, standard.wYear);
        const std::int64_t tStandard = ChangeWallClock(tzi.StandardDate, standard.wYear);
        if (tDaylight >= 0 && tStandard >= 0) {
            // Daylight time starts at a standard wall-clock time and ends at a daylight one.
            const std::int64_t tDaylightUtc = tDaylight + (tzi.Bias + tzi.StandardBias) * 60LL;
            // The end rule names a daylight wall-clock time, so the daylight bias turns it into
            // UTC.
            const std::int64_t tStandardUtc = tStandard + (tzi.Bias + tzi.DaylightBias) * 60LL;
            // When the start falls later in the year than the end, as in the southern hemisphere,
            // daylight time spans New Year and holds outside the end-to-start gap.
            const bool bDaylight = tDaylightUtc < tStandardUtc ? tUtc >= tDaylightUtc && tUtc < tStandardUtc
                                                               : tUtc >= tDaylightUtc || tUtc < tStandardUtc;
            if (bDaylight)
                nBias = tzi.Bias + tzi.DaylightBias;
        }
    }
    // Local time is UTC minus the bias: with a bias of 300, 17:00 UTC gives 12:00.
    if (!plat::UtcTimeFromSeconds(tUtc - nBias * 60, local))
        return false;
    local.wMilliseconds = utc.wMilliseconds;
    return true;
}

TimeZoneRules RulesForYear(const QByteArray& ianaId, int nYear)
{
    TimeZoneRules rules;
    const QTimeZone zone(ianaId);
    if (!zone.isValid())
        return rules;
    // The year is bounded by UTC midnights, so transitions are taken from 1 January up to but not
    // including the next 1 January, in UTC.
    const QDateTime start(QDate(nYear, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime end(QDate(nYear + 1, 1, 1), QTime(0, 0), Qt::UTC);
    // Qt gives seconds east of UTC, while the rules keep minutes west of it: New York's -18000
    // seconds becomes a Bias of 300.
    rules.Bias = -zone.standardTimeOffset(start) / 60;

    bool bDaylightFound = false;
    bool bStandardFound = false;
    for (const QTimeZone::OffsetData& change : zone.transitions(start, end)) {
        // The offset one second before the change gives the wall-clock time the yearly rule names.
        // Example: New York's change at 07:00 UTC on 10 March 2024 has -18000 before it, so 02:00
        // local, the second Sunday of March.
        const int nBefore = zone.offsetFromUtc(change.atUtc.addSecs(-1));
        const QDateTime localBefore = change.atUtc.addSecs(nBefore);
        // Only the year's first change into daylight time is kept. A daylight offset of 3600
        // seconds gives a DaylightBias of -60.
        if (change.daylightTimeOffset != 0 && !bDaylightFound) {
            bDaylightFound = true;
            rules.DaylightBias = -change.daylightTimeOffset / 60;
            rules.DaylightDate = YearlyRule(localBefore);
        } else if (change.daylightTimeOffset == 0 && !bStandardFound
                   && zone.isDaylightTime(change.atUtc.addSecs(-1))) {
            bStandardFound = true;
            rules.StandardDate = YearlyRule(localBefore);
        }
    }
    // Both dates are cleared unless both changes occur in the year. StandardBias is never set here
    // and stays 0.
    if (!bDaylightFound || !bStandardFound) {
        // A zone without a yearly change keeps standard time all year.
        rules.DaylightBias = 0;
        rules.DaylightDate = plat::SYSTEMTIME();
        rules.StandardDate = plat::SYSTEMTIME();
    }
    return rules;
}

// Copies the rules field by field, with the names cut to kMaxInfoName characters.
void CTimeZone::ToTimeZoneInformation(TIME_ZONE_INFORMATION& tzi) const
{
    tzi.Bias = m_tzi.Bias;
    tzi.StandardName = m_strStandardName.left(kMaxInfoName);
    tzi.StandardDate = m_tzi.StandardDate;
    tzi.StandardBias = m_tzi.StandardBias;
    tzi.DaylightName = m_strDaylightName.left(kMaxInfoName);
    tzi.DaylightDate = m_tzi.DaylightDate;
    tzi.DaylightBias = m_tzi.DaylightBias;
}

void CTimeZoneArray::LoadFromRegistry()
{
    LoadForYear(CurrentYear());
}

// Earlier contents are dropped, so a call for another year replaces the list rather than adding to
// it.
void CTimeZoneArray::LoadForYear(int nYear)
{
    clear();
    std::size_t nCount = 0;
    const WindowsZone* pZones = WindowsZones(nCount);
    reserve(static_cast<qsizetype>(nCount));
    for (std::size_t i = 0; i < nCount; ++i)
        append(MakeEntry(pZones[i], nYear));
    // Example: a bias of -60 (UTC+01:00) sorts before 0, which sorts before 300 (UTC-05:00). Zones
    // of equal bias sort by display name, and the stable sort keeps table order for equal names.
    std::stable_sort(begin(), end(), [](const CTimeZone& a, const CTimeZone& b) {
        if (a.m_tzi.Bias != b.m_tzi.Bias)
            return a.m_tzi.Bias < b.m_tzi.Bias;
        return a.m_strDisplayName < b.m_strDisplayName;
    });
}

CTimeZone CTimeZoneArray::FindByName(const QString& strName) const
{
    // The first 4 characters are skipped, capped at the name's length so a short name gives an
    // empty tail rather than reading past its end. An empty tail matches only display names of 4
    // characters or fewer.
    const QStringView tail = QStringView(strName).mid(std::min<qsizetype>(4, strName.size()));
    for (const CTimeZone& zone : *this) {
        if (zone.m_strStandardName == strName || zone.m_strDisplayName == strName)
            return zone;
        if (QStringView(zone.m_strDisplayName).mid(std::min<qsizetype>(4, zone.m_strDisplayName.size())) == tail)
            return zone;
    }
    return CTimeZone();
}

// The daylight choice depends on the PC's present state, not on the named zone's. When the PC's
// zone cannot be read, the standard name is returned.
QString CTimeZoneArray::GetZoneName(const QString& strName, bool bDaylight) const
{
    const CTimeZone zone = FindByName(strName);
    TIME_ZONE_INFORMATION pc;
    bool bPcDaylight = false;
    if (bDaylight && GetPcTimeZoneInformation(pc, bPcDaylight) && bPcDaylight)
        return zone.m_strDaylightName;
    return zone.m_strStandardName;
}

// The PC's zone is found through its standard name, which GetPcTimeZoneInformation has cut to 31
// characters.
QString CTimeZoneArray::GetCurrentZoneName() const
{
    TIME_ZONE_INFORMATION pc;
    bool bPcDaylight = false;
    if (!GetPcTimeZoneInformation(pc, bPcDaylight))
        return QString();
    return FindByName(pc.StandardName).m_strDisplayName;
}

// Two lookups: the PC's standard name to a display name, then that display name to its entry.
CTimeZone CTimeZoneArray::GetCurrentZone() const
{
    return FindByName(GetCurrentZoneName());
}

bool GetPcTimeZoneInformation(TIME_ZONE_INFORMATION& tzi, bool& bDaylightNow)
{
    const QTimeZone system = QTimeZone::systemTimeZone();
    if (!system.isValid())
        return false;
    // The year is taken from the local date of now, so near New Year the rules follow the PC's
    // local year.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(plat::Now(), Qt::UTC);
    bDaylightNow = system.isDaylightTime(now);
    const QByteArray id = system.id();
    const int nYear = now.toTimeZone(system).date().year();
    CTimeZone entry;
    // Fails only when Qt has no valid system zone. A zone no row matches keeps Qt's long names in
    // the C locale, yet still gets rules from its own id.
    if (const WindowsZone* pRow = FindRow(id)) {
        entry = MakeEntry(*pRow, nYear);
    } else {
        entry.m_strStandardName = system.displayName(QTimeZone::StandardTime, QTimeZone::LongName, QLocale::c());
        entry.m_strDaylightName = system.displayName(QTimeZone::DaylightTime, QTimeZone::LongName, QLocale::c());
    }
    // The PC's own zone decides the rules, also where the table names another zone of the same key.
    entry.m_tzi = RulesForYear(id, nYear);
    entry.ToTimeZoneInformation(tzi);
    return true;
}

// Empty when the PC's zone cannot be read.
QString GetPcZoneStateName()
{
    TIME_ZONE_INFORMATION pc;
    bool bDaylight = false;
    if (!GetPcTimeZoneInformation(pc, bDaylight))
        return QString();
    return bDaylight ? pc.DaylightName : pc.StandardName;
}
