/*
 * Type code of a relay module, and reset of its live status.
 */
#include "model/SControllerRelayData.h"

namespace Elements {

uint32_t SControllerRelayData::GetType() const
{
    return ET_CONTROLLER_RELAY;
}

void SControllerRelayData::Reset()
{
    status = SControllerRelayStatus();
}

} // namespace Elements
