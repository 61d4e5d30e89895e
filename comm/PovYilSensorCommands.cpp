// Peripheral inputs and outputs: remote sensor names and readings, the source
// of the humidity reading, the auxiliary relay, and the damper,
// dehumidification and humidification set-ups.
#include "comm/PovYilCommandSteps.h"

namespace dax {
namespace {

// The six sensors' lines, in the order they are sent (the record's line order).
struct SensorLine
{
    const char16_t* read;
    const char16_t* write;
};
const SensorLine kSensorLines[SPovYilRemoteNames::LINES] = {
    {u"RRIN", u"WRIN"}, {u"RRON", u"WRON"}, {u"RRHN", u"WRHN"},
    {u"RRSN", u"WRSN"}, {u"RRRN", u"WRRN"}, {u"RRXN", u"WRXN"},
};

// Every name is asked; one whose line fails stays as it was.
int RRIN(CommandLine& line, SPovYilRemoteNames& rec)
{
    return ReadEveryLine(
        rec, [&](int n) { return ReadEchoed(line, ReadFrame(kSensorLines[n].read, rec.nModule), rec.Name(n)); });
}

// Stops at the first name refused; the names before it are already written.
int WRIN(CommandLine& line, SPovYilRemoteNames& rec)
{
    for (int n = 0; n < SPovYilRemoteNames::LINES; ++n) {
        int nResult = CheckOk(line, WriteFrame(kSensorLines[n].write, rec.nModule, rec.Name(n)));
        if (nResult != 1)
            return nResult;
    }
    return 1;
}

int RRA(CommandLine& line, SPovYilRemoteReadings& rec)
{
    return ReadFields(line, ReadFrame(u"RRA", rec.nModule), NoEcho::Passes, 7, [&](const QStringList& f) {
        for (int i = 0; i < 7; ++i)
            rec.strReadings[size_t(i)] = f[i];
    });
}

int RRHSS(CommandLine& line, SPovYilFlag& rec)
{
    return ReadValue(line, ReadFrame(u"RRHSS", rec.nModule), NoEcho::Passes,
                     [&](const QString& v) { rec.bFlag = IsWord(v, u"INTERNAL"); });
}

int RMRF(CommandLine& line, SPovYilText& rec)
{
    return ReadValue(line, ReadFrame(u"RMRF", rec.nModule), NoEcho::Passes,
                     [&](const QString& v) { rec.strText = v; });
}

int WMRF(CommandLine& line, SPovYilText& rec)
{
    return CheckOk(line, WriteFrame(u"WMRF", rec.nModule, rec.strText));
}

// The state may carry more text after the word.
int RMRLS(CommandLine& line, SPovYilFlag& rec)
{
    return ReadValue(line, ReadFrame(u"RMRLS", rec.nModule), NoEcho::Passes,
                     [&](const QString& v) { rec.bFlag = IsWord(QStringView(v).left(2), u"ON"); });
}

int WMRLS(CommandLine& line, SPovYilFlag& rec)
{
    return Send(line, WriteFrame(u"WMRLS", rec.nModule, OnOff(rec.bFlag)));
}

// The damper runs while occupied ("OCC", kept as 0) or so many minutes an hour.
int RMDS(CommandLine& line, SPovYilDamperSetup& rec)
{
    return ReadFields(line, ReadFrame(u"RMDS", rec.nModule), NoEcho::Passes, 5, [&](const QStringList& f) {
        const bool bOccupied = IsWord(f[0], u"OCC");
        NumberReader numbers;
        if (!bOccupied)
            numbers.Into(rec.nMode, f[0], Number::MinutesPerHour);
        numbers.Into(rec.nOutdoorTempMax, f[1], Number::Degrees)
            .Into(rec.nOutdoorTempMin, f[2], Number::Degrees)
            .Into(rec.nOutdoorHumidityMax, f[3], Number::Percent)
            .Into(rec.nOutdoorHumidityMin, f[4], Number::Percent);
        if (!numbers.Store())
            return 0;
        if (bOccupied)
            rec.nMode = 0;
        return 1;
    });
}

int WMDS(CommandLine& line, SPovYilDamperSetup& rec)
{
    const QString strMode = rec.nMode == 0 ? QStringLiteral("OCC") : QString::number(rec.nMode);
    return CheckOk(line, Frame(u"WMDS%dD%s,%d,%d,%d,%d", rec.nModule, strMode, rec.nOutdoorTempMax,
                                      rec.nOutdoorTempMin, rec.nOutdoorHumidityMax, rec.nOutdoorHumidityMin));
}

// Dehumidification and humidification differ only in their mnemonic and in
// the words for working independently or with the cooling or heating.
int ReadHumidity(CommandLine& line, const char16_t* mnemonic, const char16_t* independent,
                 SPovYilHumidityControl& rec)
{
    return ReadFields(line, ReadFrame(mnemonic, rec.nModule), NoEcho::Passes, 3, [&](const QStringList& f) {
        NumberReader numbers;
        numbers.Into(rec.nSetpoint, f[1], Number::Percent).Into(rec.nVariance, f[2], Number::Percent);
        if (!numbers.Store())
            return 0;
        rec.bIndependent = IsWord(f[0], independent);
        return 1;
    });
}

int WriteHumidity(CommandLine& line, const char16_t* mnemonic, const char16_t* independent, const char16_t* with,
                  SPovYilHumidityControl& rec)
{
    return CheckOk(line, Frame(u"%s%dD%s,%d,%d", mnemonic, rec.nModule, rec.bIndependent ? independent : with,
                                      rec.nSetpoint, rec.nVariance));
}

int RMDHS(CommandLine& line, SPovYilHumidityControl& rec)
{
    return ReadHumidity(line, u"RMDHS", u"IC", rec);
}

int WMDHS(CommandLine& line, SPovYilHumidityControl& rec)
{
    return WriteHumidity(line, u"WMDHS", u"IC", u"WC", rec);
}

int RMHS(CommandLine& line, SPovYilHumidityControl& rec)
{
    return ReadHumidity(line, u"RMHS", u"IH", rec);
}

int WMHS(CommandLine& line, SPovYilHumidityControl& rec)
{
    return WriteHumidity(line, u"WMHS", u"IH", u"WH", rec);
}

const CommandEntry g_entries[] = {
    DAX_COMMAND_ENTRY(RRIN),  DAX_COMMAND_ENTRY(WRIN),  DAX_COMMAND_ENTRY(RRA),  DAX_COMMAND_ENTRY(RRHSS),
    DAX_COMMAND_ENTRY(RMRF),  DAX_COMMAND_ENTRY(WMRF),  DAX_COMMAND_ENTRY(RMRLS), DAX_COMMAND_ENTRY(WMRLS),
    DAX_COMMAND_ENTRY(RMDS),  DAX_COMMAND_ENTRY(WMDS),  DAX_COMMAND_ENTRY(RMDHS), DAX_COMMAND_ENTRY(WMDHS),
    DAX_COMMAND_ENTRY(RMHS),  DAX_COMMAND_ENTRY(WMHS),
};

} // namespace
} // namespace dax

DAX_COMMAND_TABLE(SensorCommandTable, g_entries)
