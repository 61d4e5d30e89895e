#pragma once
#include "platform/WinTypes.h"

// Timers of the IP-thermostat pages (each page owns its ids).
// The status page's override reading, every minute.
constexpr plat::UINT_PTR TIMER_POVYIL_OVERRIDE = 10000;
// The date and time page's clock, every second, and its time-server status, every 3 seconds.
constexpr plat::UINT_PTR TIMER_POVYIL_CLOCK = 10000;
constexpr plat::UINT_PTR TIMER_POVYIL_NTP_STATUS = 10001;
