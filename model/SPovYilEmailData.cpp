/*
 * Builds the e-mail settings page record named "Email Settings" and reports its page type
 * constant.
 */
#include "model/SPovYilEmailData.h"

namespace Elements {

SPovYilEmailData::SPovYilEmailData(uint32_t id) : SDataHeader(id, QStringLiteral("Email Settings")) {}

SPovYilEmailData::~SPovYilEmailData() = default;

uint32_t SPovYilEmailData::GetType() const
{
    return ET_POVYIL_EMAIL;
}

} // namespace Elements
