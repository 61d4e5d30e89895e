#pragma once
// Which right-hand view shows an IP-thermostat element: the tree chooses
// with it, and the pages rely on it (a page only ever shows an element of its
// own type, and the variants only after the model and DIP switches are read).
#include <cstdint>

namespace Elements {
struct SPovYilData;
struct SPovYilDipSwitchesData;
} // namespace Elements

// View indexes of the IP-thermostat pages.
namespace PovYilView {
enum : int {
    Status = 8,
    Schedule = 9,
    Vacation = 10,
    Events = 11,
    Weather = 12,
    ConfigBasic = 13,
    ConfigBasicLocked = 14,
    ConfigBasicHeatpump = 15,
    ConfigBasicHeatpumpLocked = 16,
    DipSwitches = 17,
    Alerts = 18,
    AlertsYilH = 19,
    AlertsPov = 20,
    AlertDelays = 21,
    AlertDelaysYilH = 22,
    AlertDelaysPov = 23,
    Email = 24,
    Network = 25,
    NetworkWifi = 26,
    DateTime = 27,
    Graph = 28,
    Remote = 29,
    Relay = 30,
};
}

// The view index for an element of an IP-thermostat type (ET_POVYIL or one of
// its pages), given its thermostat's record and DIP switch page (either may
// be null); -1 for any other type.
int GetPovYilViewIndex(uint32_t dwType, const Elements::SPovYilData* pStat,
                       const Elements::SPovYilDipSwitchesData* pDip);
