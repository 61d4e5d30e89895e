/*
 * Compares controller schedule items, treating times within half a second as equal, and reports
 * the schedule type.
 */
#include "model/SScheduleData.h"

#include <cmath>

namespace Elements {

namespace {

bool SameTime(const plat::COleDateTime& a, const plat::COleDateTime& b)
{
    // Half a second expressed as a fraction of a day, which is the unit of m_dt.
    constexpr double HALF_SECOND = 0.5 / 86400.0;
    // Two null times match; a null time against a valid one, or any invalid time, does not.
    if (a.GetStatus() == plat::COleDateTime::null && b.GetStatus() == plat::COleDateTime::null)
        return true;
    return a.GetStatus() == plat::COleDateTime::valid && b.GetStatus() == plat::COleDateTime::valid
        && std::fabs(a.m_dt - b.m_dt) < HALF_SECOND;
}

} // namespace

bool SScheduleItem::operator==(const SScheduleItem& other) const
{
    return nEvent == other.nEvent && bEnabled == other.bEnabled && SameTime(dtTime, other.dtTime)
        && nFlags == other.nFlags && fCool == other.fCool && fHeat == other.fHeat;
}

uint32_t SScheduleData::GetType() const
{
    return ET_SCHEDULE;
}

} // namespace Elements
