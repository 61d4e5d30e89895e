/*
 * The alerts page record, named Alerts; its destructor frees every owned alert and trigger record.
 */
#include "model/SPovYilAlertsData.h"

namespace Elements {

SPovYilAlertsData::SPovYilAlertsData(uint32_t id) : SDataHeader(id, QStringLiteral("Alerts")) {}

SPovYilAlertsData::~SPovYilAlertsData() = default;

uint32_t SPovYilAlertsData::GetType() const
{
    return ET_POVYIL_ALERTS;
}

} // namespace Elements
