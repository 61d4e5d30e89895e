#pragma once
// Learning that the wall clock of the machine was set: the system tells the
// main window with WM_TIMECHANGE, as the program's timers that run on local
// time (the controllers' hourly clock check) must be re-armed then.
#include <memory>

#include "platform/WinTypes.h"

namespace plat {

constexpr UINT WM_TIMECHANGE = 0x001E;

class SystemClockWatch
{
public:
    // Posts WM_TIMECHANGE to hTarget each time the wall clock is set. Lives
    // on the thread whose event loop watches the clock.
    explicit SystemClockWatch(HWND hTarget);
    ~SystemClockWatch();
    SystemClockWatch(const SystemClockWatch&) = delete;
    SystemClockWatch& operator=(const SystemClockWatch&) = delete;

    // Whether the system reports clock changes here.
    bool IsWatching() const;
    // What a clock change does; tests call it in place of setting the clock
    // of the machine.
    void OnClockSet();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace plat
