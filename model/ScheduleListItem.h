#pragma once
// The flattened schedule events of serial controllers: what a schedule
// download sends and what the vacation scheduler finds due.
#include <cstdint>

#include "platform/COleDateTime.h"

// One event to send.
struct ScheduleListItem
{
    plat::COleDateTime dtTime;
    // The wired thermostat's address, 0 for a controller's own schedule, the
    // schedule's target number for a relay module's.
    uint16_t wAddress = 0;
    uint16_t wOwnerKind = 0;     // 1 controller or thermostat, 2 relay module
    int32_t nEventsPerDay = 0;   // 4 for kinds 1, 2, 3 and 6; 8 for kind 4
    int32_t nDays = 0;
    int32_t nFlags = 0;          // mode, fan, night
    int32_t nCool = 0;           // the document's scale
    int32_t nHeat = 0;
};

// One due vacation event.
struct ScheduleVacationItem
{
    uint32_t dwScheduleID = 0;
    plat::COleDateTime dtTime;
    int32_t nEvent = 0;          // 0 leave, 1 return
    int32_t nFlags = 0;
    int32_t nHeat = 0;           // the document's scale
    int32_t nCool = 0;
};
