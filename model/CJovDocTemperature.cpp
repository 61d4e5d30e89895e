// The document's temperature scale: conversions between Kelvin records and the
// whole numbers the user interface shows, setpoint limits, the IP
// thermostats' common scale and their help pages.
#include "model/CJovDoc.h"

#include "model/Elements.h"
#include "platform/CJovSettings.h"
#include "res/StringIds.h"
#include "platform/TraceLog.h"

namespace {

// Whole degrees by scale: Celsius, Fahrenheit; 0 for any other scale.
int ByScale(int nScale, int nCelsius, int nFahrenheit)
{
    switch (nScale) {
    case IDS_SCALE_CELSIUS: return nCelsius;
    case IDS_SCALE_FAHRENHEIT: return nFahrenheit;
    default: return 0;
    }
}

} // namespace

// Records store Kelvin, with Celsius offset by 273 rather than 273.15. Example under Fahrenheit:
// 295.4 K gives 22.4 × 1.8 + 32 = 72.32, which rounds to 72. An unknown scale is logged and gives
// 0.
int CJovDoc::GetScaledTemperature(float fKelvin) const
{
    float t;
    switch (m_nTemperatureScale) {
    case IDS_SCALE_KELVIN: t = fKelvin; break;
    case IDS_SCALE_CELSIUS: t = fKelvin - 273.0f; break;
    case IDS_SCALE_FAHRENHEIT: t = (fKelvin - 273.0f) * 1.8f + 32.0f; break;
    default:
        TraceLog(4, u"%S()  unknown temperature type %d", "CJovDoc::GetScaledTemperature", m_nTemperatureScale);
        return 0;
    }
    // Half away from zero.
    const double d = t;
    // The value is widened to double before the half is added or taken away. For example, 3.5
    // gives 4 and −3.5 gives −4.
    return static_cast<int>(d >= 0.0 ? d + 0.5 : d - 0.5);
}

float CJovDoc::GetInternalTemperature(int nValue) const
{
    return GetInternalTemperature(nValue, m_nTemperatureScale);
}

// Reverses GetScaledTemperature for an explicit scale, with 0.5555556 as 5/9. Example: 72 under
// Fahrenheit gives 40 × 0.5555556 + 273 ≈ 295.22 K, which scales back to 72.
float CJovDoc::GetInternalTemperature(int nValue, int nScale)
{
    switch (nScale) {
    case IDS_SCALE_KELVIN: return static_cast<float>(nValue);
    case IDS_SCALE_CELSIUS: return static_cast<float>(nValue) + 273.0f;
    case IDS_SCALE_FAHRENHEIT: return (static_cast<float>(nValue) - 32.0f) * 0.5555556f + 273.0f;
    default:
        TraceLog(4, u"%S()  unknown temperature type %d", "CJovDoc::GetInternalTemperature", nScale);
        return 0.0f;
    }
}

// These limits and the defaults below are whole degrees in the current scale; under Kelvin or an
// unknown scale every one of them is 0.
int CJovDoc::GetCoolSetpointMin() const
{
    return ByScale(m_nTemperatureScale, 16, 60);
}

int CJovDoc::GetCoolSetpointMax() const
{
    return ByScale(m_nTemperatureScale, 40, 108);
}

int CJovDoc::GetHeatSetpointMin() const
{
    return ByScale(m_nTemperatureScale, 6, 38);
}

int CJovDoc::GetHeatSetpointMax() const
{
    return ByScale(m_nTemperatureScale, 30, 88);
}

int CJovDoc::GetDefaultCoolSetpoint() const
{
    return ByScale(m_nTemperatureScale, 22, 72);
}

int CJovDoc::GetDefaultHeatSetpoint() const
{
    return ByScale(m_nTemperatureScale, 20, 68);
}

// Both ends of each range must lie within that setpoint's limits, with the low end strictly below
// the high end. Under Kelvin all limits are 0, so no range passes.
bool CJovDoc::IsSetpointRangeValid(int nCoolLow, int nCoolHigh, int nHeatLow, int nHeatHigh) const
{
    const int nCoolMin = GetCoolSetpointMin();
    const int nCoolMax = GetCoolSetpointMax();
    const int nHeatMin = GetHeatSetpointMin();
    const int nHeatMax = GetHeatSetpointMax();
    auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    return within(nCoolLow, nCoolMin, nCoolMax) && within(nCoolHigh, nCoolMin, nCoolMax)
        && within(nHeatLow, nHeatMin, nHeatMax) && within(nHeatHigh, nHeatMin, nHeatMax)
        && nCoolLow < nCoolHigh && nHeatLow < nHeatHigh;
}

// Thermostats with no basic config page, or with scale 0 on it, are ignored. The result is 0 when
// none has a scale or as soon as two disagree.
int CJovDoc::GetCommonPovYilScale() const
{
    std::vector<uint32_t> povyils;
    GetElementsByType(ET_POVYIL, povyils);
    int nCommon = 0;
    for (uint32_t dwID : povyils) {
        const Elements::SPovYilConfigBasicData* pConfig = GetPovYilConfigBasicData(GetChild(dwID, ET_POVYIL_CONFIG_BASIC));
        if (!pConfig || pConfig->nScale == 0)
            continue;
        if (nCommon == 0)
            nCommon = pConfig->nScale;
        else if (pConfig->nScale != nCommon)
            return 0;
    }
    return nCommon;
}

// Builds the help site root plus a model folder: model code 2 with humidity and Wi-Fi gives root +
// "POV32H-WIFI/". With no thermostat or model code 0 the root alone is returned; other codes get
// only the suffixes.
QString CJovDoc::GetHelpUrl(uint32_t dwID) const
{
    // The maker's help site is a setting; without it there is no address.
    QString strUrl = settings::HelpSiteUrl.Read();
    if (strUrl.isEmpty())
        return strUrl;
    if (!strUrl.endsWith(QLatin1Char('/')))
        strUrl += QLatin1Char('/');
    const Elements::SPovYilData* pPovYil = GetPovYilData(dwID);
    if (!pPovYil || pPovYil->nModelCode == 0)
        return strUrl;
    if (pPovYil->nModelCode == 3)
        strUrl += QStringLiteral("YIL32");
    else if (pPovYil->nModelCode == 2)
        strUrl += QStringLiteral("POV32");
    if (pPovYil->bHumidity)
        strUrl += QLatin1Char('H');
    if (pPovYil->bEFlag)
        strUrl += QLatin1Char('E');
    strUrl += pPovYil->bWifi ? QStringLiteral("-WIFI/") : QStringLiteral("-IP/");
    return strUrl;
}
