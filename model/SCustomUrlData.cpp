/*
 * A custom web page record starts named URL and reports ET_CUSTOM_URL.
 */
#include "model/SCustomUrlData.h"

namespace Elements {

SCustomUrlData::SCustomUrlData(uint32_t id) : SDataHeader(id, QStringLiteral("URL")) {}

uint32_t SCustomUrlData::GetType() const
{
    return ET_CUSTOM_URL;
}

} // namespace Elements
