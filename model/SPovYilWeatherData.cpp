/*
 * Builds the weather page record named "Weather" and reports its page type constant.
 */
#include "model/SPovYilWeatherData.h"

namespace Elements {

SPovYilWeatherData::SPovYilWeatherData(uint32_t id) : SDataHeader(id, QStringLiteral("Weather")) {}

uint32_t SPovYilWeatherData::GetType() const
{
    return ET_POVYIL_WEATHER;
}

} // namespace Elements
