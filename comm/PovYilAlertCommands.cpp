// The alert commands, made from the table of alert subjects: one set of six
// command kinds, with four variants of the settings format.
#include "comm/PovYilAlertSubjects.h"

#include <iterator>

#include "comm/PovYilCommandSteps.h"
#include "model/PovYilCodes.h"

namespace dax {
namespace {

// Built from the subject list by expanding each entry into its code string, its variant and six
// ids in AlertKind order: read, trigger, write, reset, delay read, delay write.
const AlertSubject g_subjects[] = {
#define POVYIL_ALERT_SUBJECT(code, variant, read, trigger, write, reset, delays, delayRead, delayWrite) \
    {u"" #code, AlertVariant::variant, {read, trigger, write, reset, delayRead, delayWrite}},
#include "comm/PovYilAlertSubjects.inc"
#undef POVYIL_ALERT_SUBJECT
};

// For a code X, prefix "RA" and suffix "D" give "RAXD".
QString Mnemonic(const char16_t* prefix, const AlertSubject& s, const char16_t* suffix)
{
    return QString::fromUtf16(prefix) + QString::fromUtf16(s.code) + QString::fromUtf16(suffix);
}

// A value of hours and minutes, 0 unless both are there.
int ReadMinutes(NumberReader& number, QStringView field)
{
    // Only a Refused outcome marks the reader as failed; any other outcome returns the minutes
    // read, 0 when they are not both there.
    int nMinutes = 0;
    if (ReadDuration(field, Number::Count, nMinutes) == Colons::Refused)
        number.Refuse();
    return nMinutes;
}

bool IsPlainRepeat(const AlertSubject& s)
{
    return s.variant == AlertVariant::PlainRepeat || s.variant == AlertVariant::PlainRepeat2;
}

// Sends "RA", the code and the module, and expects six fields: recipient, threshold, e-mail, text
// message, repeat flag and repeat interval. All numbers are read before rec is touched, so a
// refused number returns 0 and leaves the record as it was. LED records have no threshold, so
// field 1 is then ignored.
template <class Rec>
int ReadSettings(CommandLine& line, const AlertSubject& s, Rec& rec)
{
    return ReadFields(line, Frame(u"%s%d", Mnemonic(u"RA", s, u""), rec.nModule), NoEcho::Passes, 6,
                      [&](const QStringList& f) {
        // Thresholds of the plain subjects are in the thermostat's own units;
        // the others are temperatures or humidity.
        NumberReader number;
        int nThreshold = 0;
        if constexpr (std::is_same_v<Rec, SPovYilAlertSettings>)
            nThreshold = s.variant == AlertVariant::RunTime ? ReadMinutes(number, f[1])
                         : IsPlainRepeat(s)                 ? number(f[1], Number::Plain)
                                                            : number(f[1], Number::Degrees);
        const int nRepeat = IsPlainRepeat(s) ? number(f[5], Number::Plain) : ReadMinutes(number, f[5]);
        if (!number.Ok())
            return 0;
        // Reached only after every number passed.
        rec.nRecipient = TextToAccessLevel(f[0]);
        if constexpr (std::is_same_v<Rec, SPovYilAlertSettings>)
            rec.nThreshold = nThreshold;
        rec.bEmail = IsWord(f[2], u"YES");
        rec.bTextMessage = IsWord(f[3], u"YES");
        rec.bRepeat = IsWord(f[4], u"YES");
        rec.nRepeatInterval = nRepeat;
        return 1;
    });
}

// Builds "WA", the code, the module, "D" and six comma-separated fields. The repeat interval
// depends on the variant: 5 becomes "05" for PlainRepeat2, "5" for PlainRepeat, and duration text
// otherwise.
template <class Rec>
int WriteSettings(CommandLine& line, const AlertSubject& s, Rec& rec)
{
    QString strThreshold; // the LED inputs leave it empty
    if constexpr (std::is_same_v<Rec, SPovYilAlertSettings>)
        strThreshold = QString::number(rec.nThreshold);
    QString strRepeat;
    switch (s.variant) {
    case AlertVariant::PlainRepeat2: strRepeat = Frame(u"%02d", rec.nRepeatInterval); break;
    case AlertVariant::PlainRepeat: strRepeat = Frame(u"%d", rec.nRepeatInterval); break;
    default: strRepeat = DurationText(rec.nRepeatInterval); break;
    }
    const QString data = Frame(u"%s,%s,%s,%s,%s,%s", AccessLevelToText(rec.nRecipient), strThreshold,
                                      YesNo(rec.bEmail), YesNo(rec.bTextMessage), YesNo(rec.bRepeat), strRepeat);
    return CheckOk(line, Frame(u"%s%dD%s", Mnemonic(u"WA", s, u""), rec.nModule, data));
}

// Suffix "S" addresses the trigger time; an unreadable date is stored as an invalid date-time.
int ReadTrigger(CommandLine& line, const AlertSubject& s, SPovYilDateTime& rec)
{
    return ReadFields(line, Frame(u"%s%d", Mnemonic(u"RA", s, u"S"), rec.nModule), NoEcho::Passes, 2,
                      [&](const QStringList& f) { rec.dtValue = DeviceDateTimeOrInvalid(f[0], f[1]); });
}

// Sends the record's text as the value and succeeds only when the answer is RESET.
int Reset(CommandLine& line, const AlertSubject& s, SPovYilText& rec)
{
    return CheckWord(line, Frame(u"%s%dD%s", Mnemonic(u"WA", s, u"S"), rec.nModule, rec.strText), u"RESET");
}

// Suffix "D" addresses the delay; the answer must read as a count.
int ReadDelay(CommandLine& line, const AlertSubject& s, SPovYilInt& rec)
{
    return ReadValue(line, Frame(u"%s%d", Mnemonic(u"RA", s, u"D"), rec.nModule), NoEcho::Passes,
                     [&](const QString& v) { return ReadNumber(v, Number::Count, rec.nValue) ? 1 : 0; });
}

// The thermostat echoes the delay it took; that is what the record keeps.
// An echo that is no delay fails the write: what was taken is not known.
int WriteDelay(CommandLine& line, const AlertSubject& s, SPovYilInt& rec)
{
    // A failed send returns its own result, and an unparsable echo keeps the result of the send;
    // only a readable echo that is not a count fails here.
    int nResult = Send(line, Frame(u"%s%dD%d", Mnemonic(u"WA", s, u"D"), rec.nModule, rec.nValue));
    QString strValue;
    if (nResult == 1 && line.ParseResponse(strValue) && !ReadNumber(strValue, Number::Count, rec.nValue))
        return 0;
    return nResult;
}

// A record of the wrong type gives 0 without anything being sent.
template <class Rec, class F>
int With(SPovYilValue& value, F run)
{
    Rec* rec = dynamic_cast<Rec*>(&value);
    return rec ? run(*rec) : 0;
}

} // namespace

const AlertSubject* AlertSubjects(int& nCount)
{
    nCount = static_cast<int>(std::size(g_subjects));
    return g_subjects;
}

// Id 0 marks a missing command in the table, so it is refused before the search. Subjects and
// kinds are searched in table order and the first match wins; the kind is the index into nIds.
bool FindAlertCommand(int nId, const AlertSubject*& subject, AlertKind& kind)
{
    if (nId == 0)
        return false;
    for (const AlertSubject& s : g_subjects) {
        for (int k = 0; k < 6; ++k) {
            if (s.nIds[k] == nId) {
                subject = &s;
                kind = static_cast<AlertKind>(k);
                return true;
            }
        }
    }
    return false;
}

bool IsAlertCommandId(int nId)
{
    const AlertSubject* s = nullptr;
    AlertKind kind{};
    return FindAlertCommand(nId, s, kind);
}

// Returns -1 for an id that is not an alert command, so callers can tell it from a failed command
// (0). The LED variant selects the LED settings record type for settings reads and writes.
int RunAlertCommand(int nId, CommandLine& line, SPovYilValue& value)
{
    const AlertSubject* ps = nullptr;
    AlertKind kind{};
    if (!FindAlertCommand(nId, ps, kind))
        return -1;
    const AlertSubject& s = *ps;
    const bool bLed = s.variant == AlertVariant::LedInput;
    switch (kind) {
    case AlertKind::SettingsRead:
        return bLed ? With<SPovYilLedAlertSettings>(value, [&](auto& r) { return ReadSettings(line, s, r); })
                    : With<SPovYilAlertSettings>(value, [&](auto& r) { return ReadSettings(line, s, r); });
    case AlertKind::SettingsWrite:
        return bLed ? With<SPovYilLedAlertSettings>(value, [&](auto& r) { return WriteSettings(line, s, r); })
                    : With<SPovYilAlertSettings>(value, [&](auto& r) { return WriteSettings(line, s, r); });
    case AlertKind::TriggerRead:
        return With<SPovYilDateTime>(value, [&](auto& r) { return ReadTrigger(line, s, r); });
    case AlertKind::Reset:
        return With<SPovYilText>(value, [&](auto& r) { return Reset(line, s, r); });
    case AlertKind::DelayRead:
        return With<SPovYilInt>(value, [&](auto& r) { return ReadDelay(line, s, r); });
    case AlertKind::DelayWrite:
        return With<SPovYilInt>(value, [&](auto& r) { return WriteDelay(line, s, r); });
    }
    // Reached only for a kind outside the enumeration.
    return 0;
}

} // namespace dax
