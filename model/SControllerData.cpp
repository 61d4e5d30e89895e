/*
 * Constructors, reset, type codes and connection checks of the serial controllers.
 */
#include "model/SControllerData.h"

#include "res/StringIds.h"

namespace Elements {

SControllerStatus::SControllerStatus() : nConnectionStatus(IDS_CONN_UNKNOWN) {}

SControllerData::SControllerData(uint32_t id) : STarget(id), addr{}
{
    addr.sin_family = AF_INET;
}

void SControllerData::Reset()
{
    status = SControllerStatus();
}

bool SControllerData::IsEstablished() const
{
    // Needs the connection status (mask 0x20) to read established, and also a known online answer
    // (0x01) that says online. A connection with no answer yet satisfies only IsConnectionUp.
    return (status.nValidMask & 0x20) && status.nConnectionStatus == int32_t(IDS_CONN_ESTABLISHED)
        && (status.nValidMask & 0x01) && status.bOnline;
}

bool SControllerData::IsConnectionUp() const
{
    return (status.nValidMask & 0x20) && status.nConnectionStatus == int32_t(IDS_CONN_ESTABLISHED);
}

uint32_t SControllerKazData::GetType() const
{
    return ET_CONTROLLER_KAZ;
}

uint32_t SControllerDaxData::GetType() const
{
    return ET_CONTROLLER_DAX;
}

} // namespace Elements
