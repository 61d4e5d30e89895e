/*
 * Holds the date-time page of an IP thermostat: the clock offset, the time display format and four
 * owned value records, each empty until set. Copying and assigning are deleted, so the page stays
 * the sole owner of its records.
 */
#pragma once
// Date and time page of an IP thermostat.
#include <cstdint>
#include <memory>

#include "model/PovYilNetworkValues.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilDateTimeData : SDataHeader
{
    // The largest int32 value, the default of nClockOffset until an offset is stored.
    static constexpr int32_t NO_CLOCK_OFFSET = 0x7FFFFFFF;

    explicit SPovYilDateTimeData(uint32_t id = 0);
    SPovYilDateTimeData(const SPovYilDateTimeData&) = delete;
    SPovYilDateTimeData& operator=(const SPovYilDateTimeData&) = delete;
    ~SPovYilDateTimeData() override;

    uint32_t GetType() const override;

    uint32_t dwParentID = 0;
    int32_t nClockOffset = NO_CLOCK_OFFSET;                  // thermostat clock minus PC clock, seconds
    int32_t nTimeDisplay = 0;                                // 0 unknown, 1 AM-PM, 2 24-hour
    std::unique_ptr<SPovYilText> pTimeZone;                  // 40213/40219
    std::unique_ptr<SPovYilFlag> pDaylightSaving;            // 40214/40220
    std::unique_ptr<SPovYilTimeServer> pTimeServer;          // 40215/40221
    std::unique_ptr<SPovYilText> pSyncStatus;                // 40216/40222
};

} // namespace Elements
