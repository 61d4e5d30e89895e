/*
 * The basic configuration page record, named Basic Config; its destructor frees the slot records
 * it owns.
 */
#include "model/SPovYilConfigBasicData.h"

namespace Elements {

SPovYilConfigBasicData::SPovYilConfigBasicData(uint32_t id) : SDataHeader(id, QStringLiteral("Basic Config")) {}

SPovYilConfigBasicData::~SPovYilConfigBasicData() = default;

uint32_t SPovYilConfigBasicData::GetType() const
{
    return ET_POVYIL_CONFIG_BASIC;
}

} // namespace Elements
