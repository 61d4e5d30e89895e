/*
 * Turns a thermostat status into the texts, lamp states and highlight colours its view shows. Each
 * field is read only when all the nValidMask bits it depends on are set. StatStatusTexts fills
 * everything in one pass, and StatFieldColour answers per field. Both share the Has test and the
 * override rule of IsStatOverrideActive, and any field whose bits are missing stays as
 * SStatStatusTexts starts it.
 */
#include "views/StatStatusText.h"

#include "model/TimeTexts.h"
#include "platform/StringTable.h"
#include "res/StringIds.h"

using Elements::SThermostatStatus;

namespace {

bool Has(const SThermostatStatus& status, int32_t nBits)
{
    // Every bit of nBits must be set; when two bits are joined, one of them alone fails.
    return (status.nValidMask & nBits) == nBits;
}

bool SameWord(const QString& strText, unsigned nID)
{
    return strText.compare(plat::LoadString(nID), Qt::CaseInsensitive) == 0;
}

QString StageText(int nStagesOn)
{
    switch (nStagesOn) {
    case 0: return QStringLiteral("Idle");
    case 1: return QStringLiteral("1st Stage");
    case 2: return QStringLiteral("2nd Stage");
    case 3: return QStringLiteral("3rd Stage");
    // Four or more stages, or a negative count, leave the text empty.
    default: return QString();
    }
}

int LampState(const SThermostatStatus& status, int32_t nBit, uint8_t bState)
{
    // 2, 1 and 0 match NoReading, On and Off in CStaticLED::State.
    if (!Has(status, nBit))
        return 2;
    return bState != 0 ? 1 : 0;
}

// The colour of the running call's kind, its word in any case.
EStatColour CallColour(const SThermostatStatus& status)
{
    if (SameWord(status.strCall, IDS_STAT_MODE_HEAT))
        return EStatColour::Heat;
    if (SameWord(status.strCall, IDS_STAT_MODE_COOL))
        return EStatColour::Cool;
    return EStatColour::None;
}

} // namespace

SStatStatusTexts StatStatusTexts(const SThermostatStatus& status)
{
    SStatStatusTexts texts;
    if (Has(status, SThermostatStatus::VALID_MODE))
        texts.strMode = status.strMode;
    if (Has(status, SThermostatStatus::VALID_FAN))
        texts.strFan = status.strFan.mid(4);     // "FAN AUTO" shows "AUTO"
    if (Has(status, SThermostatStatus::VALID_DAY_NIGHT))
        texts.strDayNight = status.strDayNight;
    // The stage text needs both the call and the stage count to be valid, though only the count is
    // read.
    if (Has(status, SThermostatStatus::VALID_CALL | SThermostatStatus::VALID_STAGES))
        texts.strEquipStatus = StageText(status.nStagesOn);
    if (Has(status, SThermostatStatus::VALID_INDOOR))
        texts.nIndoor = status.nIndoorTemp;
    if (Has(status, SThermostatStatus::VALID_OUTDOOR))
        texts.strOutdoor = status.nOutdoorTemp == SThermostatStatus::NO_OUTDOOR_SENSOR
                               ? QStringLiteral("N/A")
                               : QString::number(status.nOutdoorTemp);
    if (Has(status, SThermostatStatus::VALID_COOL_DAY))
        texts.strCoolDay = QString::number(status.nCoolDay);
    if (Has(status, SThermostatStatus::VALID_HEAT_DAY))
        texts.strHeatDay = QString::number(status.nHeatDay);
    if (Has(status, SThermostatStatus::VALID_COOL_NIGHT))
        texts.strCoolNight = QString::number(status.nCoolNight);
    if (Has(status, SThermostatStatus::VALID_HEAT_NIGHT))
        texts.strHeatNight = QString::number(status.nHeatNight);
    if (Has(status, SThermostatStatus::VALID_LAST_QUERY))
        texts.strLastUpdate = FormatLocaleDateTime(status.tLastQuery);
    if (Has(status, SThermostatStatus::VALID_OVERRIDE | SThermostatStatus::VALID_MODE)) {
        if (status.nOverrideMinutes == 0) {
            texts.strOverrideState = QStringLiteral("Inactive");
            texts.strOverrideMinutes = QString();
        } else {
            // A call that is neither cool nor heat leaves "Active - " with no kind, and the
            // setpoint text stays untouched.
            QString strState = QStringLiteral("Active - ");
            if (SameWord(status.strCall, IDS_STAT_MODE_COOL)) {
                strState += QStringLiteral("COOL");
                texts.strOverrideSetpoint = QString::number(status.nOverrideCool);
            } else if (SameWord(status.strCall, IDS_STAT_MODE_HEAT)) {
                strState += QStringLiteral("HEAT");
                texts.strOverrideSetpoint = QString::number(status.nOverrideHeat);
            }
            texts.strOverrideState = strState;
            texts.strOverrideMinutes = QString::number(status.nOverrideMinutes);
        }
    }
    // Lamps are always filled, with 2 when their bit is missing.
    texts.nLamp1 = LampState(status, SThermostatStatus::VALID_LED1, status.bLed1State);
    texts.nLamp2 = LampState(status, SThermostatStatus::VALID_LED2, status.bLed2State);
    return texts;
}

