#pragma once
// Events page of an IP thermostat: 41 calendar and 41 special events (entry 0
// is "Start Now") with their settings and states, indexed by event number.
#include <QString>
#include <cstdint>
#include <vector>

#include "model/PovYilPlanValues.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilEventData : SDataHeader
{
    // Both an entry of the page and the value record of its read and write.
    // The pages call the two flags "defined" and "enabled".
    struct CalendarEvent : SPovYilValue
    {
        union { uint8_t bPresent = 0; uint8_t bDefined; };
        union { uint8_t bEndValid = 0; uint8_t bEnabled; };
        int32_t nEvent = 0;          // 0 to 40
        QString strName;
        plat::COleDateTime dtStart;
        plat::COleDateTime dtEnd;
    };

    struct SpecialEvent : SPovYilValue
    {
        union { uint8_t bPresent = 0; uint8_t bDefined; };
        union { uint8_t bDurationValid = 0; uint8_t bEnabled; };
        int32_t nEvent = 0;          // 0 to 40
        QString strName;
        plat::COleDateTime dtStart;
        int32_t nDuration = 0;       // minutes
    };

    static constexpr int32_t EVENT_COUNT = 41;

    explicit SPovYilEventData(uint32_t id = 0);
    SPovYilEventData(const SPovYilEventData&) = delete;
    SPovYilEventData& operator=(const SPovYilEventData&) = delete;
    ~SPovYilEventData() override;

    uint32_t GetType() const override;

    // Keep a reply at the index of its event number, lengthening the array
    // with default entries first; an event number outside 0 to the event
    // count - 1 keeps nothing. True when kept.
    bool StoreCalendarEvent(const CalendarEvent& entry);
    bool StoreCalendarSettings(const SPovYilEventSettings& settings);
    bool StoreCalendarStatus(const SPovYilEventStatus& status);
    bool StoreSpecialEvent(const SpecialEvent& entry);
    bool StoreSpecialSettings(const SPovYilEventSettings& settings);
    bool StoreSpecialStatus(const SPovYilEventStatus& status);

    int32_t nEventCount = EVENT_COUNT;
    uint32_t dwParentID = 0;
    std::vector<CalendarEvent> arrCalendarEvents;
    std::vector<SPovYilEventSettings> arrCalendarSettings;
    std::vector<SPovYilEventStatus> arrCalendarStatus;
    std::vector<SpecialEvent> arrSpecialEvents;
    std::vector<SPovYilEventSettings> arrSpecialSettings;
    std::vector<SPovYilEventStatus> arrSpecialStatus;
};

} // namespace Elements
