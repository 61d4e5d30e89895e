#pragma once
// Day ids: the days of the schedule tab pages, as the schedules and the web
// relay's event numbers use them.

constexpr int DAYID_NONE = 290;       // a run-once or vacation page: every day
constexpr int DAYID_SUNDAY = 291;
constexpr int DAYID_MONDAY = 292;
constexpr int DAYID_TUESDAY = 293;
constexpr int DAYID_WEDNESDAY = 294;
constexpr int DAYID_THURSDAY = 295;
constexpr int DAYID_FRIDAY = 296;
constexpr int DAYID_SATURDAY = 297;
