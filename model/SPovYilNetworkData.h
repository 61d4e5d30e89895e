/*
 * Holds the network settings page of an IP thermostat as two owned records, the network settings
 * and the WiFi settings, each empty until set. Copying and assigning are deleted, so the page
 * stays their sole owner.
 */
#pragma once
// Network settings page of an IP thermostat.
#include <cstdint>
#include <memory>

#include "model/PovYilNetworkValues.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilNetworkData : SDataHeader
{
    explicit SPovYilNetworkData(uint32_t id = 0);
    SPovYilNetworkData(const SPovYilNetworkData&) = delete;
    SPovYilNetworkData& operator=(const SPovYilNetworkData&) = delete;
    ~SPovYilNetworkData() override;

    uint32_t GetType() const override;

    uint32_t dwParentID = 0;
    std::unique_ptr<SPovYilNetworkSettings> pNetwork;        // 40200/40201
    std::unique_ptr<SPovYilWifiSettings> pWifi;              // 40202/40203
};

} // namespace Elements
