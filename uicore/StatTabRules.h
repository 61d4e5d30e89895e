#pragma once
// The rules of the wired-thermostat view's tab pages that do not depend on
// their controls: what may be sent, the limits and deadband of setpoints,
// the radios a status word checks, the outdoor broadcast and the alarm band.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/SThermostatData.h"

class CJovDoc;
class QWidget;

namespace plat::ui {
class CControlHost;
}

// ---- Sending to a thermostat

// Why a command to the thermostat may not be sent; None when it may.
enum class EStatSendRefusal { None, WorkingOffline, NoRecord, StatNotOnline, ControllerNotOnline };
EStatSendRefusal CheckStatSend(const CJovDoc& doc, uint32_t dwID);
// What a page says of each refusal.
struct SStatSendTexts
{
    const char16_t* pszOffline;
    const char16_t* pszStatNotOnline;
    const char16_t* pszControllerNotOnline;
    const char* pszSender;           // logs a missing record
};
// True when the command may go; otherwise the refusal was shown (a message
// box captioned "Thermostat Update") or logged.
bool StatSendAllowed(QWidget* pParent, uint32_t dwID, const SStatSendTexts& texts);

// ---- Thermostat Update page

// Mode radios in their order on the page, and the mode codes they send.
enum EStatModeRadio { MODE_AUTO = 0, MODE_OFF, MODE_COOL, MODE_HEAT, MODE_EHEAT, MODE_RADIO_COUNT };
int StatModeCode(EStatModeRadio radio);
// The radio a status mode word checks: Auto without a word; Off (and
// bUnknown) for a word that matches none.
EStatModeRadio StatModeRadio(bool bValid, const QString& strMode, bool& bUnknown);
// Fan radio 0 Auto, 1 On; Auto without a word or for an unknown one.
int StatFanRadio(bool bValid, const QString& strFan, bool& bUnknown);
// Heat-pump models offer emergency heat.
bool StatHasEmergencyHeat(const QString& strModel);

// The four setpoints the page starts from: the thermostat's, or the
// document's defaults where the status holds none.
struct SStatSetpoints
{
    int nCoolDay = 0;
    int nHeatDay = 0;
    int nCoolNight = 0;
    int nHeatNight = 0;
};
SStatSetpoints StatUpdateSetpoints(const CJovDoc& doc, const Elements::SThermostatStatus& status);

// The thermostat's configured limits in the document's scale.
struct SStatLimits
{
    int nCoolMin = 0;
    int nCoolMax = 0;
    int nHeatMin = 0;
    int nHeatMax = 0;
};
SStatLimits StatLimits(const CJovDoc& doc, const Elements::SThermostatData& stat);

// The first limit a setpoint pair breaks, checked cool below, cool above,
// heat below, heat above; none when both lie within.
struct SSetpointFault
{
    bool bCool = false;     // the cool setpoint, else the heat one
    int nLimit = 0;
    QString strText;        // the balloon's text
};
std::optional<SSetpointFault> CheckStatSetpoints(int nCool, int nHeat, const SStatLimits& limits);

// 2 degrees apart in Fahrenheit, 1 otherwise.
int StatDeadband(int nScale);
// The other setpoint of a pair after one was changed, when the pair came
// closer than the deadband and the pushed value stays within [nMin, nMax];
// none when nothing moves, also while either setpoint is 0 (an empty edit).
std::optional<int> PushHeatFromCool(int nCool, int nHeat, int nDeadband, int nHeatMin, int nHeatMax);
std::optional<int> PushCoolFromHeat(int nCool, int nHeat, int nDeadband, int nCoolMin, int nCoolMax);
// One pair of setpoint edits after one of them was edited: the other is
// pushed by the deadband of the document's scale within the document's fixed
// limits. The update page and the schedule pages keep their pairs so.
void KeepSetpointGap(plat::ui::CControlHost& host, int idCool, int idHeat, bool bCoolEdited);

// ---- Attributes page

// The model list's texts, in order.
QStringList StatModelNames();
// The first list item that begins with the model text (case ignored); -1
// for an empty text or none.
int StatModelIndex(const QString& strModel);
// Highest address on a controller of that model.
int StatAddressMax(int nControllerModel);
// Radio 0 or 1 for a label (case ignored): the first label for any other text.
int StatLabelRadio(const QString& strLabel, unsigned nFirstID, unsigned nSecondID, bool& bReplaced);

// What a click on "Broadcast Outdoor" does.
enum class EBroadcastClick { SendOff, SendOn, AskThenSendOn, Nothing };
EBroadcastClick StatBroadcastClick(int nBoxState, int nBroadcaster, int nAddress);
// Unchecking the outdoor sensor turns the broadcast off only when this
// thermostat is the one that broadcasts.
bool StatSensorRemovalStopsBroadcast(int nBroadcaster, int nAddress);

// How a reply to the outdoor broadcast command is shown and stored.
struct SBroadcastOutcome
{
    QString strText;
    QString strCaption;
    unsigned nIcon = 0;         // message box icon
    int nBoxState = 0;
    bool bRecord = false;       // the controller's broadcaster becomes the number sent
};
SBroadcastOutcome StatBroadcastOutcome(int nResult, int nNumber, uint8_t bBroadcasting);

// ---- Alarms page

// Default band in Kelvin: indoor 60 to 85 and outdoor 35 to 95 degrees Fahrenheit.
constexpr float kDefaultIndoorLow = 288.7055f;
constexpr float kDefaultIndoorHigh = 302.5944f;
constexpr float kDefaultOutdoorLow = 274.8167f;
constexpr float kDefaultOutdoorHigh = 308.15f;
// A band side whose high limit is below 1 was never set: it gets its default.
// True when the band changed.
bool FillDefaultAlarmBand(Elements::SThermostatAlarmBand& band);

// The limits of one side as stored: the pair when low >= -20, high <= 132
// and low < high, else the default pair (display values).
struct SAlarmPair
{
    int nLow = 0;
    int nHigh = 0;
};
SAlarmPair StatAlarmPair(int nLow, int nHigh, SAlarmPair defaults);
SAlarmPair DefaultIndoorAlarmPair(const CJovDoc& doc);
SAlarmPair DefaultOutdoorAlarmPair(const CJovDoc& doc);
// The alarm is on, the reading is valid and lies on or beyond a limit.
bool StatAlarmActive(bool bEnabled, bool bReadingValid, int nReading, SAlarmPair limits);
// Copies the band to every other thermostat of the list whose address
// differs; returns how many were changed.
int CopyAlarmBand(const CJovDoc& doc, const Elements::SThermostatData& source, const std::vector<uint32_t>& stats);
