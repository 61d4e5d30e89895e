/*
 * Builds the vacation schedule page record named "Vacation Schedule" and reports its page type
 * constant.
 */
#include "model/SPovYilVacationData.h"

namespace Elements {

SPovYilVacationData::SPovYilVacationData(uint32_t id) : SDataHeader(id, QStringLiteral("Vacation Schedule")) {}

SPovYilVacationData::~SPovYilVacationData() = default;

uint32_t SPovYilVacationData::GetType() const
{
    return ET_POVYIL_VACATION;
}

} // namespace Elements
