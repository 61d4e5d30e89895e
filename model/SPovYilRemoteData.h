/*
 * Holds the remote sensor page of an IP thermostat as owned records of the sensor names, their
 * readings and the humidity source flag, each empty until set. Copying and assigning are deleted,
 * so each record has one owner.
 */
#pragma once
// Remote sensor page of an IP thermostat.
#include <cstdint>
#include <memory>

#include "model/PovYilSensorValues.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilRemoteData : SDataHeader
{
    explicit SPovYilRemoteData(uint32_t id = 0);
    SPovYilRemoteData(const SPovYilRemoteData&) = delete;
    SPovYilRemoteData& operator=(const SPovYilRemoteData&) = delete;
    ~SPovYilRemoteData() override;

    uint32_t GetType() const override;

    uint32_t dwParentID = 0;
    std::unique_ptr<SPovYilRemoteNames> pNames;              // 40227/40228
    std::unique_ptr<SPovYilRemoteReadings> pReadings;        // 40229
    std::unique_ptr<SPovYilFlag> pHumiditySource;            // 40251: set = internal
};

} // namespace Elements
