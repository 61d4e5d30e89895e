/*
 * Builds the weatherbug page record, also named "Weather", and reports its own page type constant.
 */
#include "model/SPovYilWeatherbugData.h"

namespace Elements {

SPovYilWeatherbugData::SPovYilWeatherbugData(uint32_t id) : SDataHeader(id, QStringLiteral("Weather")) {}

uint32_t SPovYilWeatherbugData::GetType() const
{
    return ET_POVYIL_WEATHERBUG;
}

} // namespace Elements
