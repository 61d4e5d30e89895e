#pragma once
// How the schedule views turn what their pages show into a schedule's items.
#include <vector>

#include "model/SScheduleData.h"

// The events of the seven days, each day's list in slot order, merged into
// the items in the order given: an event equal to a stored one (the day bits
// aside) adds its day bits to it, any other is appended.
void CoalesceDayItems(std::vector<Elements::SScheduleItem>& items,
                      const std::vector<std::vector<Elements::SScheduleItem>>& days);

// A vacation's two events in place of its items. An event whose time and
// contents did not change keeps its fired flag, so storing an unchanged page
// neither sends a sent event again nor reports it missed.
void ReplaceVacationItems(Elements::SScheduleData& schedule, std::vector<Elements::SScheduleItem> items);
