#include "model/SScheduleWebRelayData.h"

namespace Elements {

uint32_t SScheduleWebRelayData::GetType() const
{
    return ET_SCHEDULE_WEB_RELAY;
}

} // namespace Elements
