/*
 * Holds the rules behind the thermostat pages that need no widgets: whether a send may go out and
 * what to tell the user otherwise, mode and fan words to radio indexes, setpoint limits and the
 * gap kept between cool and heat, model lookup, outdoor-broadcast decisions and alarm bands. Most
 * are plain functions over values from CJovDoc and the thermostat record. StatSendAllowed,
 * KeepSetpointGap and the message boxes connect them to the UI. Words are compared
 * case-insensitively against string-table entries.
 */
#include "uicore/StatTabRules.h"

#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "platform/CJovSettings.h"
#include "platform/ControlHost.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TraceLog.h"
#include "res/StringIds.h"

using Elements::SThermostatAlarmBand;
using Elements::SThermostatData;
using Elements::SThermostatStatus;

namespace {

// The device's casing does not matter: the text is compared case-insensitively with the
// string-table entry.
bool SameWord(const QString& strText, unsigned nID)
{
    return strText.compare(plat::LoadString(nID), Qt::CaseInsensitive) == 0;
}

// The widest band StatAlarmPair accepts: low no lower than this, high no higher than
// kAlarmHighest.
constexpr int kAlarmLowest = -20;
constexpr int kAlarmHighest = 132;

} // namespace

// Tested in order: offline mode, record, thermostat online, root established. A thermostat whose
// online bit is not valid counts as not online even if bOnline is set.
EStatSendRefusal CheckStatSend(const CJovDoc& doc, uint32_t dwID)
{
    if (g_bWorkOffline)
        return EStatSendRefusal::WorkingOffline;
    const SThermostatData* pStat = doc.GetThermostatData(dwID);
    if (!pStat)
        return EStatSendRefusal::NoRecord;
    if (!(pStat->status.nValidMask & SThermostatStatus::VALID_ONLINE) || pStat->status.bOnline == 0)
        return EStatSendRefusal::StatNotOnline;
    if (!doc.IsRootEstablished(dwID))
        return EStatSendRefusal::ControllerNotOnline;
    return EStatSendRefusal::None;
}

bool StatSendAllowed(QWidget* pParent, uint32_t dwID, const SStatSendTexts& texts)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const char16_t* pszText = nullptr;
    // A missing document is treated as a missing record; that case only logs, with no message box.
    switch (pDoc ? CheckStatSend(*pDoc, dwID) : EStatSendRefusal::NoRecord) {
    case EStatSendRefusal::None: return true;
    case EStatSendRefusal::NoRecord:
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", texts.pszSender, dwID);
        return false;
    case EStatSendRefusal::WorkingOffline: pszText = texts.pszOffline; break;
    case EStatSendRefusal::StatNotOnline: pszText = texts.pszStatNotOnline; break;
    case EStatSendRefusal::ControllerNotOnline: pszText = texts.pszControllerNotOnline; break;
    }
    plat::MessageBox(pParent, QString::fromUtf16(pszText), QStringLiteral("Thermostat Update"),
                     plat::MB_ICONEXCLAMATION);
    return false;
}

int StatModeCode(EStatModeRadio radio)
{
    // Indexed by the radio; a value outside 0 to MODE_RADIO_COUNT - 1 gives 0.
    static constexpr int kCodes[MODE_RADIO_COUNT] = {0x40, 0x00, 0x10, 0x20, 0x80};
    return radio >= 0 && radio < MODE_RADIO_COUNT ? kCodes[radio] : 0;
}

// A status that is not valid gives MODE_AUTO with bUnknown false; an unrecognized word gives
// MODE_OFF with bUnknown true.
EStatModeRadio StatModeRadio(bool bValid, const QString& strMode, bool& bUnknown)
{
    bUnknown = false;
    if (!bValid)
        return MODE_AUTO;
    if (SameWord(strMode, IDS_STAT_MODE_OFF))
        return MODE_OFF;
    if (SameWord(strMode, IDS_STAT_MODE_AUTO))
        return MODE_AUTO;
    if (SameWord(strMode, IDS_STAT_MODE_COOL))
        return MODE_COOL;
    if (SameWord(strMode, IDS_STAT_MODE_HEAT))
        return MODE_HEAT;
    if (SameWord(strMode, IDS_STAT_MODE_EHEAT))
        return MODE_EHEAT;
    bUnknown = true;
    return MODE_OFF;
}

