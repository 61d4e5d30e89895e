#pragma once
// Numbering of a web relay's event table: six events a day for each weekday,
// Monday first, 42 per relay, relay 1 before relay 2.
#include "model/DayIds.h"

namespace webrelay {

inline constexpr int kEventsPerDay = 6;
inline constexpr int kEventsPerRelay = 7 * kEventsPerDay;
inline constexpr int kEventCount = 2 * kEventsPerRelay;

// Day index: Monday 0 ... Sunday 6.
constexpr int EventIndex(int nRelay, int nDayIndex, int nSlot)
{
    return (nRelay - 1) * kEventsPerRelay + nDayIndex * kEventsPerDay + nSlot;
}
constexpr int EventRelay(int nEvent)
{
    return nEvent < kEventsPerRelay ? 1 : 2;
}
// Also for indexes beyond the table: the week repeats every 42 events.
constexpr int EventDayIndex(int nEvent)
{
    return ((nEvent % kEventsPerRelay) + kEventsPerRelay) % kEventsPerRelay / kEventsPerDay;
}
constexpr int EventSlot(int nEvent)
{
    return ((nEvent % kEventsPerRelay) + kEventsPerRelay) % kEventsPerRelay % kEventsPerDay;
}

// Day ids of the schedule tabs to day indexes (Monday 0 ... Sunday 6) and
// back; -1 for an id that names no weekday.
constexpr int DayIndexFromDayId(int nDayId)
{
    if (nDayId == DAYID_SUNDAY)
        return 6;
    return nDayId >= DAYID_MONDAY && nDayId <= DAYID_SATURDAY ? nDayId - DAYID_MONDAY : -1;
}
constexpr int DayIdFromDayIndex(int nDayIndex)
{
    if (nDayIndex == 6)
        return DAYID_SUNDAY;
    return nDayIndex >= 0 && nDayIndex <= 5 ? DAYID_MONDAY + nDayIndex : -1;
}

} // namespace webrelay
