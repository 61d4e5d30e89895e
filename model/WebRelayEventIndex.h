#pragma once
// Numbering of a web relay's event table: six events a day for each weekday,
// Monday first, 42 per relay, relay 1 before relay 2.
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

// Day ids of the schedule tabs (291 Sunday ... 297 Saturday) to day indexes
// and back; -1 for an id that names no weekday.
constexpr int DayIndexFromDayId(int nDayId)
{
    if (nDayId == 291)
        return 6;
    return nDayId >= 292 && nDayId <= 297 ? nDayId - 292 : -1;
}
constexpr int DayIdFromDayIndex(int nDayIndex)
{
    if (nDayIndex == 6)
        return 291;
    return nDayIndex >= 0 && nDayIndex <= 5 ? 292 + nDayIndex : -1;
}

} // namespace webrelay
