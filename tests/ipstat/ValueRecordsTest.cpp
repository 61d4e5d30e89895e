/*
 * Checks the default field values of every value record type, then the copy and assignment of the
 * two event entry types. Each row of the table builds a record as a root `SPovYilValue` and casts
 * it back to its concrete type. The row then renders chosen fields through `Show` and `Fields`
 * into one space-separated line, which is compared with an expected string. `Show` has one
 * overload per field kind, and rows that add a field only need an overload for its type. The event
 * entry test also expects a value written under one flag name to read back under the others.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>

#include "model/PovYilAlertValues.h"
#include "model/PovYilNetworkValues.h"
#include "model/PovYilPlanValues.h"
#include "model/PovYilSensorValues.h"
#include "model/PovYilThermostatValues.h"
#include "model/PovYilValue.h"
#include "model/SPovYilEventData.h"

namespace {

using Elements::SPovYilEventData;
using plat::COleDateTime;

// Renders fields as one line, so a row of the table states a whole record.
QString Show(int v) { return QString::number(v); }
// Integer fields of every width print as plain decimal numbers, so a zeroed field reads "0"
// whatever its declared type.
QString Show(long long v) { return QString::number(v); }
QString Show(uint8_t v) { return QString::number(v); }
QString Show(uint16_t v) { return QString::number(v); }
// `QString::number` is given a double, and its default 'g' format with six digits prints a zero
// float as "0", as in the `fPulse` row.
QString Show(float v) { return QString::number(double(v)); }
// Quoting keeps an empty string visible in the joined line. Two empty text fields read "'' ''"
// rather than collapsing into extra spaces that a reader could not count.
QString Show(const QString& v) { return u'\'' + v + u'\''; }
QString Show(const COleDateTime& v)
{
    // The array is indexed by whatever `GetStatus` returns, so its order must follow the status
    // enumeration: first valid, then invalid, then null.
    static const char* const status[] = {"valid", "invalid", "null"};
    // Fifteen significant digits print 45000.25 exactly and a zero date as "0", so a default date
    // reads "0/valid" and a date built with the invalid status reads "0/invalid".
    return QString::number(v.m_dt, 'g', 15) + u'/' + QLatin1String(status[v.GetStatus()]);
}
// Fixed-size C arrays render as a bracketed, space-separated list. For example, eight zeroed
// switches read "[0 0 0 0 0 0 0 0]".
template <class T, size_t N>
QString Show(const T (&values)[N])
{
    QStringList parts;
    for (const auto& v : values)
        parts << Show(v);
    return u'[' + parts.join(u' ') + u']';
}
// `std::array` fields use the same bracketed format, with each element quoted or numbered by its
// own overload. For example, seven empty strings read "['' '' '' '' '' '' '']".
template <class T, size_t N>
QString Show(const std::array<T, N>& values)
{
    QStringList parts;
    for (const auto& v : values)
        parts << Show(v);
    return u'[' + parts.join(u' ') + u']';
}

// The parameter pack is expanded into one `Show` call per field, and the results are joined by
// single spaces. `Fields(1, QString())` gives "1 ''". The result is a `std::string`, so
// `EXPECT_EQ` can compare it with a `const char*` literal and print both sides when they differ.
template <class... A>
std::string Fields(const A&... fields)
{
    return QStringList{Show(fields)...}.join(u' ').toStdString();
}

// One table row: a factory that hands out the record as its root type, a formatter that takes the
// root type back, and the text the formatter must produce.
struct Row
{
    // Streamed into the failure message, so a mismatch names the record type it came from.
    const char* name;
    std::function<std::unique_ptr<SPovYilValue>()> make;
    std::function<std::string(const SPovYilValue&)> show;
    const char* expected;
};

// Built through the root and freed through it, as a request does.
template <class T, class F>
Row Record(const char* name, F fields, const char* expected)
{
    // The formatter keeps its own copy of the generic lambda. The `dynamic_cast` to a reference
    // throws `std::bad_cast` if the factory and formatter were ever given different types. This
    // works only because `SPovYilValue` is polymorphic.
    return Row{name,
               [] { return std::unique_ptr<SPovYilValue>(new T); },
               [fields](const SPovYilValue& v) { return fields(dynamic_cast<const T&>(v)); },
               expected};
}

// Used for record types whose constructor takes a day string. The "MO" passed here is what the
// expected lines show back as `strDay`.
template <class T, class F>
Row DayRecord(const char* name, F fields, const char* expected)
{
    return Row{name,
               [] { return std::unique_ptr<SPovYilValue>(new T(QStringLiteral("MO"))); },
               [fields](const SPovYilValue& v) { return fields(dynamic_cast<const T&>(v)); },
               expected};
}

} // namespace

TEST(ValueRecords, ReadDefaultsOfEveryRecord)
{
    // Every expected line starts with 1 because each record's `nModule` defaults to 1. The
    // `SPovYilEventSettings` row is the one whose defaults are not all zero or empty: "-1 1 1" for
    // event, mode and fan.
    const Row rows[] = {
        Record<SPovYilValue>("SPovYilValue", [](auto& r) { return Fields(r.nModule); }, "1"),
        Record<SPovYilInt>("SPovYilInt", [](auto& r) { return Fields(r.nModule, r.nValue); }, "1 0"),
        Record<SPovYilFlag>("SPovYilFlag", [](auto& r) { return Fields(r.nModule, r.bFlag); }, "1 0"),
        Record<SPovYilText>("SPovYilText", [](auto& r) { return Fields(r.nModule, r.strText); }, "1 ''"),
        Record<SPovYilTextDigit>("SPovYilTextDigit",
            [](auto& r) { return Fields(r.nModule, r.strText, r.nDigit); }, "1 '' 0"),
        Record<SPovYilDateTime>("SPovYilDateTime",
            [](auto& r) { return Fields(r.nModule, r.dtValue); }, "1 0/valid"),
        Record<SPovYilNetworkPorts>("SPovYilNetworkPorts",
            [](auto& r) { return Fields(r.nModule, r.wHttpPort, r.wApiPort); }, "1 0 0"),
        Record<SPovYilLedStates>("SPovYilLedStates",
            [](auto& r) { return Fields(r.nModule, r.bRed, r.bYellow, r.bGreen); }, "1 0 0 0"),
        Record<SPovYilVacationStatus>("SPovYilVacationStatus",
            [](auto& r) { return Fields(r.nModule, r.nDays, r.nHours, r.nMinutes); }, "1 0 0 0"),
        Record<SPovYilCloudTiming>("SPovYilCloudTiming",
            [](auto& r) { return Fields(r.nModule, r.nInterval, r.nTimeout); }, "1 0 0"),
        Record<SPovYilCloudServer>("SPovYilCloudServer",
            [](auto& r) { return Fields(r.nModule, r.strServer, r.nPort); }, "1 '' 0"),
        Record<SPovYilStatus>("SPovYilStatus",
            [](auto& r) {
                // `tTime` is cast so that it resolves to the long long overload of `Show`.
                return Fields(r.nModule, r.nIndoorTemp, r.nOutdoorTemp, r.nMode, r.nFan, r.bOverride,
                              r.bRecovery, r.nCoolSetpoint, r.nHeatSetpoint, r.nChangeover, r.nStage,
                              r.strEvent, (long long)r.tTime);
            },
            "1 0 0 0 0 0 0 0 0 0 0 '' 0"),
        Record<SPovYilThermostatControl>("SPovYilThermostatControl",
            [](auto& r) { return Fields(r.nModule, r.nCoolSetpoint, r.nHeatSetpoint, r.nMode, r.nFan); },
            "1 0 0 0 0"),
        Record<SPovYilVersion>("SPovYilVersion",
            [](auto& r) { return Fields(r.nModule, r.strModel, r.strFirmware); }, "1 '' ''"),
        Record<SPovYilLogin>("SPovYilLogin",
            [](auto& r) {
                return Fields(r.nModule, r.strUser, r.strPassword, r.bAccepted, r.bWriteAccess, r.bHashed);
            },
            "1 '' '' 0 0 0"),
        Record<SPovYilLedNames>("SPovYilLedNames",
            [](auto& r) { return Fields(r.nModule, r.strGreen1, r.strYellow1, r.strGreen2, r.strYellow2); },
            "1 '' '' '' ''"),
        Record<SPovYilSetpointRanges>("SPovYilSetpointRanges",
            [](auto& r) { return Fields(r.nModule, r.nCoolLow, r.nCoolHigh, r.nHeatLow, r.nHeatHigh); },
            "1 0 0 0 0"),
        Record<SPovYilBalancePoints>("SPovYilBalancePoints",
            [](auto& r) { return Fields(r.nModule, r.nLowBalance, r.nHighBalance, r.strThirdBalance); },
            "1 0 0 ''"),
        Record<SPovYilSiteInfo>("SPovYilSiteInfo",
            [](auto& r) {
                return Fields(r.nModule, r.strSiteName, r.strAddress, r.strCity, r.strState, r.strZip,
                              r.strCountry, r.strContact);
            },
            "1 '' '' '' '' '' '' ''"),
        Record<SPovYilCloudLogin>("SPovYilCloudLogin",
            [](auto& r) { return Fields(r.nModule, r.strUser, r.strPassword, r.bHashed); }, "1 '' '' 0"),
        Record<SPovYilDipSwitches>("SPovYilDipSwitches",
            [](auto& r) { return Fields(r.nModule, r.bSwitches); }, "1 [0 0 0 0 0 0 0 0]"),
        Record<SPovYilAlertSettings>("SPovYilAlertSettings",
            [](auto& r) {
                return Fields(r.nModule, r.nRecipient, r.nThreshold, r.bEmail, r.bTextMessage, r.bRepeat,
                              r.nRepeatInterval);
            },
            "1 0 0 0 0 0 0"),
        Record<SPovYilLedAlertSettings>("SPovYilLedAlertSettings",
            [](auto& r) {
                return Fields(r.nModule, r.nRecipient, r.bEmail, r.bTextMessage, r.bRepeat, r.nRepeatInterval);
            },
            "1 0 0 0 0 0"),
        Record<SPovYilNetworkSettings>("SPovYilNetworkSettings",
            [](auto& r) {
                return Fields(r.nModule, r.strMac, r.wHttpPort, r.wApiPort, r.bDhcp, r.strIpAddress,
                              r.strGateway, r.strSubnetMask, r.strDns1, r.strDns2);
            },
            "1 '' 0 0 0 '' '' '' '' ''"),
        Record<SPovYilWifiSettings>("SPovYilWifiSettings",
            [](auto& r) { return Fields(r.nModule, r.strSsid, r.nSecurity, r.strPassPhrase); }, "1 '' 0 ''"),
        Record<SPovYilSmtp>("SPovYilSmtp",
            [](auto& r) { return Fields(r.nModule, r.strUser, r.strPassword, r.strServer, r.nPort, r.bSsl); },
            "1 '' '' '' 0 0"),
        Record<SPovYilUserContact>("SPovYilUserContact",
            [](auto& r) { return Fields(r.nModule, r.strEmail, r.strTextAddress); }, "1 '' ''"),
        Record<SPovYilContractorContact>("SPovYilContractorContact",
            [](auto& r) { return Fields(r.nModule, r.strCompany, r.strPhone, r.strEmail, r.strTextAddress); },
            "1 '' '' '' ''"),
        Record<SPovYilTimeServer>("SPovYilTimeServer",
            [](auto& r) { return Fields(r.nModule, r.strServer, r.bEnabled); }, "1 '' 0"),
        DayRecord<SPovYilSchedulePeriod>("SPovYilSchedulePeriod",
            [](auto& r) {
                return Fields(r.nModule, r.strDay, r.nPeriod, r.bEnabled, r.dtStart, r.nMode, r.nFan,
                              r.bOccupied, r.nCoolSetpoint, r.nHeatSetpoint);
            },
            "1 'MO' 0 0 0/valid 0 0 0 0 0"),
        DayRecord<SPovYilRelayEvent>("SPovYilRelayEvent",
            [](auto& r) {
                return Fields(r.nModule, r.strDay, r.nEvent, r.bEnabled, r.dtTime, r.strAction, r.fPulse);
            },
            "1 'MO' 0 0 0/valid '' 0"),
        Record<SPovYilVacationSettings>("SPovYilVacationSettings",
            [](auto& r) { return Fields(r.nModule, r.nMode, r.nFan, r.nCoolSetpoint, r.nHeatSetpoint); },
            "1 0 0 0 0"),
        Record<SPovYilVacationEvent>("SPovYilVacationEvent",
            [](auto& r) { return Fields(r.nModule, r.dtStart, r.dtEnd); }, "1 0/valid 0/valid"),
        Record<SPovYilEventData::CalendarEvent>("CalendarEvent",
            [](auto& r) {
                return Fields(r.nModule, r.bPresent, r.bEndValid, r.nEvent, r.strName, r.dtStart, r.dtEnd);
            },
            "1 0 0 0 '' 0/valid 0/valid"),
        Record<SPovYilEventData::SpecialEvent>("SpecialEvent",
            [](auto& r) {
                return Fields(r.nModule, r.bPresent, r.bDurationValid, r.nEvent, r.strName, r.dtStart,
                              r.nDuration);
            },
            "1 0 0 0 '' 0/valid 0"),
        Record<SPovYilEventSettings>("SPovYilEventSettings",
            [](auto& r) { return Fields(r.nModule, r.nEvent, r.nMode, r.nFan, r.nCoolSetpoint, r.nHeatSetpoint); },
            "1 -1 1 1 0 0"),
        Record<SPovYilEventStatus>("SPovYilEventStatus",
            [](auto& r) { return Fields(r.nModule, r.nEvent, r.nStatus); }, "1 0 0"),
        Record<SPovYilRemoteNames>("SPovYilRemoteNames",
            [](auto& r) {
                return Fields(r.nModule, r.strIndoor, r.strOutdoor, r.strHumidity, r.strAux1, r.strAux2, r.strAux3);
            },
            "1 '' '' '' '' '' ''"),
        Record<SPovYilRemoteReadings>("SPovYilRemoteReadings",
            [](auto& r) { return Fields(r.nModule, r.strReadings); }, "1 ['' '' '' '' '' '' '']"),
        Record<SPovYilDamperSetup>("SPovYilDamperSetup",
            [](auto& r) {
                return Fields(r.nModule, r.nMode, r.nOutdoorTempMax, r.nOutdoorTempMin, r.nOutdoorHumidityMax,
                              r.nOutdoorHumidityMin);
            },
            "1 0 0 0 0 0"),
        Record<SPovYilHumidityControl>("SPovYilHumidityControl",
            [](auto& r) { return Fields(r.nModule, r.bIndependent, r.nSetpoint, r.nVariance); }, "1 0 0 0"),
    };
    // Each record is built fresh and released when its `unique_ptr` goes out of scope at the end
    // of the iteration, so one row cannot affect the next.
    for (const auto& row : rows) {
        std::unique_ptr<SPovYilValue> record = row.make();
        EXPECT_EQ(row.show(*record), row.expected) << row.name;
    }
}

// Checks that the copy constructor and copy assignment carry every shown field, and that the event
// flag can be written under one name and read under the others.
TEST(ValueRecords, EventEntriesCopyEveryFieldAndNameTheFlagsBothWays)
{
    SPovYilEventData::CalendarEvent calendar;
    calendar.nModule = 3;
    // Written as `bDefined`, then read back below as `bPresent` and `bEnabled`. Both are expected
    // to hold the same 1.
    calendar.bDefined = 1;
    calendar.bEndValid = 1;
    calendar.nEvent = 17;
    calendar.strName = QStringLiteral("Holiday");
    calendar.dtStart = COleDateTime(45000.25);
    // Gives the end date the invalid status, so the copies must carry status as well as value: the
    // expected text ends in "0/invalid".
    calendar.dtEnd = COleDateTime(0.0, COleDateTime::invalid);
    EXPECT_EQ(calendar.bPresent, 1);
    EXPECT_EQ(calendar.bEnabled, 1);

    const auto show = [](const SPovYilEventData::CalendarEvent& r) {
        return Fields(r.nModule, r.bPresent, r.bEndValid, r.nEvent, r.strName, r.dtStart, r.dtEnd);
    };
    const SPovYilEventData::CalendarEvent copied(calendar);
    SPovYilEventData::CalendarEvent assigned;
    // The target first holds a different name, so a correct result shows that assignment replaces
    // the text rather than keeping it.
    assigned.strName = QStringLiteral("old");
    assigned = calendar;
    EXPECT_EQ(show(copied), "3 1 1 17 'Holiday' 45000.25/valid 0/invalid");
    EXPECT_EQ(show(assigned), show(copied));

    SPovYilEventData::SpecialEvent special;
    // This is the reverse direction from the calendar entry: `bPresent` is written, and `bDefined`
    // and `bEnabled` are read.
    special.bPresent = 1;
    special.bDurationValid = 1;
    special.nEvent = 40;
    special.strName = QStringLiteral("Party");
    special.dtStart = COleDateTime(45001.5);
    special.nDuration = 180;
    EXPECT_EQ(special.bDefined, 1);
    EXPECT_EQ(special.bEnabled, 1);
    SPovYilEventData::SpecialEvent specialAssigned;
    specialAssigned = special;
    const SPovYilEventData::SpecialEvent specialCopied(special);
    const auto showSpecial = [](const SPovYilEventData::SpecialEvent& r) {
        return Fields(r.nModule, r.bPresent, r.bDurationValid, r.nEvent, r.strName, r.dtStart, r.nDuration);
    };
    // `nModule` was never set on this entry, so it keeps its default of 1.
    EXPECT_EQ(showSpecial(specialCopied), "1 1 1 40 'Party' 45001.5/valid 180");
    EXPECT_EQ(showSpecial(specialAssigned), showSpecial(specialCopied));
}
