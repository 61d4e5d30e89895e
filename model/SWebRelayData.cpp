/*
 * Builds web relay records with an IPv4 address and port 80, and judges the connection from the
 * live status.
 */
#include "model/SWebRelayData.h"

#include "res/StringIds.h"

namespace Elements {

SWebRelayStatus::SWebRelayStatus() : nConnectionStatus(IDS_CONN_UNKNOWN) {}

SWebRelayData::SWebRelayData(uint32_t id) : STarget(id), addr{}, schedule(0)
{
    addr.sin_family = AF_INET;
    addr.sin_port = 80;
}

uint32_t SWebRelayData::GetType() const
{
    return ET_WEB_RELAY;
}

void SWebRelayData::Reset()
{
    status = SWebRelayStatus();
}

bool SWebRelayData::IsEstablished() const
{
    // Established needs the connection-status bit 0x02 set and a status other than disconnected.
    return (status.nValidMask & 0x02) && status.nConnectionStatus != int32_t(IDS_CONN_DISCONNECTED);
}

} // namespace Elements
