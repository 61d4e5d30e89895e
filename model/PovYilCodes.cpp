/*
 * Maps thermostat words to numeric codes and back. The TextTo functions match case-insensitively
 * against a word list and fall back to a default; the ToText functions index a name list by code,
 * with a default outside its range. Several words can share a code while each code has one name,
 * so text taken in and written out comes back in its canonical form. The two Convert functions OR
 * bit values into a status byte and log unknown words; the CJovDoc members forward to them.
 */
#include "model/PovYilCodes.h"

#include "model/CJovDoc.h"
#include "platform/TraceLog.h"

#include <algorithm>
#include <initializer_list>

namespace {

struct Word
{
    const char16_t* pszWord;
    int nCode;
};

// The first matching word wins, so list order decides when words overlap.
int Lookup(const QString& strText, std::initializer_list<Word> words, int nDefault)
{
    for (const Word& w : words)
        if (strText.compare(QStringView(w.pszWord), Qt::CaseInsensitive) == 0)
            return w.nCode;
    return nDefault;
}

QString Name(int nCode, std::initializer_list<const char16_t*> names, const char16_t* pszDefault)
{
    // names[i] is the text of code i + 1.
    if (nCode >= 1 && nCode <= static_cast<int>(names.size()))
        return QString::fromUtf16(names.begin()[nCode - 1]);
    return QString::fromUtf16(pszDefault);
}

} // namespace

int TextToMode(const QString& strText)
{
    // Example: "cool" gives 2 and ModeToText(2) gives "Cool"; any other word, the empty text
    // included, gives 0, which ModeToText shows as "Unknown".
    return Lookup(strText, {{u"AUTO", 1}, {u"COOL", 2}, {u"HEAT", 3}, {u"EHEAT", 4}, {u"OFF", 5}}, 0);
}

QString ModeToText(int nMode)
{
    return Name(nMode, {u"Auto", u"Cool", u"Heat", u"EHeat", u"Off"}, u"Unknown");
}

int TextToFanMode(const QString& strText)
{
    // "FAN ON" and "ON" both give 2, so a bare word from the mode list is accepted for the fan
    // too.
    return Lookup(strText,
                  {{u"FAN AUTO", 1}, {u"AUTO", 1}, {u"FAN ON", 2}, {u"ON", 2},
                   {u"FAN RECIRC", 3}, {u"RECIRC", 3}},
                  0);
}

QString FanModeToText(int nFan)
{
    return Name(nFan, {u"Auto", u"On", u"Recirc"}, u"Unknown");
}

int TextToChangeover(const QString& strText)
{
    return Lookup(strText, {{u"HEAT", 1}, {u"COOL", 2}}, 0);
}

QString ChangeoverToText(int nChangeover)
{
    return Name(nChangeover, {u"Heat", u"Cool"}, u"Unknown");
}

int TextToAccessLevel(const QString& strText)
{
    return Lookup(strText, {{u"USER", 1}, {u"CONTRACTOR", 2}, {u"BOTH", 3}}, 0);
}

QString AccessLevelToText(int nLevel)
{
    // Code 0 has no entry, so "Disabled" stands for 0 as well as for codes past 3.
    return Name(nLevel, {u"User", u"Contractor", u"Both"}, u"Disabled");
}

int TextToWifiSecurity(const QString& strText)
{
    // Both a short form and a long form map to each code: "wpa-psk" gives 5, which
    // WifiSecurityToText writes back as "WPA".
    return Lookup(strText,
                  {{u"None", 0},
                   {u"WEP40-ASCII", 1}, {u"WEP 40/64-bit ASCII", 1},
                   {u"WEP40-HEX", 2}, {u"WEP 40/64-bit Hex", 2},
                   {u"WEP104-ASCII", 3}, {u"WEP 104/128-bit ASCII", 3},
                   {u"WEP104-HEX", 4}, {u"WEP 104/128-bit Hex", 4},
                   {u"WPA", 5}, {u"WPA-PSK", 5},
                   {u"WPA2", 6}, {u"WPA2-PSK2", 6}},
                  0);
}

QString WifiSecurityToText(int nSecurity)
{
    // The names start at code 1, so 0 and unknown codes both read "None".
    return Name(nSecurity, {u"WEP40-ASCII", u"WEP40-HEX", u"WEP104-ASCII", u"WEP104-HEX", u"WPA", u"WPA2"},
                u"None");
}

unsigned char ConvertDeviceModeStrToChar(const QString& strMode, const QString& strFan, const QString& strDayNight)
{
    // The trace messages name the CJovDoc member that forwards here.
    static constexpr char kFunction[] = "CJovDoc::ConvertDeviceModeStrToChar";
    // Unknown words give -1, which is logged and then counted as 0, so an unknown mode sets the
    // same bits as "OFF".
    const int nMode = Lookup(strMode, {{u"AUTO", 0x40}, {u"OFF", 0x00}, {u"COOL", 0x10}, {u"HEAT", 0x20}}, -1);
    if (nMode < 0)
        TraceLog(3, u"%S()  unrecognized mode select \"%s\" ", kFunction, strMode);
    const int nFan = Lookup(strFan, {{u"FAN AUTO", 0x00}, {u"FAN ON", 0x01}}, -1);
    if (nFan < 0)
        TraceLog(3, u"%S()  unrecognized mode fan \"%s\" ", kFunction, strFan);
    const int nDayNight = Lookup(strDayNight, {{u"DAY", 0x00}, {u"NIGHT", 0x04}}, -1);
    if (nDayNight < 0)
        TraceLog(3, u"%S()  unrecognized mode daynight \"%s\" ", kFunction, strDayNight);
    // Example: "HEAT", "FAN ON" and "NIGHT" give 0x20 | 0x01 | 0x04 = 0x25.
    return static_cast<unsigned char>(std::max(nMode, 0) | std::max(nFan, 0) | std::max(nDayNight, 0));
}

unsigned char ConvertStageStatusToChar(const QString& strStage, unsigned char byte)
{
    const int nBit = Lookup(strStage, {{u"HEAT", 0x10}, {u"COOL", 0x20}}, 0);
    if (nBit == 0)
        TraceLog(3, u"%S()  unrecognized stage \"%s\" ", "CJovDoc::ConvertStageStatusToChar", strStage);
    // The bit is OR-ed into the given byte; an unknown stage is logged and leaves the byte
    // unchanged.
    return static_cast<unsigned char>(byte | nBit);
}

// Forwards to the free function of the same name; the global scope qualifier keeps the call from
// resolving to this member.
unsigned char CJovDoc::ConvertDeviceModeStrToChar(const QString& strMode, const QString& strFan,
                                                  const QString& strDayNight)
{
    return ::ConvertDeviceModeStrToChar(strMode, strFan, strDayNight);
}

unsigned char CJovDoc::ConvertStageStatusToChar(const QString& strStage, unsigned char byte)
{
    return ::ConvertStageStatusToChar(strStage, byte);
}
