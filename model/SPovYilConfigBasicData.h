/*
 * Page record holding one IP thermostat's basic configuration. Each setting lives in its own
 * uniquely owned value record, kept in a slot. Copy and assignment are deleted because those slots
 * cannot be shared.
 */
#pragma once
// Basic configuration page of an IP thermostat.
#include <cstdint>
#include <memory>

#include "model/PovYilThermostatValues.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilConfigBasicData : SDataHeader
{
    explicit SPovYilConfigBasicData(uint32_t id = 0);
    SPovYilConfigBasicData(const SPovYilConfigBasicData&) = delete;
    SPovYilConfigBasicData& operator=(const SPovYilConfigBasicData&) = delete;
    ~SPovYilConfigBasicData() override;

    uint32_t GetType() const override;

    uint32_t dwParentID = 0;
    int32_t nScale = 0;                                      // 0 unknown, 1 Celsius, 2 Fahrenheit
    // Every slot starts null and must be checked before use. The line-based records placed here
    // may hold only some of their lines; see IsPartial.
    std::unique_ptr<SPovYilLedNames> pLedNames;              // 40053/40054
    std::unique_ptr<SPovYilInt> pRecircFanTimer;             // 40056/40057
    std::unique_ptr<SPovYilInt> pOverrideTimer;              // 40058/40059
    std::unique_ptr<SPovYilFlag> pHoldOverride;              // 40060/40061
    std::unique_ptr<SPovYilSetpointRanges> pSetpointRanges;  // 40062/40063
    std::unique_ptr<SPovYilBalancePoints> pBalancePoints;    // 40064/40065
    std::unique_ptr<SPovYilSiteInfo> pSiteInfo;              // 40066/40067
    std::unique_ptr<SPovYilCloudLogin> pCloudLogin;          // 40070/40071
};

} // namespace Elements
