#include "views/ScheduleItems.h"

#include <algorithm>

#include "model/WebRelayEventIndex.h"

using Elements::SScheduleItem;
using Elements::SScheduleWebRelayItem;

void CoalesceDayItems(std::vector<SScheduleItem>& items, const std::vector<std::vector<SScheduleItem>>& days)
{
    for (const std::vector<SScheduleItem>& day : days) {
        for (const SScheduleItem& event : day) {
            auto it = std::find(items.begin(), items.end(), event);
            if (it != items.end())
                it->nDays |= event.nDays;
            else
                items.push_back(event);
        }
    }
}

void ReplaceVacationItems(Elements::SScheduleData& schedule, std::vector<SScheduleItem> items)
{
    for (SScheduleItem& item : items) {
        auto old = std::find_if(schedule.items.begin(), schedule.items.end(),
                                [&](const SScheduleItem& stored) { return stored.nEvent == item.nEvent; });
        item.bFired = old != schedule.items.end() && *old == item ? old->bFired : 0;
    }
    schedule.items = std::move(items);
}

std::vector<SScheduleWebRelayItem> PlaceWebRelayItems(const std::vector<SScheduleWebRelayItem>& items)
{
    std::vector<SScheduleWebRelayItem> placed;
    for (const SScheduleWebRelayItem& item : items) {
        if (item.nEvent < 0 || item.nEvent >= webrelay::kEventCount)
            continue;
        if (placed.size() <= std::size_t(item.nEvent))
            placed.resize(std::size_t(item.nEvent) + 1);
        placed[std::size_t(item.nEvent)] = item;
    }
    return placed;
}
