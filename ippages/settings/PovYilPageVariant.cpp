/*
 * Maps an IP-thermostat element type to its right-hand view index. Alert and alert delay pages
 * choose their variant by the thermostat's model code and humidity flag. The basic configuration
 * page chooses by DIP switches 0 and 3, and the network page by the Wi-Fi flag. Missing records
 * fall back to the plain variants.
 */
#include "ippages/settings/PovYilPageVariant.h"

#include "model/ElementTypes.h"
#include "model/SPovYilData.h"
#include "model/SPovYilDipSwitchesData.h"

int GetPovYilViewIndex(uint32_t dwType, const Elements::SPovYilData* pStat,
                       const Elements::SPovYilDipSwitchesData* pDip)
{
    // With no thermostat record the model counts as 0, which picks the plain alert and delay
    // views.
    const int nModel = pStat ? pStat->nModelCode : 0;
    // pStat is dereferenced only when the model is 3, and that can only be true when pStat is not
    // null.
    const bool bYilH = nModel == 3 && pStat->bHumidity;
    switch (dwType) {
    case ET_POVYIL: return PovYilView::Status;
    case ET_POVYIL_SCHEDULE: return PovYilView::Schedule;
    case ET_POVYIL_VACATION: return PovYilView::Vacation;
    case ET_POVYIL_EVENT: return PovYilView::Events;
    case ET_POVYIL_WEATHER: return PovYilView::Weather;
    case ET_POVYIL_ALERTS:
        return bYilH ? PovYilView::AlertsYilH : nModel == 2 ? PovYilView::AlertsPov : PovYilView::Alerts;
    case ET_POVYIL_ALERT_DELAYS:
        return bYilH ? PovYilView::AlertDelaysYilH : nModel == 2 ? PovYilView::AlertDelaysPov : PovYilView::AlertDelays;
    case ET_POVYIL_CONFIG_BASIC: {
        // Until both records and the switch block are read, the plain basic page is shown.
        if (!pStat || !pDip || !pDip->pSwitches)
            return PovYilView::ConfigBasic;
        // For example, switch 0 set and switch 3 clear gives ConfigBasicHeatpump.
        const bool bHeatPump = pDip->pSwitches->bSwitches[0] == 1;
        const bool bLocked = pDip->pSwitches->bSwitches[3] == 1;
        if (bHeatPump)
            return bLocked ? PovYilView::ConfigBasicHeatpumpLocked : PovYilView::ConfigBasicHeatpump;
        return bLocked ? PovYilView::ConfigBasicLocked : PovYilView::ConfigBasic;
    }
    case ET_POVYIL_DATE_TIME: return PovYilView::DateTime;
    case ET_POVYIL_EMAIL: return PovYilView::Email;
    case ET_POVYIL_NETWORK: return pStat && pStat->bWifi == 1 ? PovYilView::NetworkWifi : PovYilView::Network;
    case ET_POVYIL_DIP_SWITCHES: return PovYilView::DipSwitches;
    case ET_POVYIL_GRAPH: return PovYilView::Graph;
    case ET_POVYIL_REMOTE: return PovYilView::Remote;
    case ET_POVYIL_RELAY: return PovYilView::Relay;
    // Any type that is not an IP-thermostat type gives -1.
    default: return -1;
    }
}
