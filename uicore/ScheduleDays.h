#pragma once
// Day ids of the schedule tab pages (the page id given to the tab control and
// the day of each day page), their day bits and tab titles, and the message
// the tab controls send to a page when it becomes the shown one.
#include <QString>

#include "model/DayIds.h"
#include "platform/WinTypes.h"

// Day bits of the schedule items: Sunday 1, Monday 2 ... Saturday 64.
constexpr int DAYBITS_ALL = 127;

// Tabs of a week, left to right: Monday first, Sunday last.
inline constexpr int kWeekTabOrder[7] = {DAYID_MONDAY, DAYID_TUESDAY, DAYID_WEDNESDAY, DAYID_THURSDAY,
                                         DAYID_FRIDAY, DAYID_SATURDAY, DAYID_SUNDAY};
// The days of a week Sunday first, the order of the day bits: the order in
// which a week's pages are reloaded, asked and stored.
inline constexpr int kWeekBitOrder[7] = {DAYID_SUNDAY,   DAYID_MONDAY, DAYID_TUESDAY, DAYID_WEDNESDAY,
                                         DAYID_THURSDAY, DAYID_FRIDAY, DAYID_SATURDAY};

// 1 << (id - 291) for a weekday, 127 for any other id.
int GetDayBit(int nDayID);
// "Sunday" ... "Saturday" for a weekday, empty for any other id.
QString GetDayName(int nDayID);

// Sent (not posted) by a schedule tab control to the page that was just
// shown; wParam 0, lParam 0, result 0.
constexpr plat::UINT WMU_REFRESH_DAY = 0x8096;
