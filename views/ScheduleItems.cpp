/*
 * Builds a schedule's items from page contents. Week pages merge equal events across days by
 * OR-ing their day bits. Vacation pages swap in their two events and keep fired flags where the
 * event is unchanged.
 */
#include "views/ScheduleItems.h"

#include <algorithm>

using Elements::SScheduleItem;

void CoalesceDayItems(std::vector<SScheduleItem>& items, const std::vector<std::vector<SScheduleItem>>& days)
{
    for (const std::vector<SScheduleItem>& day : days) {
        for (const SScheduleItem& event : day) {
            // For example, the same event on Monday and then on Tuesday leaves one item carrying
            // both days' bits.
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
        // Lookup is by event number; an unmatched or changed event starts with bFired 0.
        item.bFired = old != schedule.items.end() && *old == item ? old->bFired : 0;
    }
    schedule.items = std::move(items);
}
