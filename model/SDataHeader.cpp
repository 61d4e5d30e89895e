/*
 * Base record behaviour: assignment copies only id and name, the type is 0, and Reset does
 * nothing.
 */
#include "model/SDataHeader.h"

namespace Elements {

SDataHeader& SDataHeader::operator=(const SDataHeader& other)
{
    dwID = other.dwID;
    strName = other.strName;
    return *this;
}

SDataHeader::~SDataHeader() = default;

uint32_t SDataHeader::GetType() const
{
    return 0;
}

void SDataHeader::Reset()
{
}

// A bare target never counts as established.
bool STarget::IsEstablished() const
{
    return false;
}

} // namespace Elements
