#pragma once
#include "platform/WinTypes.h"

// Timers of the element views.
// The device clocks of the web relay and serial controller views, every second.
constexpr plat::UINT_PTR TIMER_DEVICE_CLOCK = 10099;
