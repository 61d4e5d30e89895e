// Watching and steering a running thermostat: control writes, override timer,
// schedule position, humidity, name, LEDs and the plain on/off pair. The
// status and version reads are the controller's own.
#include <initializer_list>

#include "comm/PovYilCommandSteps.h"
#include "model/PovYilCodes.h"

namespace dax {
namespace {

// A composite write: each line only after the one before gave 1; the replies'
// texts do not matter.
int SendEach(CommandLine& line, std::initializer_list<QString> lines)
{
    for (const QString& strLine : lines) {
        int nResult = Send(line, strLine);
        if (nResult != 1)
            return nResult;
    }
    return 1;
}

int WAS(CommandLine& line, SPovYilThermostatControl& rec)
{
    const int m = rec.nModule;
    return SendEach(line, {Frame(u"WMS%dD%s", m, ModeLetter(rec.nMode)),
                           Frame(u"WFM%dD%s", m, FanLetter(rec.nFan)),
                           Frame(u"WOC%dD%d", m, rec.nCoolSetpoint),
                           Frame(u"WOH%dD%d", m, rec.nHeatSetpoint)});
}

int WNMS(CommandLine& line, SPovYilThermostatControl& rec)
{
    const int m = rec.nModule;
    return SendEach(line, {Frame(u"WNMS%dD%s", m, ModeLetter(rec.nMode)),
                           Frame(u"WNFM%dD%s", m, FanLetter(rec.nFan)),
                           Frame(u"WNCD%dD%d", m, rec.nCoolSetpoint),
                           Frame(u"WNHD%dD%d", m, rec.nHeatSetpoint)});
}

int WOS(CommandLine& line, SPovYilThermostatControl& rec)
{
    return CheckOk(line, Frame(u"WOS%dD%s,%s,%d,%d", rec.nModule, ModeLetter(rec.nMode), FanLetter(rec.nFan),
                                      rec.nCoolSetpoint, rec.nHeatSetpoint));
}

// The day code (or "MAN") and, in its last character, the running period.
int RCS(CommandLine& line, SPovYilTextDigit& rec)
{
    return ReadValue(line, ReadFrame(u"RCS", rec.nModule), NoEcho::Fails, [&](const QString& v) {
        rec.strText = v.left(v.isEmpty() ? 0 : v.size() - 1);
        // One character: always a number of one digit or none.
        int nDigit = 0;
        ReadNumber(QStringView(v).right(v.isEmpty() ? 0 : 1), Number::Plain, nDigit);
        rec.nDigit = nDigit;
    });
}

int RMOH(CommandLine& line, SPovYilInt& rec)
{
    return ReadValue(line, ReadFrame(u"RMOH", rec.nModule), NoEcho::Passes,
                     [&](const QString& v) { return ReadNumber(v, Number::Percent, rec.nValue) ? 1 : 0; });
}

int RNS(CommandLine& line, SPovYilFlag& rec)
{
    return ReadValue(line, ReadFrame(u"RNS", rec.nModule), NoEcho::Fails,
                     [&](const QString& v) { rec.bFlag = IsWord(v, u"ON"); });
}

int WNS(CommandLine& line, SPovYilFlag& rec)
{
    return Send(line, Frame(u"WNS%dD%d", rec.nModule, rec.bFlag ? 1 : 0));
}

// Override time left; anything but "h:m" is no time left, a time no
// override can have fails the read.
int ROR(CommandLine& line, SPovYilInt& rec)
{
    rec.nValue = 0;
    return ReadValue(line, ReadFrame(u"ROR", rec.nModule), NoEcho::Fails, [&](const QString& v) {
        return ReadDuration(v, Number::DayMinutes, rec.nValue) == Colons::Refused ? 0 : 1;
    });
}

int WOR(CommandLine& line, SPovYilInt& rec)
{
    return Send(line, Frame(u"WOR%dD%02u:%02u", rec.nModule, unsigned(rec.nValue / 60),
                                   unsigned(rec.nValue % 60)));
}

// Every LED is asked; one whose line fails keeps the state it had. The
// result is the green line's, whatever the first two gave; the record names
// the lines that failed, so a page does not take the read for a whole one.
int RLR(CommandLine& line, SPovYilLedStates& rec)
{
    const char16_t* mnemonics[] = {u"RLR", u"RLY", u"RLG"};
    uint8_t* leds[] = {&rec.bRed, &rec.bYellow, &rec.bGreen};
    int nLast = 0;
    ReadEveryLine(rec, [&](int n) {
        QString strValue;
        const int nResult = ReadEchoed(line, ReadFrame(mnemonics[n], rec.nModule), strValue);
        if (nResult == 1)
            *leds[n] = IsWord(strValue, u"ON") ? 1 : 0;
        nLast = nResult;
        return nResult;
    });
    return nLast;
}

// The green pair, then the yellow one; a pair that fails or does not have
// two fields keeps its names.
int RMTG(CommandLine& line, SPovYilLedNames& rec)
{
    const char16_t* mnemonics[] = {u"RMTG", u"RMTY"};
    QString* names[][2] = {{&rec.strGreen1, &rec.strGreen2}, {&rec.strYellow1, &rec.strYellow2}};
    return ReadEveryLine(rec, [&](int n) {
        QStringList f;
        const int nResult = ReadEchoedFields(line, ReadFrame(mnemonics[n], rec.nModule), 2, 2, f);
        if (nResult == 1) {
            *names[n][0] = f[0];
            *names[n][1] = f[1];
        }
        return nResult;
    });
}

int WMTG(CommandLine& line, SPovYilLedNames& rec)
{
    int nResult = CheckOk(line, Frame(u"WMTY%dD%s,%s", rec.nModule, rec.strYellow1, rec.strYellow2));
    if (nResult != 1)
        return nResult;
    return CheckOk(line, Frame(u"WMTG%dD%s,%s", rec.nModule, rec.strGreen1, rec.strGreen2));
}

int RMTN(CommandLine& line, SPovYilText& rec)
{
    return ReadValue(line, ReadFrame(u"RMTN", rec.nModule), NoEcho::Fails,
                     [&](const QString& v) { rec.strText = v; });
}

int WMTN(CommandLine& line, SPovYilText& rec)
{
    return CheckOk(line, WriteFrame(u"WMTN", rec.nModule, rec.strText));
}

const CommandEntry g_entries[] = {
    DAX_COMMAND_ENTRY(WAS),  DAX_COMMAND_ENTRY(WNMS), DAX_COMMAND_ENTRY(WOS),  DAX_COMMAND_ENTRY(RCS),
    DAX_COMMAND_ENTRY(RMOH), DAX_COMMAND_ENTRY(RNS),  DAX_COMMAND_ENTRY(WNS),  DAX_COMMAND_ENTRY(ROR),
    DAX_COMMAND_ENTRY(WOR),  DAX_COMMAND_ENTRY(RLR),  DAX_COMMAND_ENTRY(RMTG), DAX_COMMAND_ENTRY(WMTG),
    DAX_COMMAND_ENTRY(RMTN), DAX_COMMAND_ENTRY(WMTN),
};

} // namespace
} // namespace dax

DAX_COMMAND_TABLE(StatusCommandTable, g_entries)