// 0 for the Auto radio, 1 for On; an invalid status counts as Auto without setting bUnknown.
int StatFanRadio(bool bValid, const QString& strFan, bool& bUnknown)
{
    bUnknown = false;
    if (!bValid || SameWord(strFan, IDS_STAT_FAN_AUTO))
        return 0;
    if (SameWord(strFan, IDS_STAT_FAN_ON))
        return 1;
    bUnknown = true;
    return 0;
}

// An exact, case-sensitive match, unlike SameWord.
bool StatHasEmergencyHeat(const QString& strModel)
{
    return strModel == plat::LoadString(IDS_STAT_MODEL_HP21) || strModel == plat::LoadString(IDS_STAT_MODEL_HP32);
}

// Each of the four setpoints falls back to the document default on its own when its valid bit is
// clear.
SStatSetpoints StatUpdateSetpoints(const CJovDoc& doc, const SThermostatStatus& status)
{
    const auto pick = [&](int32_t nBit, int nValue, int nDefault) {
        return (status.nValidMask & nBit) ? nValue : nDefault;
    };
    const int nCool = doc.GetDefaultCoolSetpoint();
    const int nHeat = doc.GetDefaultHeatSetpoint();
    SStatSetpoints setpoints;
    setpoints.nCoolDay = pick(SThermostatStatus::VALID_COOL_DAY, status.nCoolDay, nCool);
    setpoints.nHeatDay = pick(SThermostatStatus::VALID_HEAT_DAY, status.nHeatDay, nHeat);
    setpoints.nCoolNight = pick(SThermostatStatus::VALID_COOL_NIGHT, status.nCoolNight, nCool);
    setpoints.nHeatNight = pick(SThermostatStatus::VALID_HEAT_NIGHT, status.nHeatNight, nHeat);
    return setpoints;
}

// The record's limits are converted to the document's scale, the units the page fields show.
SStatLimits StatLimits(const CJovDoc& doc, const SThermostatData& stat)
{
    return SStatLimits{doc.GetScaledTemperature(stat.fCoolMin), doc.GetScaledTemperature(stat.fCoolMax),
                       doc.GetScaledTemperature(stat.fHeatMin), doc.GetScaledTemperature(stat.fHeatMax)};
}

// Checked as cool min, cool max, heat min, heat max; only the first fault found is returned.
// Example: cool 50 against a cool minimum of 60 reports the cool field and 60.
std::optional<SSetpointFault> CheckStatSetpoints(int nCool, int nHeat, const SStatLimits& limits)
{
    const auto below = [](bool bCool, int nLimit) {
        return SSetpointFault{bCool, nLimit,
                              plat::Format(u"This setpoint is below the configured minimum value %d", nLimit)};
    };
    const auto above = [](bool bCool, int nLimit) {
        return SSetpointFault{bCool, nLimit,
                              plat::Format(u"This setpoint is above the configured maximum value %d", nLimit)};
    };
    if (nCool < limits.nCoolMin)
        return below(true, limits.nCoolMin);
    if (nCool > limits.nCoolMax)
        return above(true, limits.nCoolMax);
    if (nHeat < limits.nHeatMin)
        return below(false, limits.nHeatMin);
    if (nHeat > limits.nHeatMax)
        return above(false, limits.nHeatMax);
    return std::nullopt;
}

// The scale is compared with a string id: 2 degrees in Fahrenheit, 1 in any other scale.
int StatDeadband(int nScale)
{
    return nScale == int(IDS_SCALE_FAHRENHEIT) ? 2 : 1;
}

