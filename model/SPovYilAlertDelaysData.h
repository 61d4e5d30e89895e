#pragma once
// Alert delays page of an IP thermostat.
#include <cstdint>
#include <memory>

#include "model/PovYilValue.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilAlertDelaysData : SDataHeader
{
    explicit SPovYilAlertDelaysData(uint32_t id = 0);
    SPovYilAlertDelaysData(const SPovYilAlertDelaysData&) = delete;
    SPovYilAlertDelaysData& operator=(const SPovYilAlertDelaysData&) = delete;
    ~SPovYilAlertDelaysData() override;

    uint32_t GetType() const override;

    uint32_t dwParentID = 0;
    // Minutes, by read command 40260 to 40273 in order: high and low indoor
    // temperature, high and low outdoor temperature, high and low humidity,
    // high and low aux 1, aux 2, aux 3, LED input 1, LED input 2.
    std::unique_ptr<SPovYilInt> pDelays[14];
};

} // namespace Elements
