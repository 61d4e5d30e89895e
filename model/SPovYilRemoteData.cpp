/*
 * Builds the remote sensor page record named "Remote Sensors" and reports its page type constant.
 */
#include "model/SPovYilRemoteData.h"

namespace Elements {

SPovYilRemoteData::SPovYilRemoteData(uint32_t id) : SDataHeader(id, QStringLiteral("Remote Sensors")) {}

SPovYilRemoteData::~SPovYilRemoteData() = default;

uint32_t SPovYilRemoteData::GetType() const
{
    return ET_POVYIL_REMOTE;
}

} // namespace Elements
