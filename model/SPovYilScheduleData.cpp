/*
 * Builds the weekly schedule page record and files period replies into per-day slots keyed by day
 * code.
 */
#include "model/SPovYilScheduleData.h"

namespace Elements {

SPovYilScheduleData::SPovYilScheduleData(uint32_t id) : SDataHeader(id, QStringLiteral("Weekly Schedule")) {}

SPovYilScheduleData::~SPovYilScheduleData() = default;

uint32_t SPovYilScheduleData::GetType() const
{
    return ET_POVYIL_SCHEDULE;
}

bool SPovYilScheduleData::StorePeriod(std::unique_ptr<SPovYilSchedulePeriod> pPeriod)
{
    if (!pPeriod || pPeriod->strDay.isEmpty())
        return false;
    // operator[] inserts a null entry for a new day code, which is then filled with a fresh Day
    // just below.
    auto& day = m_days[pPeriod->strDay];
    if (!day)
        day = std::make_shared<Day>();
    const int n = pPeriod->nPeriod;
    if (n < 1 || n > int(day->pPeriods.size()))
        return false;
    day->pPeriods[n - 1] = std::move(pPeriod);
    return true;
}

} // namespace Elements
