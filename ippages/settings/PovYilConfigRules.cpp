/*
 * Helpers that convert and look up values for a thermostat configuration page: name cleanup, LED
 * function choices by model code, country and state lists, factory ranges per temperature scale,
 * override time text and firmware gates. Any per-scale function returns a value only for scale 1
 * or 2 and an empty optional otherwise, so callers must handle an unknown scale.
 */
#include "ippages/settings/PovYilConfigRules.h"

#include <iterator>

#include "ippages/settings/PovYilTimeField.h"
#include "platform/Format.h"

namespace povyilconfig {

// Removes every comma and space, so "Living Room, 2" becomes "LivingRoom2".
QString CleanName(const QString& strName)
{
    QString strClean = strName;
    strClean.remove(u',');
    strClean.remove(u' ');
    return strClean;
}

// Only model codes 3 and 2 have choices; any other code gets an empty list.
QStringList LedFunctions(int nModelCode, bool bYellow)
{
    switch (nModelCode) {
    case 3: return {QStringLiteral("NONE"), bYellow ? QStringLiteral("Ineff") : QStringLiteral("Filter")};
    case 2: return {bYellow ? QStringLiteral("LED2") : QStringLiteral("LED1"),
                    bYellow ? QStringLiteral("Ineff") : QStringLiteral("Filter")};
    default: return {};
    }
}

QString ShownLedFunction(const QString& strDevice, int nModelCode, bool bYellow)
{
    // Only "OFF", in any letter case, is replaced; for example model 2 with bYellow shows "LED2".
    if (strDevice.compare(u"OFF", Qt::CaseInsensitive) != 0)
        return strDevice;
    const QStringList functions = LedFunctions(nModelCode, bYellow);
    // An empty list leaves the device text unchanged.
    return functions.isEmpty() ? strDevice : functions.first();
}

QString SentLedFunction(const QString& strShown)
{
    // The LED1 and LED2 placeholders go to the thermostat as "NONE"; other names pass through
    // unchanged.
    if (strShown == u"LED1" || strShown == u"LED2")
        return QStringLiteral("NONE");
    return strShown;
}

int FindCountry(const QString& strCode)
{
    // Linear case-insensitive scan, so the first matching entry wins; -1 when none matches.
    for (int i = 0; i < int(std::size(kCountries)); ++i)
        if (strCode.compare(QString::fromUtf16(kCountries[i].pszCode), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString CountryCode(int nIndex)
{
    if (nIndex < 0 || nIndex >= int(std::size(kCountries)))
        return QString();
    return QString::fromUtf16(kCountries[nIndex].pszCode);
}

QStringList States()
{
    static const char16_t* const kStates[] = {
        u"AL", u"AK", u"AZ", u"AR", u"CA", u"CO", u"CT", u"DE", u"FL", u"GA", u"HI", u"ID", u"IL",
        u"IN", u"IA", u"KS", u"KY", u"LA", u"ME", u"MD", u"MA", u"MI", u"MN", u"MS", u"MO", u"MT",
        u"NE", u"NV", u"NH", u"NJ", u"NM", u"NY", u"NC", u"ND", u"OH", u"OK", u"OR", u"PA", u"RI",
        u"SC", u"SD", u"TN", u"TX", u"UT", u"VT", u"VA", u"WA", u"WV", u"WI", u"WY",
    };
    QStringList states;
    for (const char16_t* psz : kStates)
        states << QString::fromUtf16(psz);
    // The list is a sorted one.
    states.sort();
    return states;
}

std::optional<SPovYilSetpointRanges> FactorySetpointRanges(int nScale)
{
    SPovYilSetpointRanges ranges;
    if (nScale == 1) {
        ranges.nCoolLow = 16;
        ranges.nCoolHigh = 40;
        ranges.nHeatLow = 6;
        ranges.nHeatHigh = 30;
    } else if (nScale == 2) {
        ranges.nCoolLow = 60;
        ranges.nCoolHigh = 108;
        ranges.nHeatLow = 38;
        ranges.nHeatHigh = 88;
    } else {
        return std::nullopt;
    }
    return ranges;
}

std::optional<SBalance> FactoryBalancePoints(int nScale)
{
    if (nScale == 1)
        return SBalance{-48, 48};
    if (nScale == 2)
        return SBalance{-55, 118};
    return std::nullopt;
}

std::optional<SScaleRanges> RangesForScale(int nScale)
{
    if (nScale == 1)
        return SScaleRanges{{16, 40}, {6, 30}, {-48, 46}, {-43, 48}};
    if (nScale == 2)
        return SScaleRanges{{60, 108}, {38, 88}, {-55, 118}, {-50, 118}};
    return std::nullopt;
}

QString OverrideText(int nMinutes)
{
    // For example, 95 minutes gives "01:35".
    return plat::Format(u"%02d:%02d", nMinutes / 60, nMinutes % 60);
}

int OverrideMinutes(const QString& strDigits)
{
    int values[2] = {};
    // Hours then minutes, so fields 01 and 30 give 90; if fewer than two fields are scanned, the
    // result is 0.
    return povyiltime::ScanDigitFields(strDigits, {2, 2}, values) == 2 ? values[0] * 60 + values[1] : 0;
}

int OverrideRangeMax(bool bWifi, const SFirmwareVersion& version)
{
    // With bWifi a major below 6 counts as short, otherwise a major below 2; a short range caps at
    // 480 minutes, a long one at 1440.
    const bool bShort = bWifi ? version.nMajor < 6 : version.nMajor < 2;
    return bShort ? 480 : 1440;
}

bool SupportsHoldOverride(bool bWifi, bool bEFlag, const SFirmwareVersion& version)
{
    // Each of the four flag combinations has its own minimum version; bWifi with bEFlag needs 8.1.
    if (bWifi)
        return bEFlag ? version.AtLeast(8, 1) : version.AtLeast(7, 3);
    return bEFlag ? version.AtLeast(3, 11) : version.AtLeast(2, 8);
}

} // namespace povyilconfig
