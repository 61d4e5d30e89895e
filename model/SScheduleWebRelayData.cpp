/*
 * Looks up and stores web relay schedule items, each kept at the array index equal to its event
 * number.
 */
#include "model/SScheduleWebRelayData.h"

#include "model/WebRelayEventIndex.h"

namespace Elements {

uint32_t SScheduleWebRelayData::GetType() const
{
    return ET_SCHEDULE_WEB_RELAY;
}

const SScheduleWebRelayItem* SScheduleWebRelayData::FindItem(int32_t nEvent) const
{
    // A slot filled only by resizing holds event -1, so it reads as absent.
    if (nEvent < 0 || std::size_t(nEvent) >= items.size() || items[std::size_t(nEvent)].nEvent != nEvent)
        return nullptr;
    return &items[std::size_t(nEvent)];
}

void SScheduleWebRelayData::StoreItem(const SScheduleWebRelayItem& item)
{
    // The bound comes from the event table size, not from the array size.
    if (item.nEvent < 0 || item.nEvent >= webrelay::kEventCount)
        return;
    if (items.size() <= std::size_t(item.nEvent))
        items.resize(std::size_t(item.nEvent) + 1);
    items[std::size_t(item.nEvent)] = item;
}

} // namespace Elements
