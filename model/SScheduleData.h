#pragma once
// A controller schedule, attached to its owners through their schedule lists.
#include <cstdint>
#include <vector>

#include "model/SDataHeader.h"
#include "platform/COleDateTime.h"

namespace Elements {

struct SScheduleItem
{
    SScheduleItem() : dtTime(0.0, plat::COleDateTime::null) {}

    // Equal events (the day bits and the fired flag aside) merge into one item.
    bool operator==(const SScheduleItem& other) const;

    int32_t nEvent = -1;             // event index within a day
    uint8_t bEnabled = 0;
    uint8_t bFired = 0;              // vacation event already sent
    int32_t nDays = 0;               // Sunday 1, Monday 2 ... Saturday 64
    plat::COleDateTime dtTime;
    // 0x01 fan on, 0x04 night; high nibble the mode: 0x00 off, 0x10 cool,
    // 0x20 heat, 0x40 auto.
    int32_t nFlags = 0;
    float fCool = 0.0f;              // Kelvin
    float fHeat = 0.0f;
};

struct SScheduleData : SDataHeader
{
    explicit SScheduleData(uint32_t id = 0) : SDataHeader(id) {}

    uint32_t GetType() const override;

    uint8_t bEnabled = 0;
    uint8_t bChanged = 0;            // not yet sent since created, attached or edited
    // 1, 2, 3 and 6 weekly with four events a day, 4 eight events a day, 5 vacation.
    int32_t nKind = 0;
    int32_t nTarget = -1;            // a relay module's relay number
    std::vector<SScheduleItem> items;
};

} // namespace Elements
