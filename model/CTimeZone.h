#pragma once
#include "platform/Time.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// A zone's rules in the layout the system stores them: biases in minutes
// (UTC = local time + bias) and the two change dates, each either a fixed date
// or, with wYear 0, the wDay-th (5: last) wDayOfWeek of wMonth at wHour:wMinute
// local time; wMonth 0 means no change.
struct TimeZoneRules
{
    std::int32_t Bias = 0;
    std::int32_t StandardBias = 0;
    std::int32_t DaylightBias = 0;
    plat::SYSTEMTIME StandardDate;
    plat::SYSTEMTIME DaylightDate;

    bool operator==(const TimeZoneRules&) const = default;
};

// The system's description of one zone, names cut to 31 characters.
struct TIME_ZONE_INFORMATION
{
    std::int32_t Bias = 0;
    QString StandardName;
    plat::SYSTEMTIME StandardDate;
    std::int32_t StandardBias = 0;
    QString DaylightName;
    plat::SYSTEMTIME DaylightDate;
    std::int32_t DaylightBias = 0;
};

class CTimeZone
{
public:
    CTimeZone() = default;

    void ToTimeZoneInformation(TIME_ZONE_INFORMATION& tzi) const;

    int m_bValid = 0;
    QString m_strDisplayName;
    QString m_strDaylightName;
    QString m_strStandardName;
    TimeZoneRules m_tzi;
    // The Windows zone key and the IANA zone whose rules the entry carries.
    QString m_strKey;
    QByteArray m_ianaId;
};

class CTimeZoneArray : public QList<CTimeZone>
{
public:
    // Fills the list with the known zones, their rules taken for the current
    // year, sorted by ascending bias (east to west), then by display name.
    void LoadFromRegistry();
    // As LoadFromRegistry with the rules of the given year.
    void LoadForYear(int nYear);

    // The first entry whose standard name or display name equals the name, or
    // whose display name equals it past the first 4 characters (so "(GMT-05:00) ..."
    // finds "(UTC-05:00) ..."); an empty entry when none does.
    CTimeZone FindByName(const QString& strName) const;
    // The named zone's daylight name when the PC is now in daylight time and
    // bDaylight is set, else its standard name; empty for an unknown name.
    QString GetZoneName(const QString& strName, bool bDaylight) const;
    // Display name of the PC's zone; empty when it is not in the list.
    QString GetCurrentZoneName() const;
    CTimeZone GetCurrentZone() const;
};

// The name of the PC's zone for its present state: the daylight name in
// daylight time, else the standard name.
QString GetPcZoneStateName();

// The PC's zone information and whether it is now in daylight time; false when
// the PC's zone is not one of the known zones.
bool GetPcTimeZoneInformation(TIME_ZONE_INFORMATION& tzi, bool& bDaylightNow);

// UTC to the zone's local time as the system converts for a given zone: the
// change dates of the UTC time's year decide daylight time; without both
// change months the standard bias applies all year. False when the time
// cannot be converted.
bool SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION& tzi, const plat::SYSTEMTIME& utc,
                                     plat::SYSTEMTIME& local);

// The rules of an IANA zone for one year (zeros for an unknown zone).
TimeZoneRules RulesForYear(const QByteArray& ianaId, int nYear);
