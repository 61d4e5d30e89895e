#pragma once
#include <condition_variable>
#include <mutex>

namespace plat {

// An event object for cutting waits short, such as a controller's abort event.
// Beside set and reset it has a sticky stop: once Stop() was called, every
// wait, current or later, returns Stopped at once, whatever the signal state.
class Event
{
public:
    enum class ResetMode { Auto, Manual };
    enum class WaitResult { Signalled, TimedOut, Stopped };
    static constexpr int kInfinite = -1;

    // An auto-reset event lets one wait through per Set and clears itself.
    explicit Event(ResetMode mode = ResetMode::Auto, bool bInitiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    void Stop();
    bool IsStopped() const;
    bool IsSet() const;

    // nMilliseconds < 0 waits without limit; 0 only looks.
    WaitResult Wait(int nMilliseconds);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    const ResetMode m_mode;
    bool m_bSet;
    bool m_bStopped = false;
};

} // namespace plat
