/*
 * Holds the DIP switch page of an IP thermostat as one owned switch record, empty until set.
 * Copying and assigning are deleted, so the page stays the record's sole owner.
 */
#pragma once
// DIP switch page of an IP thermostat.
#include <cstdint>
#include <memory>

#include "model/PovYilThermostatValues.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilDipSwitchesData : SDataHeader
{
    explicit SPovYilDipSwitchesData(uint32_t id = 0);
    SPovYilDipSwitchesData(const SPovYilDipSwitchesData&) = delete;
    SPovYilDipSwitchesData& operator=(const SPovYilDipSwitchesData&) = delete;
    ~SPovYilDipSwitchesData() override;

    uint32_t GetType() const override;

    uint32_t dwParentID = 0;
    std::unique_ptr<SPovYilDipSwitches> pSwitches;           // 40073
};

} // namespace Elements
