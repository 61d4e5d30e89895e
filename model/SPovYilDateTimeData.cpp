/*
 * Builds the date-time page record, named "Date-Time" in its header, and reports its page type
 * constant.
 */
#include "model/SPovYilDateTimeData.h"

namespace Elements {

SPovYilDateTimeData::SPovYilDateTimeData(uint32_t id) : SDataHeader(id, QStringLiteral("Date-Time")) {}

SPovYilDateTimeData::~SPovYilDateTimeData() = default;

uint32_t SPovYilDateTimeData::GetType() const
{
    return ET_POVYIL_DATE_TIME;
}

} // namespace Elements
