/*
 * The alert delays page record, named Alert Delays; its destructor frees the fourteen owned delay
 * records.
 */
#include "model/SPovYilAlertDelaysData.h"

namespace Elements {

SPovYilAlertDelaysData::SPovYilAlertDelaysData(uint32_t id) : SDataHeader(id, QStringLiteral("Alert Delays")) {}

SPovYilAlertDelaysData::~SPovYilAlertDelaysData() = default;

uint32_t SPovYilAlertDelaysData::GetType() const
{
    return ET_POVYIL_ALERT_DELAYS;
}

} // namespace Elements
