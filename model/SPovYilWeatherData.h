#pragma once
// Weather page of an IP thermostat.
#include <QString>
#include <cstdint>

#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilWeatherData : SDataHeader
{
    static constexpr int32_t UNKNOWN = 255;

    explicit SPovYilWeatherData(uint32_t id = 0);

    uint32_t GetType() const override;

    uint32_t dwParentID = 0;
    int32_t nOutdoorTemperature = UNKNOWN;
    int32_t nOutdoorHumidity = UNKNOWN;
    QString strZipCode;          // from 40225
    QString strCountry;          // kept by the weather page
};

} // namespace Elements