// Example: cool 70, heat 70, deadband 2: 70 is below 72, so heat is pushed to 68, provided 68 lies
// within the heat limits.
std::optional<int> PushHeatFromCool(int nCool, int nHeat, int nDeadband, int nHeatMin, int nHeatMax)
{
    // A 0 in either field is left alone.
    if (nCool == 0 || nHeat == 0 || nCool >= nHeat + nDeadband)
        return std::nullopt;
    const int nPushed = nCool - nDeadband;
    // A pushed value outside the heat limits changes nothing.
    if (nPushed < nHeatMin || nPushed > nHeatMax)
        return std::nullopt;
    return nPushed;
}

// Example: cool 73, heat 72, deadband 2: 72 is above 71, so cool is pushed to 74, provided 74 lies
// within the cool limits.
std::optional<int> PushCoolFromHeat(int nCool, int nHeat, int nDeadband, int nCoolMin, int nCoolMax)
{
    if (nCool == 0 || nHeat == 0 || nHeat <= nCool - nDeadband)
        return std::nullopt;
    const int nPushed = nHeat + nDeadband;
    if (nPushed < nCoolMin || nPushed > nCoolMax)
        return std::nullopt;
    return nPushed;
}

// The edited field stays as entered and only the other field is moved; without a document nothing
// changes.
void KeepSetpointGap(plat::ui::CControlHost& host, int idCool, int idHeat, bool bCoolEdited)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    const int nCool = host.GetDlgItemInt(idCool);
    const int nHeat = host.GetDlgItemInt(idHeat);
    const int nDeadband = StatDeadband(pDoc->GetTemperatureScale());
    if (bCoolEdited) {
        if (const auto nPushed =
                PushHeatFromCool(nCool, nHeat, nDeadband, pDoc->GetHeatSetpointMin(), pDoc->GetHeatSetpointMax()))
            host.SetDlgItemInt(idHeat, *nPushed);
    } else if (const auto nPushed =
                   PushCoolFromHeat(nCool, nHeat, nDeadband, pDoc->GetCoolSetpointMin(), pDoc->GetCoolSetpointMax())) {
        host.SetDlgItemInt(idCool, *nPushed);
    }
}

// StatModelIndex returns positions in this list, so its order matters.
QStringList StatModelNames()
{
    return {plat::LoadString(IDS_STAT_MODEL_GE11), plat::LoadString(IDS_STAT_MODEL_GE22),
            plat::LoadString(IDS_STAT_MODEL_HP21), plat::LoadString(IDS_STAT_MODEL_HP32)};
}

// An empty text gives -1; otherwise the first name that begins with the text, ignoring case, wins,
// so an abbreviation matches.
int StatModelIndex(const QString& strModel)
{
    if (strModel.isEmpty())
        return -1;
    const QStringList names = StatModelNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].startsWith(strModel, Qt::CaseInsensitive))
            return i;
    return -1;
}

// 2 and 32 give 32 and 16 gives 16; any other model gives 1.
int StatAddressMax(int nControllerModel)
{
    switch (nControllerModel) {
    case 2:
    case 32: return 32;
    case 16: return 16;
    default: return 1;
    }
}

// Neither word matching gives 0 with bReplaced set, so the caller knows the label was not one of
// the two.
int StatLabelRadio(const QString& strLabel, unsigned nFirstID, unsigned nSecondID, bool& bReplaced)
{
    bReplaced = false;
    if (SameWord(strLabel, nFirstID))
        return 0;
    if (SameWord(strLabel, nSecondID))
        return 1;
    bReplaced = true;
    return 0;
}

// A box state of 1 always sends off. With no broadcaster (0), on is sent; when another address
// broadcasts, the user is asked first. Otherwise, with this address broadcasting or a negative
// number, nothing happens.
EBroadcastClick StatBroadcastClick(int nBoxState, int nBroadcaster, int nAddress)
{
    if (nBoxState == 1)
        return EBroadcastClick::SendOff;
    if (nBroadcaster == 0)
        return EBroadcastClick::SendOn;
    if (nBroadcaster > 0 && nBroadcaster != nAddress)
        return EBroadcastClick::AskThenSendOn;
    return EBroadcastClick::Nothing;
}

