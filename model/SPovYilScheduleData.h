#pragma once
// Weekly schedule page of an IP thermostat: four period slots per day.
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "model/PovYilPlanValues.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilScheduleData : SDataHeader
{
    struct Day
    {
        std::array<std::unique_ptr<SPovYilSchedulePeriod>, 4> pPeriods;   // periods 1 to 4
    };

    explicit SPovYilScheduleData(uint32_t id = 0);
    SPovYilScheduleData(const SPovYilScheduleData&) = delete;
    SPovYilScheduleData& operator=(const SPovYilScheduleData&) = delete;
    ~SPovYilScheduleData() override;

    uint32_t GetType() const override;

    // Keeps a period reply under its day code (creating the day) in the slot
    // of its period. Nothing is kept for an empty day code; a period outside
    // 1 to 4 only creates the day. True when the record was kept.
    bool StorePeriod(std::unique_ptr<SPovYilSchedulePeriod> pPeriod);

    uint32_t dwParentID = 0;
    std::map<QString, std::shared_ptr<Day>> m_days;   // by day code "SU" ... "SA"
};

} // namespace Elements
