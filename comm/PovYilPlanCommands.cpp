// The thermostat's time programs: weekly schedule periods, relay events,
// calendar and special events, and the vacation. None of the writes looks at
// the reply's text.
#include "comm/PovYilCommandSteps.h"
#include "model/PovYilCodes.h"
#include "model/SPovYilEventData.h"

namespace dax {
namespace {

using CalendarEvent = Elements::SPovYilEventData::CalendarEvent;
using SpecialEvent = Elements::SPovYilEventData::SpecialEvent;

// A special event whose length cannot be read lasts three hours.
constexpr int kDefaultEventMinutes = 180;

// A date and time followed by its comma, or the empty pair.
QString StartText(const plat::COleDateTime& dt)
{
    // The empty pair ",," goes out unchanged and any other text gets a trailing comma, so WMCA_E,
    // WMSP_E and WMVE can append the end or duration directly after it.
    QString text = DeviceDateTimeText(dt);
    return text == u",," ? text : text + u',';
}

// Mode and fan letters each with its comma; a code without a letter leaves both out.
QString PlanLetters(int nMode, int nFan)
{
    // WriteEventSettings and WMVP put the cool setpoint straight after this text, so each letter's
    // own comma is what separates the fields.
    return WithComma(PlanModeLetter(nMode)) + WithComma(FanLetter(nFan));
}

// Mode word, fan word, cool and heat setpoints, as events and the vacation
// keep them; 0, nothing stored, when a setpoint is no temperature.
template <class Rec>
int StoreModeSettings(const QStringList& f, Rec& rec)
{
    // Fields come in the order mode, fan, cool, heat. The setpoints are stored first, so if either
    // is refused the lambda returns 0 before nMode or nFan is assigned.
    NumberReader numbers;
    numbers.Into(rec.nCoolSetpoint, f[2], Number::Degrees).Into(rec.nHeatSetpoint, f[3], Number::Degrees);
    if (!numbers.Store())
        return 0;
    rec.nMode = TextToMode(f[0]);
    rec.nFan = TextToFanMode(f[1]);
    return 1;
}

// Reads one period of one day on one module as seven fields: mode, fan, occupancy word, enable
// word, start time, cool and heat. Any occupancy word other than "OCC" counts as unoccupied, and
// any enable word other than "ACT" counts as disabled.
int RSCH(CommandLine& line, SPovYilSchedulePeriod& rec)
{
    return ReadFields(line, Frame(u"R%d%s%d", rec.nPeriod, rec.strDay, rec.nModule), NoEcho::Fails, 7,
                      [&](const QStringList& f) {
                          NumberReader numbers;
                          numbers.Into(rec.nCoolSetpoint, f[5], Number::Degrees)
                              .Into(rec.nHeatSetpoint, f[6], Number::Degrees);
                          if (!numbers.Store())
                              return 0;
                          rec.nMode = TextToMode(f[0]);
                          rec.nFan = TextToFanMode(f[1]);
                          rec.bOccupied = IsWord(f[2], u"OCC");
                          rec.bEnabled = IsWord(f[3], u"ACT");
                          rec.dtStart = TimeOfDayOrInvalid(f[4]);
                          return 1;
                      });
}

// Sends the same seven fields in RSCH's order, but occupancy and enable go as the single letters
// O/U and A/I rather than the words RSCH matches.
int WSCH(CommandLine& line, SPovYilSchedulePeriod& rec)
{
    return Send(line, Frame(u"W%d%s%dD%s,%s,%s,%s,%s,%u,%u", rec.nPeriod, rec.strDay, rec.nModule,
                                   PlanModeLetter(rec.nMode), FanLetter(rec.nFan), rec.bOccupied ? u"O" : u"U",
                                   rec.bEnabled ? u"A" : u"I", TimeOfDayText(rec.dtStart),
                                   unsigned(rec.nCoolSetpoint), unsigned(rec.nHeatSetpoint)));
}

// Reads four fields: enable word, time, action text and pulse seconds. The pulse is parsed first,
// so a refused pulse returns 0 with the record untouched. The action text is kept exactly as sent.
int RR(CommandLine& line, SPovYilRelayEvent& rec)
{
    return ReadFields(line, Frame(u"RR%d%s%d", rec.nEvent, rec.strDay, rec.nModule), NoEcho::Fails, 4,
                      [&](const QStringList& f) {
                          double dPulse = 0;
                          if (!ReadDecimal(f[3], Number::PulseSeconds, dPulse))
                              return 0;
                          rec.bEnabled = IsWord(f[0], u"ACT");
                          rec.dtTime = TimeOfDayOrInvalid(f[1]);
                          rec.strAction = f[2];
                          rec.fPulse = float(dPulse);
                          return 1;
                      });
}

int WR(CommandLine& line, SPovYilRelayEvent& rec)
{
    // The pulse goes with one decimal, so 1.5 is sent as "1.5" and 2 as "2.0".
    return Send(line, Frame(u"WR%d%s%dD%s,%s,%s,%0.1f", rec.nEvent, rec.strDay, rec.nModule,
                                   rec.bEnabled ? u"A" : u"I", TimeOfDayText(rec.dtTime), rec.strAction,
                                   double(rec.fPulse)));
}

// Reads five fields: name, start date, start time, end date, end time. A reply that parses always
// marks the event present. An unreadable start or end is replaced rather than failing the read,
// and only the end has a flag recording that it was replaced.
int RMCA_E(CommandLine& line, CalendarEvent& rec)
{
    return ReadFields(line, Frame(u"RMCA%02dE%d", rec.nEvent, rec.nModule), NoEcho::Fails, 5,
                      [&](const QStringList& f) {
                          rec.strName = f[0];
                          rec.bPresent = 1;
                          rec.bEndValid = 1;
                          if (!ReadDeviceDateTime(f[1], f[2], rec.dtStart))
                              rec.dtStart = ReplacementTime(0, 1, true);
                          if (!ReadDeviceDateTime(f[3], f[4], rec.dtEnd)) {
                              rec.dtEnd = ReplacementTime(1, 0, true);
                              // bEndValid was set to 1 above, so it ends up 0 only when the end
                              // pair could not be read.
                              rec.bEndValid = 0;
                          }
                      });
}

// For "RMCA", event 3 and module 1 the frame is RMCA03P1; the event number is always padded to two
// digits.
int ReadEventSettings(CommandLine& line, const char16_t* mnemonic, SPovYilEventSettings& rec)
{
    return ReadFields(line, Frame(u"%s%02dP%d", mnemonic, rec.nEvent, rec.nModule), NoEcho::Fails, 4,
                      [&](const QStringList& f) { return StoreModeSettings(f, rec); });
}

int ReadEventStatus(CommandLine& line, const char16_t* mnemonic, SPovYilEventStatus& rec)
{
    // Any status word other than "Enabled" reads as 0, while WriteEventStatus sends "ENABLED" or
    // "RESET".
    return ReadValue(line, Frame(u"%s%02dS%d", mnemonic, rec.nEvent, rec.nModule), NoEcho::Passes,
                     [&](const QString& v) { rec.nStatus = IsWord(v, u"Enabled") ? 1 : 0; });
}

int WriteEventSettings(CommandLine& line, const char16_t* mnemonic, SPovYilEventSettings& rec)
{
    // With both letters present the data reads "<mode>,<fan>,75,68" for cool 75 and heat 68.
    return Send(line, Frame(u"%s%02dP%dD%s%d,%d", mnemonic, rec.nEvent, rec.nModule,
                                   PlanLetters(rec.nMode, rec.nFan), rec.nCoolSetpoint, rec.nHeatSetpoint));
}

int WriteEventStatus(CommandLine& line, const char16_t* mnemonic, SPovYilEventStatus& rec)
{
    return Send(line, Frame(u"%s%02dS%dD%s", mnemonic, rec.nEvent, rec.nModule,
                                   rec.nStatus ? u"ENABLED" : u"RESET"));
}

// The _P and _S handlers for calendar and special events only pick the mnemonic for the shared
// helpers above.
int RMCA_P(CommandLine& line, SPovYilEventSettings& rec)
{
    return ReadEventSettings(line, u"RMCA", rec);
}

int RMCA_S(CommandLine& line, SPovYilEventStatus& rec)
{
    return ReadEventStatus(line, u"RMCA", rec);
}

int RMSP_E(CommandLine& line, SpecialEvent& rec)
{
    // Reads four fields: name, start date, start time, duration. Only Colons::Refused fails the
    // read, and it does so before anything in rec is assigned.
    return ReadFields(line, Frame(u"RMSP%02dE%d", rec.nEvent, rec.nModule), NoEcho::Fails, 4,
                      [&](const QStringList& f) {
                          // Starts at the default, so the default is the value stored whenever
                          // ReadDuration does not write it.
                          int nDuration = kDefaultEventMinutes;
                          const Colons duration = ReadDuration(f[3], Number::DayMinutes, nDuration);
                          if (duration == Colons::Refused)
                              return 0;
                          rec.strName = f[0];
                          rec.bPresent = 1;
                          if (!ReadDeviceDateTime(f[1], f[2], rec.dtStart))
                              rec.dtStart = ReplacementTime(0, 1, true);
                          // Only a duration actually read counts as valid.
                          rec.bDurationValid = duration == Colons::Read;
                          rec.nDuration = nDuration;
                          return 1;
                      });
}

int RMSP_P(CommandLine& line, SPovYilEventSettings& rec)
{
    return ReadEventSettings(line, u"RMSP", rec);
}

int RMSP_S(CommandLine& line, SPovYilEventStatus& rec)
{
    return ReadEventStatus(line, u"RMSP", rec);
}

int WMCA_E(CommandLine& line, CalendarEvent& rec)
{
    // The record is marked present before sending, so it stays marked even when Send fails.
    rec.bPresent = 1;
    return Send(line, Frame(u"WMCA%02dE%dD%s,%s%s", rec.nEvent, rec.nModule, rec.strName,
                                   StartText(rec.dtStart), DeviceDateTimeText(rec.dtEnd)));
}

int WMCA_P(CommandLine& line, SPovYilEventSettings& rec)
{
    return WriteEventSettings(line, u"WMCA", rec);
}

int WMCA_S(CommandLine& line, SPovYilEventStatus& rec)
{
    return WriteEventStatus(line, u"WMCA", rec);
}

int WMSP_E(CommandLine& line, SpecialEvent& rec)
{
    rec.bPresent = 1;
    // Same layout as WMCA_E, with the duration in place of the end date and time.
    return Send(line, Frame(u"WMSP%02dE%dD%s,%s%s", rec.nEvent, rec.nModule, rec.strName,
                                   StartText(rec.dtStart), DurationText(rec.nDuration)));
}

int WMSP_P(CommandLine& line, SPovYilEventSettings& rec)
{
    return WriteEventSettings(line, u"WMSP", rec);
}

int WMSP_S(CommandLine& line, SPovYilEventStatus& rec)
{
    return WriteEventStatus(line, u"WMSP", rec);
}

int RMVP(CommandLine& line, SPovYilVacationSettings& rec)
{
    // The vacation has no event number, so the frame carries only the module. Its four fields are
    // read exactly as an event's settings are.
    return ReadFields(line, ReadFrame(u"RMVP", rec.nModule), NoEcho::Fails, 4,
                      [&](const QStringList& f) { return StoreModeSettings(f, rec); });
}

int WMVP(CommandLine& line, SPovYilVacationSettings& rec)
{
    return Send(line, Frame(u"WMVP%dD%s%d,%d", rec.nModule, PlanLetters(rec.nMode, rec.nFan),
                                   rec.nCoolSetpoint, rec.nHeatSetpoint));
}

int RMVS(CommandLine& line, SPovYilFlag& rec)
{
    // Only "Enabled" sets the flag. WMVS sends "DISABLED" where events send "RESET".
    return ReadValue(line, ReadFrame(u"RMVS", rec.nModule), NoEcho::Passes,
                     [&](const QString& v) { rec.bFlag = IsWord(v, u"Enabled"); });
}

int WMVS(CommandLine& line, SPovYilFlag& rec)
{
    return Send(line, WriteFrame(u"WMVS", rec.nModule, rec.bFlag ? QStringLiteral("ENABLED") : QStringLiteral("DISABLED")));
}

int RMVE(CommandLine& line, SPovYilVacationEvent& rec)
{
    // Reads four fields: start date, start time, end date, end time. Unreadable pairs are replaced
    // with no flag recording it, so a replaced time cannot be told from one that was read.
    return ReadFields(line, ReadFrame(u"RMVE", rec.nModule), NoEcho::Fails, 4, [&](const QStringList& f) {
        if (!ReadDeviceDateTime(f[0], f[1], rec.dtStart))
            rec.dtStart = ReplacementTime(0, 0, false);
        if (!ReadDeviceDateTime(f[2], f[3], rec.dtEnd))
            rec.dtEnd = ReplacementTime(30, 0, true);
    });
}

int WMVE(CommandLine& line, SPovYilVacationEvent& rec)
{
    // StartText supplies the comma between start and end; an empty start goes as ",," before the
    // end.
    return Send(line, WriteFrame(u"WMVE", rec.nModule, StartText(rec.dtStart) + DeviceDateTimeText(rec.dtEnd)));
}

// Days, hours and minutes left; any other form means no vacation runs, a
// time no vacation can have left fails the read.
int RVS(CommandLine& line, SPovYilVacationStatus& rec)
{
    return ReadValue(line, ReadFrame(u"RVS", rec.nModule), NoEcho::Fails, [&](const QString& v) {
        switch (ReadDaysHoursMinutes(v, rec.nDays, rec.nHours, rec.nMinutes)) {
        case Colons::Refused: return 0;
        // With no vacation running, all three counters are zeroed rather than left as they were.
        case Colons::None: rec.nDays = rec.nHours = rec.nMinutes = 0; break;
        case Colons::Read: break;
        }
        return 1;
    });
}

// Only the handlers listed here are reachable as commands; the helpers above are not entries.
const CommandEntry g_entries[] = {
    DAX_COMMAND_ENTRY(RSCH),   DAX_COMMAND_ENTRY(WSCH),   DAX_COMMAND_ENTRY(RR),     DAX_COMMAND_ENTRY(WR),
    DAX_COMMAND_ENTRY(RMCA_E), DAX_COMMAND_ENTRY(RMCA_P), DAX_COMMAND_ENTRY(RMCA_S), DAX_COMMAND_ENTRY(RMSP_E),
    DAX_COMMAND_ENTRY(RMSP_P), DAX_COMMAND_ENTRY(RMSP_S), DAX_COMMAND_ENTRY(WMCA_E), DAX_COMMAND_ENTRY(WMCA_P),
    DAX_COMMAND_ENTRY(WMCA_S), DAX_COMMAND_ENTRY(WMSP_E), DAX_COMMAND_ENTRY(WMSP_P), DAX_COMMAND_ENTRY(WMSP_S),
    DAX_COMMAND_ENTRY(RMVP),   DAX_COMMAND_ENTRY(WMVP),   DAX_COMMAND_ENTRY(RMVS),   DAX_COMMAND_ENTRY(WMVS),
    DAX_COMMAND_ENTRY(RMVE),   DAX_COMMAND_ENTRY(WMVE),   DAX_COMMAND_ENTRY(RVS),
};

} // namespace
} // namespace dax

DAX_COMMAND_TABLE(PlanCommandTable, g_entries)
