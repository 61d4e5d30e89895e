#pragma once
// The graph page type: declared for its type bit, never built.
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilGraphData : SDataHeader
{
    using SDataHeader::SDataHeader;

    uint32_t GetType() const override { return ET_POVYIL_GRAPH; }
};

} // namespace Elements
