/*
 * Builds the DIP switch page record under the header name "Switches" and reports its page type
 * constant.
 */
#include "model/SPovYilDipSwitchesData.h"

namespace Elements {

SPovYilDipSwitchesData::SPovYilDipSwitchesData(uint32_t id) : SDataHeader(id, QStringLiteral("Switches")) {}

SPovYilDipSwitchesData::~SPovYilDipSwitchesData() = default;

uint32_t SPovYilDipSwitchesData::GetType() const
{
    return ET_POVYIL_DIP_SWITCHES;
}

} // namespace Elements
