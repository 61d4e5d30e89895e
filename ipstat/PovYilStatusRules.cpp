/*
 * Turns a thermostat's stored records into the status page's texts: the temperature and system
 * lines, the program row, the setpoint kept a deadband apart and a firmware check. GetProgramRow
 * is the one function that reads several records at once. A running event that the events page
 * holds wins over an active override or vacation, and those win over the clock scheduler's day and
 * period. The day, period and event lookups stay private to this file, and the only state kept
 * between calls is the constant tables.
 */
#include "ipstat/PovYilStatusRules.h"

#include "model/FirmwareVersion.h"
#include "model/SPovYilData.h"
#include "model/SPovYilEventData.h"
#include "model/SPovYilVacationData.h"
#include "platform/Format.h"
#include "platform/Wtoi.h"

namespace povyilstatus {

QString TemperatureText(int32_t nTemperature)
{
    // NO_READING marks an absent reading. Any other value, negative ones included, is printed with
    // a degree sign, so 68 gives "68°".
    if (nTemperature == SPovYilStatus::NO_READING)
        return QStringLiteral("--");
    return QStringLiteral("%1\u00B0").arg(nTemperature);
}

QString SystemText(const SPovYilStatus& status)
{
    // A stage of 0 or below means nothing runs.
    if (status.nStage < 1)
        return QStringLiteral("IDLE");
    static const char16_t* const kStages[] = {u"1st Stage", u"2nd Stage", u"3rd Stage"};
    // Stages 1 to 3 index the table at nStage-1. Above 3 the stage text is empty, so the line ends
    // in " - " with nothing after it.
    const QString strStage = status.nStage <= 3 ? QString::fromUtf16(kStages[status.nStage - 1]) : QString();
    QString strText = plat::Format(u"%s - %s", ChangeoverCodeToText(status.nChangeover), strStage);
    if (status.bRecovery)
        strText += QStringLiteral(" (Recovery)");
    return strText;
}

namespace {

QString DayText(const QString& strCode)
{
    static const struct
    {
        const char16_t* pszCode;
        const char16_t* pszText;
    } kDays[] = {{u"SU", u"Sun"}, {u"MO", u"Mon"}, {u"TU", u"Tue"}, {u"WE", u"Wed"},
                 {u"TH", u"Thu"}, {u"FR", u"Fri"}, {u"SA", u"Sat"}, {u"MAN", u"Manual"}};
    // Matched without regard to case, so "mo" and "MO" both give "Mon". An unknown code gives an
    // empty string, which GetProgramRow prints before the dash.
    for (const auto& day : kDays)
        if (strCode.compare(QStringView(day.pszCode), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(day.pszText);
    return QString();
}

QString PeriodText(int nPeriod)
{
    static const char16_t* const kPeriods[] = {u"Morning", u"Day", u"Evening", u"Night"};
    return nPeriod >= 1 && nPeriod <= 4 ? QString::fromUtf16(kPeriods[nPeriod - 1]) : QString();
}

// The running event of the program text, when it names one the events page
// holds: true with the row filled.
bool EventRow(const QString& strProgram, const Elements::SPovYilEventData& events, SProgramRow& row)
{
    // The first two characters pick the kind ("CE" calendar, "SE" special) and the rest is read as
    // the event number, so "SE3" means special event 3.
    const QString strKind = strProgram.left(2);
    const int nEvent = plat::_wtoi(QStringView(strProgram).mid(2));
    // The number is bounded both by the page's event count and, below, by the size of the chosen
    // array.
    if (nEvent < 0 || nEvent >= events.nEventCount)
        return false;
    const size_t i = static_cast<size_t>(nEvent);
    if (strKind == u"CE" && i < events.arrCalendarEvents.size()) {
        const auto& entry = events.arrCalendarEvents[i];
        row.strValue = entry.strName;
        // An entry not yet defined still shows its name but marks which array must be read. nEvent
        // carries the index only then and stays -1 otherwise.
        if (!entry.bDefined)
            row.read = SProgramRow::Read::Calendar;
    } else if (strKind == u"SE" && i < events.arrSpecialEvents.size()) {
        const auto& entry = events.arrSpecialEvents[i];
        row.strValue = entry.strName;
        if (!entry.bDefined)
            row.read = SProgramRow::Read::Special;
    } else {
        return false;
    }
    row.nEvent = row.read == SProgramRow::Read::None ? -1 : nEvent;
    row.strLabel = QStringLiteral("Event");
    row.bValue = true;
    return true;
}

} // namespace

SProgramRow GetProgramRow(const Elements::SPovYilData& stat, const Elements::SPovYilVacationData* pVacation,
                          const Elements::SPovYilEventData* pEvents)
{
    SProgramRow row;
    bool bApplied = false;
    // An override with minutes left is taken first; a vacation is looked at only when no override
    // runs.
    if (stat.nOverrideMinutes > 0) {
        row.strLabel = QStringLiteral("Override");
        row.strValue = plat::Format(u"Active  Min. Remaining: %d", stat.nOverrideMinutes);
        row.bValue = bApplied = true;
    } else if (pVacation && pVacation->pStatus) {
        const SPovYilVacationStatus& left = *pVacation->pStatus;
        // A vacation is active while any of days, hours or minutes is non-zero. With days left it
        // shows days, else minutes: 0 days, 2 hours, 5 minutes gives 125.
        if (left.nDays != 0 || left.nHours != 0 || left.nMinutes != 0) {
            row.strLabel = QStringLiteral("Vacation");
            row.strValue = left.nDays != 0 ? plat::Format(u"Active  Days Remaining: %d", left.nDays)
                                           : plat::Format(u"Active  Min. Remaining: %d", left.nHours * 60 + left.nMinutes);
            row.bValue = bApplied = true;
        }
    }
    const SPovYilStatus* pStatus = stat.GetCurrentStatus();
    // A running event found on the events page replaces any override or vacation row built above.
    if (pEvents && pStatus && !pStatus->strEvent.isEmpty()) {
        SProgramRow event;
        if (EventRow(pStatus->strEvent, *pEvents, event))
            return event;
    }
    if (bApplied)
        return row;
    row.strLabel = QStringLiteral("Schedule");
    // Without a clock scheduler the row has only its label and bValue stays false, so the caller
    // keeps the field's text.
    if (stat.pClockScheduler) {
        const QString strDay = DayText(stat.pClockScheduler->strText);
        // "TU" with digit 2 gives "Tue - Day".
        row.strValue = strDay == u"Manual" ? QStringLiteral("Is Not Running")
                                           : plat::Format(u"%s - %s", strDay, PeriodText(stat.pClockScheduler->nDigit));
        row.bValue = true;
    }
    return row;
}

int KeepDeadband(bool bCoolChanged, int nCool, int nHeat, const SSetpointLimits& limits)
{
    const int nBand = limits.nDeadband;
    // While either setpoint is 0 the other is returned unchanged.
    if (nCool == 0 || nHeat == 0)
        return bCoolChanged ? nHeat : nCool;
    if (bCoolChanged) {
        // Band 2, heat 70, cool set to 71: 71 < 72, so heat becomes 69 if 69 lies within the heat
        // limits; otherwise heat stays 70.
        if (nCool < nHeat + nBand && nCool - nBand >= limits.nHeatMin && nCool - nBand <= limits.nHeatMax)
            return nCool - nBand;
        return nHeat;
    }
    // Mirror case: band 2, cool 74, heat set to 73 gives cool 75 if that fits the cool limits.
    if (nHeat > nCool - nBand && nHeat + nBand >= limits.nCoolMin && nHeat + nBand <= limits.nCoolMax)
        return nHeat + nBand;
    return nCool;
}

bool HasNsFlag(const QString& strVersion, bool bWifi)
{
    const auto version = ParseFirmwareVersion(strVersion);
    if (!version)
        return false;
    // Text that does not parse has already given false. Otherwise the threshold is 7.0 for WiFi
    // models and 2.7 for others.
    return bWifi ? version->AtLeast(7, 0) : version->AtLeast(2, 7);
}

} // namespace povyilstatus