bool StatSensorRemovalStopsBroadcast(int nBroadcaster, int nAddress)
{
    // Only when this address is the broadcaster; 0 means no broadcaster at all.
    return nBroadcaster != 0 && nBroadcaster == nAddress;
}

// A result other than 1 is a failure; a zero number reports broadcast disabled. Otherwise the
// broadcasting flag decides: 1 enabled, 0 no outdoor sensor, any other value unable.
SBroadcastOutcome StatBroadcastOutcome(int nResult, int nNumber, uint8_t bBroadcasting)
{
    const QString strSuccess = QStringLiteral("Success");
    const QString strFailure = QStringLiteral("Failure");
    const QString strUnable = QStringLiteral("Unable to change Outdoor Broadcast settings.");
    if (nResult != 1)
        return {strUnable, strFailure, plat::MB_ICONEXCLAMATION, 0, false};
    if (nNumber == 0)
        return {QStringLiteral("Outdoor broadcast has been disabled"), strSuccess, plat::MB_ICONINFORMATION, 0, true};
    if (bBroadcasting == 1)
        return {QStringLiteral("Outdoor broadcast has been enabled"), strSuccess, plat::MB_ICONINFORMATION, 1, true};
    if (bBroadcasting == 0)
        return {QStringLiteral("Could not locate an Outdoor sensor on this thermostat.\nOutdoor broadcast is disabled."),
                strFailure, plat::MB_ICONEXCLAMATION, 0, false};
    return {strUnable, strFailure, plat::MB_ICONEXCLAMATION, 0, false};
}

bool FillDefaultAlarmBand(SThermostatAlarmBand& band)
{
    bool bChanged = false;
    // A high value below 1.0 marks the band as unset, and then low and high are replaced together.
    if (band.fIndoorHigh < 1.0f) {
        band.fIndoorLow = kDefaultIndoorLow;
        band.fIndoorHigh = kDefaultIndoorHigh;
        bChanged = true;
    }
    if (band.fOutdoorHigh < 1.0f) {
        band.fOutdoorLow = kDefaultOutdoorLow;
        band.fOutdoorHigh = kDefaultOutdoorHigh;
        bChanged = true;
    }
    return bChanged;
}

// Example: (60, 140) exceeds kAlarmHighest and (70, 70) is not strictly ordered, so both return
// the defaults.
SAlarmPair StatAlarmPair(int nLow, int nHigh, SAlarmPair defaults)
{
    if (nLow >= kAlarmLowest && nHigh <= kAlarmHighest && nLow < nHigh)
        return SAlarmPair{nLow, nHigh};
    return defaults;
}

SAlarmPair DefaultIndoorAlarmPair(const CJovDoc& doc)
{
    return SAlarmPair{doc.GetScaledTemperature(kDefaultIndoorLow), doc.GetScaledTemperature(kDefaultIndoorHigh)};
}

SAlarmPair DefaultOutdoorAlarmPair(const CJovDoc& doc)
{
    return SAlarmPair{doc.GetScaledTemperature(kDefaultOutdoorLow), doc.GetScaledTemperature(kDefaultOutdoorHigh)};
}

bool StatAlarmActive(bool bEnabled, bool bReadingValid, int nReading, SAlarmPair limits)
{
    // Both limits are inclusive: a reading equal to the high or the low counts as an alarm.
    return bEnabled && bReadingValid && (nReading >= limits.nHigh || nReading <= limits.nLow);
}

int CopyAlarmBand(const CJovDoc& doc, const SThermostatData& source, const std::vector<uint32_t>& stats)
{
    int nCopied = 0;
    for (uint32_t dwID : stats) {
        SThermostatData* pStat = doc.GetThermostatData(dwID);
        // Skips missing records, the source itself and any thermostat sharing the source's
        // address; only the alarm settings are copied.
        if (!pStat || pStat == &source || pStat->nAddress == source.nAddress)
            continue;
        pStat->alarm = source.alarm;
        ++nCopied;
    }
    return nCopied;
}
