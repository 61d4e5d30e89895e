/*
 * Holds the fixed tables of the time-program rules (weekdays, relay function entries and the
 * thermostat's relay words) with linear lookups into them. It also has the pure value rules for
 * ten-minute start steps, setpoint limits, occupancy words and relay pulse lengths. Every pulse
 * function reads text through ReadPulse and clamps to 0.2 to 2.0 seconds.
 */
#include "ippages/plans/PlanRules.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/DayIds.h"
#include "model/PovYilThermostatValues.h"
#include "platform/Format.h"
#include "uicore/CFloatEdit.h"

namespace plan {

// Tab ids come from the day id constants; FindDay searches this table in order.
const std::array<SDay, 7> kDays = {{
    {.nTabID = DAYID_SUNDAY, .pszCode = u"SU", .idCopy = 1182, .pszCopy = u"Sun"},
    {.nTabID = DAYID_MONDAY, .pszCode = u"MO", .idCopy = 1176, .pszCopy = u"Mon"},
    {.nTabID = DAYID_TUESDAY, .pszCode = u"TU", .idCopy = 1177, .pszCopy = u"Tue"},
    {.nTabID = DAYID_WEDNESDAY, .pszCode = u"WE", .idCopy = 1178, .pszCopy = u"Wed"},
    {.nTabID = DAYID_THURSDAY, .pszCode = u"TH", .idCopy = 1179, .pszCopy = u"Thur"},
    {.nTabID = DAYID_FRIDAY, .pszCode = u"FR", .idCopy = 1180, .pszCopy = u"Fri"},
    {.nTabID = DAYID_SATURDAY, .pszCode = u"SA", .idCopy = 1181, .pszCopy = u"Sat"},
}};

const SDay* FindDay(int nTabID)
{
    for (const SDay& day : kDays)
        if (day.nTabID == nTabID)
            return &day;
    return nullptr;
}

QString DayCode(int nTabID)
{
    const SDay* pDay = FindDay(nTabID);
    return pDay ? QString::fromUtf16(pDay->pszCode) : QString();
}

// 51 is special-cased so it wraps to 0 rather than rising to 60. Otherwise a minute ending in 1
// goes up (41 gives 50), one ending in 9 goes down (59 gives 50), and the rest drop to the lower
// step (37 gives 30, 45 gives 40).
int SnapMinuteToTen(int nMinute)
{
    if (nMinute % 10 == 0)
        return nMinute;
    if (nMinute == 51)
        return 0;
    if (nMinute % 10 == 1)
        return nMinute + 9;
    if (nMinute % 10 == 9)
        return nMinute - 9;
    return nMinute - nMinute % 10;
}

QTime SnapTimeToTen(const QTime& time)
{
    // The hour is kept as is, so 10:51 becomes 10:00, not 11:00.
    return QTime(time.hour(), SnapMinuteToTen(time.minute()), 0);
}

bool WithinSetpointLimits(const SPovYilSetpointRanges* pRanges, std::span<const int> cools, std::span<const int> heats)
{
    // Null or incomplete ranges fail every check; with known ranges, empty spans pass, since
    // all_of of nothing is true.
    if (!pRanges || !pRanges->IsComplete())
        return false;
    const auto within = [](int n, int nLow, int nHigh) { return n >= nLow && n <= nHigh; };
    return std::all_of(cools.begin(), cools.end(), [&](int n) { return within(n, pRanges->nCoolLow, pRanges->nCoolHigh); })
           && std::all_of(heats.begin(), heats.end(), [&](int n) { return within(n, pRanges->nHeatLow, pRanges->nHeatHigh); });
}

QString SetpointLimitsMessage()
{
    return QStringLiteral("One or more of your thermostat schedule setpoints violate the current Min/Max Heating or "
                          "Cooling boundaries.  Please correct either the schedule setpoints or the min/max "
                          "boundaries.\n\nYour schedules were not updated.");
}

QString OccupancyToText(bool bOccupied)
{
    return bOccupied ? QStringLiteral("Occupied") : QStringLiteral("Unoccupied");
}

bool TextToOccupancy(const QString& strText)
{
    return strText.compare(u"Occupied", Qt::CaseInsensitive) == 0;
}

// The combo order differs from the numeric order of the codes, so entries must be looked up by
// code, not by index.
const std::array<SRelayFunction, 6> kRelayFunctions = {{
    {.pszEntry = u"Off", .nCode = RF_OFF},
    {.pszEntry = u"Dehumidification", .nCode = RF_DEHUMIDIFY},
    {.pszEntry = u"Humidification", .nCode = RF_HUMIDIFY},
    {.pszEntry = u"Damper", .nCode = RF_DAMPER},
    {.pszEntry = u"Manual", .nCode = RF_MANUAL},
    {.pszEntry = u"Schedule", .nCode = RF_SCHEDULE},
}};

namespace {

struct SFunctionWord
{
    int nCode;
    const char16_t* pszWord;
};
// RF_OFF has no word: reading an unknown word yields it, and writing it yields "OFF".
constexpr SFunctionWord kFunctionWords[] = {
    {RF_DAMPER, u"DAMPER"}, {RF_HUMIDIFY, u"HUM"}, {RF_DEHUMIDIFY, u"DEHUM"}, {RF_MANUAL, u"AUX"}, {RF_SCHEDULE, u"SCH"},
};

constexpr float kMinPulse = kMinPulseTenths / 10.0f;
constexpr float kMaxPulse = kMaxPulseTenths / 10.0f;

// The field's number; nothing when it holds none.
std::optional<float> ReadPulse(const QString& strText)
{
    float fValue = 0;
    // Text that does not parse, or that parses to infinity or NaN, counts as holding no number.
    if (ReadFloatText(strText, fValue) && std::isfinite(fValue))
        return fValue;
    return std::nullopt;
}

} // namespace

int RelayFunctionCode(const QString& strWord)
{
    for (const SFunctionWord& f : kFunctionWords)
        if (strWord.compare(QString::fromUtf16(f.pszWord), Qt::CaseInsensitive) == 0)
            return f.nCode;
    return RF_OFF;
}

QString RelayFunctionWord(int nCode)
{
    for (const SFunctionWord& f : kFunctionWords)
        if (f.nCode == nCode)
            return QString::fromUtf16(f.pszWord);
    return QStringLiteral("OFF");
}

float PulseSeconds(const QString& strText)
{
    // Compared in single precision, as the field's value is kept: "0.2" is
    // the shortest pulse, not just below it.
    const std::optional<float> fValue = ReadPulse(strText);
    // No number or below 0.2 gives 0.2; above 2.0 gives 2.0; for example "5" gives 2.0.
    if (!fValue || *fValue < kMinPulse)
        return kMinPulse;
    return std::min(*fValue, kMaxPulse);
}

QString ClampPulseText(const QString& strText)
{
    const std::optional<float> fValue = ReadPulse(strText);
    // A value within range keeps the user's own text, so "0.25" stays "0.25" rather than being
    // reformatted.
    if (fValue && *fValue >= kMinPulse && *fValue <= kMaxPulse)
        return strText;
    return PulseText(PulseSeconds(strText));
}

QString StepPulseText(const QString& strText, int nDirection)
{
    // The current pulse is rounded to tenths before stepping: "0.25" gives 2.5, which rounds to 3,
    // so up shows "0.4" and down "0.2". At "2.0" a step up clamps back to 20.
    const int nTenths = int(std::lround(PulseSeconds(strText) * 10.0f)) + (nDirection > 0 ? 1 : -1);
    return PulseText(std::clamp(nTenths, kMinPulseTenths, kMaxPulseTenths) / 10.0f);
}

QString PulseText(float fSeconds)
{
    return plat::Format(u"%0.1f", double(fSeconds));
}

} // namespace plan
