/*
 * Reports the thermostat type; Reset clears only the live status.
 */
#include "model/SThermostatData.h"

namespace Elements {

uint32_t SThermostatData::GetType() const
{
    return ET_THERMOSTAT;
}

void SThermostatData::Reset()
{
    status = SThermostatStatus();
}

} // namespace Elements
