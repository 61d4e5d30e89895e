// The thermostat's clock and how it keeps time: time zone, daylight saving,
// time server, 12- or 24-hour display, the module clock; and its zip code.
#include "comm/PovYilCommandSteps.h"

namespace dax {
namespace {

// Shared by the time zone, time server name and zip code reads; the whole answer becomes the text.
int ReadText(CommandLine& line, const char16_t* mnemonic, SPovYilText& rec)
{
    return ReadValue(line, ReadFrame(mnemonic, rec.nModule), NoEcho::Passes,
                     [&](const QString& v) { rec.strText = v; });
}

int RMTZ(CommandLine& line, SPovYilText& rec)
{
    return ReadText(line, u"RMTZ", rec);
}

int WMTZ(CommandLine& line, SPovYilText& rec)
{
    return CheckOk(line, WriteFrame(u"WMTZ", rec.nModule, rec.strText));
}

int RMDT(CommandLine& line, SPovYilFlag& rec)
{
    return ReadValue(line, ReadFrame(u"RMDT", rec.nModule), NoEcho::Passes,
                     [&](const QString& v) { rec.bFlag = IsWord(v, u"ON"); });
}

int WMDT(CommandLine& line, SPovYilFlag& rec)
{
    return CheckOk(line, WriteFrame(u"WMDT", rec.nModule, OnOff(rec.bFlag)));
}

int RMTS(CommandLine& line, SPovYilTimeServer& rec)
{
    return ReadFields(line, ReadFrame(u"RMTS", rec.nModule), NoEcho::Passes, 2, [&](const QStringList& f) {
        rec.strServer = f[0];
        rec.bEnabled = IsWord(f[1], u"ON");
    });
}

int WMTS(CommandLine& line, SPovYilTimeServer& rec)
{
    return CheckOk(line, Frame(u"WMTS%dD%s,%s", rec.nModule, rec.strServer, OnOff(rec.bEnabled)));
}

int RMTSS(CommandLine& line, SPovYilText& rec)
{
    return ReadText(line, u"RMTSS", rec);
}

int WMTSS(CommandLine& line, SPovYilText& rec)
{
    return CheckOk(line, WriteFrame(u"WMTSS", rec.nModule, rec.strText));
}

int RMTD(CommandLine& line, SPovYilInt& rec)
{
    return ReadValue(line, ReadFrame(u"RMTD", rec.nModule), NoEcho::Passes, [&](const QString& v) {
        // AM-PM reads as 1, 24HR as 2, anything else as 0.
        rec.nValue = IsWord(v, u"AM-PM") ? 1 : IsWord(v, u"24HR") ? 2 : 0;
    });
}

int WMTD(CommandLine& line, SPovYilInt& rec)
{
    // Any value other than 1 or 2 sends an empty word.
    const char16_t* word = rec.nValue == 1 ? u"AM-PM" : rec.nValue == 2 ? u"24HR" : u"";
    return CheckOk(line, Frame(u"WMTD%dD%s", rec.nModule, word));
}

// The only date read that fails on a date it cannot read; the record then
// holds the PC's time.
int RMCL(CommandLine& line, SPovYilDateTime& rec)
{
    // Unlike the other reads here, it passes NoEcho::Fails. An unreadable date returns 0 and
    // leaves the PC's local time in the record.
    return ReadFields(line, ReadFrame(u"RMCL", rec.nModule), NoEcho::Fails, 2, [&](const QStringList& f) {
        if (ReadDeviceDateTime(f[0], f[1], rec.dtValue))
            return 1;
        rec.dtValue = LocalNow();
        return 0;
    });
}

// A clock that has no two-digit-year form is not sent.
int WMCL(CommandLine& line, SPovYilDateTime& rec)
{
    QString strClock;
    // When no two-digit-year text can be made, the failure is logged and nothing is sent.
    if (!ModuleClockText(rec.dtValue, strClock)) {
        line.Log(2, plat::Format(u"%S()  the clock to set is not a date from 2000 to 2099; not sent",
                                 "CControllerDAX::Cmd_WMCL"));
        return 0;
    }
    return CheckOk(line, WriteFrame(u"WMCL", rec.nModule, strClock));
}

int RMTZC(CommandLine& line, SPovYilText& rec)
{
    return ReadText(line, u"RMTZC", rec);
}

// Each handler is listed once with DAX_COMMAND_ENTRY, and the list is published below as
// ClockCommandTable.
const CommandEntry g_entries[] = {
    DAX_COMMAND_ENTRY(RMTZ),  DAX_COMMAND_ENTRY(WMTZ), DAX_COMMAND_ENTRY(RMDT), DAX_COMMAND_ENTRY(WMDT),
    DAX_COMMAND_ENTRY(RMTS),  DAX_COMMAND_ENTRY(WMTS), DAX_COMMAND_ENTRY(RMTSS), DAX_COMMAND_ENTRY(WMTSS),
    DAX_COMMAND_ENTRY(RMTD),  DAX_COMMAND_ENTRY(WMTD), DAX_COMMAND_ENTRY(RMCL), DAX_COMMAND_ENTRY(WMCL),
    DAX_COMMAND_ENTRY(RMTZC),
};

} // namespace
} // namespace dax

DAX_COMMAND_TABLE(ClockCommandTable, g_entries)
