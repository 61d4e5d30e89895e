#pragma once
// Humidity/relays page of an IP thermostat: relay function and set-ups, and
// the relay schedule with four event slots per day.
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "model/PovYilPlanValues.h"
#include "model/PovYilSensorValues.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilRelayData : SDataHeader
{
    struct Day
    {
        std::array<std::unique_ptr<SPovYilRelayEvent>, 4> pEvents;   // events 1 to 4
    };

    explicit SPovYilRelayData(uint32_t id = 0);
    SPovYilRelayData(const SPovYilRelayData&) = delete;
    SPovYilRelayData& operator=(const SPovYilRelayData&) = delete;
    ~SPovYilRelayData() override;

    uint32_t GetType() const override;

    // As SPovYilScheduleData::StorePeriod, by the event number 1 to 4.
    bool StoreEvent(std::unique_ptr<SPovYilRelayEvent> pEvent);

    uint32_t dwParentID = 0;
    std::unique_ptr<SPovYilText> pFunction;                 // 40240/40245
    std::unique_ptr<SPovYilFlag> pManualRelay;              // 40241/40246
    std::unique_ptr<SPovYilDamperSetup> pDamper;            // 40242/40247
    std::unique_ptr<SPovYilHumidityControl> pDehumidify;    // 40243/40248
    std::unique_ptr<SPovYilHumidityControl> pHumidify;      // 40244/40249
    std::unique_ptr<SPovYilInt> pOutdoorHumidity;           // 40250
    std::map<QString, std::shared_ptr<Day>> m_days;         // by day code
};

} // namespace Elements
