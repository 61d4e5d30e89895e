// Basic configuration: temperature scale, fan and override timers, setpoint
// limits, balance points, DIP switches and the site information.
#include <initializer_list>
#include <utility>

#include "comm/PovYilCommandSteps.h"

namespace dax {
namespace {

// nValue becomes 1 for Celsius, 2 for Fahrenheit and 0 for any other word. A reply without the
// echo gives 1 and leaves nValue as it was.
int RTS(CommandLine& line, SPovYilInt& rec)
{
    return ReadValue(line, ReadFrame(u"RTS", rec.nModule), NoEcho::Passes, [&](const QString& v) {
        rec.nValue = IsWord(v, u"Celsius") ? 1 : IsWord(v, u"Fahrenheit") ? 2 : 0;
    });
}

// The thermostat answers with the name of the scale it now uses; an unknown
// code sends no letter and expects no word, which no reply matches.
int WTS(CommandLine& line, SPovYilInt& rec)
{
    // Only nValue 1 or 2 gives a letter; any other value sends the frame with nothing after D.
    const char16_t* letter = rec.nValue == 1 ? u"C" : rec.nValue == 2 ? u"F" : u"";
    const char16_t* word = rec.nValue == 1 ? u"CELSIUS" : rec.nValue == 2 ? u"FAHRENHEIT" : u"";
    int nResult = Send(line, Frame(u"WTS%dD%s", rec.nModule, letter));
    if (nResult != 1)
        return nResult;
    return *word && IsWord(line.Reply(), word) ? 1 : 0;
}

int ReadNumberValue(CommandLine& line, const char16_t* mnemonic, Number kind, SPovYilInt& rec)
{
    // A reply the number reader rejects for this kind gives 0, and nValue is then left to
    // ReadNumber.
    return ReadValue(line, ReadFrame(mnemonic, rec.nModule), NoEcho::Passes,
                     [&](const QString& v) { return ReadNumber(v, kind, rec.nValue) ? 1 : 0; });
}

int RRT(CommandLine& line, SPovYilInt& rec)
{
    return ReadNumberValue(line, u"RRT", Number::MinutesPerHour, rec);
}

int WRT(CommandLine& line, SPovYilInt& rec)
{
    // Only the exchange's result counts. Any reply without an error word gives 1, since the reply
    // text is not checked.
    return Send(line, Frame(u"WRT%dD%u", rec.nModule, unsigned(rec.nValue)));
}

int ROP(CommandLine& line, SPovYilInt& rec)
{
    return ReadNumberValue(line, u"ROP", Number::DayMinutes, rec);
}

int WOP(CommandLine& line, SPovYilInt& rec)
{
    return Send(line, Frame(u"WOP%dD%u", rec.nModule, unsigned(rec.nValue)));
}

int ROU(CommandLine& line, SPovYilFlag& rec)
{
    // The flag is true only for the reply word ON; any other echoed word clears it.
    return ReadValue(line, ReadFrame(u"ROU", rec.nModule), NoEcho::Passes,
                     [&](const QString& v) { rec.bFlag = IsWord(v, u"ON"); });
}

int WOU(CommandLine& line, SPovYilFlag& rec)
{
    // As with WRT, the reply text is not checked.
    return Send(line, WriteFrame(u"WOU", rec.nModule, OnOff(rec.bFlag)));
}

// A line per number; one that fails keeps its number as it was.
int ReadEachNumber(CommandLine& line, int nModule, const char16_t* mnemonic, int32_t& nValue)
{
    QString strValue;
    // Unlike ReadValue with NoEcho::Passes, a missing echo gives 0 here, so ReadEveryLine marks
    // the line unread.
    const int nResult = ReadEchoed(line, ReadFrame(mnemonic, nModule), strValue);
    if (nResult != 1)
        return nResult;
    return ReadNumber(strValue, Number::Degrees, nValue) ? 1 : 0;
}

int WriteEachNumber(CommandLine& line, int nModule, std::initializer_list<std::pair<const char16_t*, int32_t>> lines)
{
    // Every pair is sent even after a failure; the result is the first failing line's.
    return WriteEveryLine(int(lines.size()), [&](int n) {
        const auto& [mnemonic, nValue] = lines.begin()[n];
        return Send(line, Frame(u"%s%dD%d", mnemonic, nModule, nValue));
    });
}

int RCL(CommandLine& line, SPovYilSetpointRanges& rec)
{
    // The two arrays are parallel: line n reads mnemonics[n] into limits[n].
    // SPovYilSetpointRanges::LINES sets how many run, so it must not exceed four.
    const char16_t* mnemonics[] = {u"RCL", u"RCH", u"RHL", u"RHH"};
    int32_t* limits[] = {&rec.nCoolLow, &rec.nCoolHigh, &rec.nHeatLow, &rec.nHeatHigh};
    return ReadEveryLine(rec, [&](int n) { return ReadEachNumber(line, rec.nModule, mnemonics[n], *limits[n]); });
}

int WCL(CommandLine& line, SPovYilSetpointRanges& rec)
{
    // Four separate writes, one per limit, each checked only by its exchange result.
    return WriteEachNumber(line, rec.nModule,
                           {{u"WCL", rec.nCoolLow}, {u"WCH", rec.nCoolHigh}, {u"WHL", rec.nHeatLow},
                            {u"WHH", rec.nHeatHigh}});
}

int RBL(CommandLine& line, SPovYilBalancePoints& rec)
{
    return ReadEveryLine(rec, [&](int n) {
        switch (n) {
        case 0: return ReadEachNumber(line, rec.nModule, u"RBL", rec.nLowBalance);
        case 1: return ReadEachNumber(line, rec.nModule, u"RBH", rec.nHighBalance);
        // Every line after the second reads the RBS value as raw text, without parsing a number.
        default: return ReadEchoed(line, ReadFrame(u"RBS", rec.nModule), rec.strThirdBalance);
        }
    });
}

int WBL(CommandLine& line, SPovYilBalancePoints& rec)
{
    // Only the two numeric balance points are written; strThirdBalance goes out on no line.
    return WriteEachNumber(line, rec.nModule, {{u"WBL", rec.nLowBalance}, {u"WBH", rec.nHighBalance}});
}

int RDC(CommandLine& line, SPovYilDipSwitches& rec)
{
    // Exactly eight fields, since nMin and nMax are both 8.
    return ReadFields(line, ReadFrame(u"RDC", rec.nModule), NoEcho::Passes, 8, [&](const QStringList& f) {
        NumberReader number;
        int nSwitches[8] = {};
        for (int i = 0; i < 8; ++i)
            nSwitches[i] = number(f[i], Number::Plain);
        // The reader records any field that failed, so one bad field stores none of the eight
        // switches.
        if (!number.Ok())
            return 0;
        for (int i = 0; i < 8; ++i)
            rec.bSwitches[i] = nSwitches[i] != 0;
        return 1;
    });
}

int RMTST(CommandLine& line, SPovYilSiteInfo& rec)
{
    // Exactly seven fields, copied in the order of the texts array below.
    return ReadFields(line, ReadFrame(u"RMTST", rec.nModule), NoEcho::Passes, 7, [&](const QStringList& f) {
        QString* texts[] = {&rec.strSiteName, &rec.strAddress, &rec.strCity,   &rec.strState,
                            &rec.strZip,      &rec.strCountry, &rec.strContact};
        for (int i = 0; i < 7; ++i)
            *texts[i] = f[i];
    });
}

// The texts are cleaned in the record itself, so the page shows what was sent.
int WMTST(CommandLine& line, SPovYilSiteInfo& rec)
{
    QString* texts[] = {&rec.strSiteName, &rec.strAddress, &rec.strCity,   &rec.strState,
                        &rec.strZip,      &rec.strCountry, &rec.strContact};
    // Cleaning happens before the frame is built, so the frame and the record hold the same text.
    for (QString* text : texts)
        *text = CleanText(*text);
    // CheckOk requires the whole reply to be OK. The seven texts are joined with commas inside the
    // D data.
    return CheckOk(line, WriteFrame(u"WMTST", rec.nModule,
                                    Frame(u"%s,%s,%s,%s,%s,%s,%s", rec.strSiteName, rec.strAddress,
                                                 rec.strCity, rec.strState, rec.strZip, rec.strCountry,
                                                 rec.strContact)));
}

// DAX_COMMAND_ENTRY fails to compile if a function's record type differs from the catalogue's.
const CommandEntry g_entries[] = {
    DAX_COMMAND_ENTRY(RTS), DAX_COMMAND_ENTRY(WTS), DAX_COMMAND_ENTRY(RRT),   DAX_COMMAND_ENTRY(WRT),
    DAX_COMMAND_ENTRY(ROP), DAX_COMMAND_ENTRY(WOP), DAX_COMMAND_ENTRY(ROU),   DAX_COMMAND_ENTRY(WOU),
    DAX_COMMAND_ENTRY(RCL), DAX_COMMAND_ENTRY(WCL), DAX_COMMAND_ENTRY(RBL),   DAX_COMMAND_ENTRY(WBL),
    DAX_COMMAND_ENTRY(RDC), DAX_COMMAND_ENTRY(RMTST), DAX_COMMAND_ENTRY(WMTST),
};

} // namespace
} // namespace dax

// The count comes from sizeof, so a row added above is picked up without other changes.
DAX_COMMAND_TABLE(ConfigCommandTable, g_entries)
