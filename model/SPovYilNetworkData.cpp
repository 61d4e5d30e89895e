/*
 * Builds the network settings page record named "Network Settings" and reports its page type
 * constant.
 */
#include "model/SPovYilNetworkData.h"

namespace Elements {

SPovYilNetworkData::SPovYilNetworkData(uint32_t id) : SDataHeader(id, QStringLiteral("Network Settings")) {}

SPovYilNetworkData::~SPovYilNetworkData() = default;

uint32_t SPovYilNetworkData::GetType() const
{
    return ET_POVYIL_NETWORK;
}

} // namespace Elements