bool IsStatOverrideActive(const SThermostatStatus& status)
{
    // Active means both override bits are valid and minutes are above zero; if either bit is
    // missing, the override counts as inactive.
    return Has(status, SThermostatStatus::VALID_OVERRIDE | SThermostatStatus::VALID_OVERRIDE_MINUTES) &&
           status.nOverrideMinutes > 0;
}

EStatColour StatFieldColour(const SThermostatStatus& status, EStatField field)
{
    const bool bOverride = IsStatOverrideActive(status);
    // Running means a valid stage count above zero. While idle, only Mode and OverrideSetpoint can
    // take a colour.
    const bool bRunning = Has(status, SThermostatStatus::VALID_STAGES) && status.nStagesOn > 0;
    // A setpoint drives the equipment while its period is current and a call
    // of its kind runs, unless an override has taken over.
    const auto setpoint = [&](unsigned nPeriod, const char16_t* pszCall, EStatColour colour) {
        if (Has(status, SThermostatStatus::VALID_DAY_NIGHT) && bRunning && !bOverride &&
            SameWord(status.strDayNight, nPeriod) && status.strCall == QStringView(pszCall))
            return colour;
        return EStatColour::None;
    };
    switch (field) {
    case EStatField::Mode:
        // Mode is coloured as heat only when it matches IDS_STAT_MODE_EHEAT and no override is
        // active.
        if (Has(status, SThermostatStatus::VALID_MODE) && !bOverride && SameWord(status.strMode, IDS_STAT_MODE_EHEAT))
            return EStatColour::Heat;
        return EStatColour::None;
    case EStatField::EquipStatus: return bRunning ? CallColour(status) : EStatColour::None;
    // For example, a valid day/night text equal to the IDS_STAT_DAY word, 1 stage on, call "COOL"
    // and no override make CoolDay Cool, while HeatDay stays None.
    case EStatField::CoolDay: return setpoint(IDS_STAT_DAY, u"COOL", EStatColour::Cool);
    case EStatField::HeatDay: return setpoint(IDS_STAT_DAY, u"HEAT", EStatColour::Heat);
    case EStatField::CoolNight: return setpoint(IDS_STAT_NIGHT, u"COOL", EStatColour::Cool);
    case EStatField::HeatNight: return setpoint(IDS_STAT_NIGHT, u"HEAT", EStatColour::Heat);
    // The override setpoint takes the call's colour whether or not any stage runs.
    case EStatField::OverrideSetpoint: return bOverride ? CallColour(status) : EStatColour::None;
    }
    return EStatColour::None;
}
