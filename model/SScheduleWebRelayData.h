#pragma once
// The schedule of a web relay: its event table.
#include <cstdint>
#include <set>
#include <vector>

#include "model/SDataHeader.h"
#include "platform/COleDateTime.h"

namespace Elements {

struct SScheduleWebRelayItem
{
    SScheduleWebRelayItem() : dtTime(0.0, plat::COleDateTime::null) {}

    int32_t nEvent = -1;         // (relay - 1) * 42 + day index * 6 + slot; -1 none
    uint8_t bActive = 0;
    int32_t nAction = 0;         // 0 on, 1 off, 2 pulse
    plat::COleDateTime dtTime;   // time of day only
    float fPulse = 0.2f;         // seconds
};

struct SScheduleWebRelayData : SDataHeader
{
    explicit SScheduleWebRelayData(uint32_t id = 0) : SDataHeader(id) {}

    uint32_t GetType() const override;

    // The item of an event, or null while the record holds none for it: a
    // slot never read from the module nor edited.
    const SScheduleWebRelayItem* FindItem(int32_t nEvent) const;
    // Puts the item at the position of its event index, growing the array
    // with empty items (index -1) where needed; an item with an index out of
    // the table is ignored.
    void StoreItem(const SScheduleWebRelayItem& item);

    uint8_t bChanged = 0;        // edited or created and not yet sent
    uint32_t dwParentID = 0;     // its web relay
    std::vector<SScheduleWebRelayItem> items;
    // Events whose stored values were edited and are not known to be in the
    // module: not yet sent, or sent without a confirmed answer. Only the
    // module's confirmation of a setup settles one; a read does not.
    std::set<int32_t> unsentEvents;
};

} // namespace Elements
