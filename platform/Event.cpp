/*
 * Implements the event with one mutex guarding the set and stopped flags, and one condition
 * variable woken by Set and Stop. Wait blocks, times out or only looks, then reports Stopped ahead
 * of Signalled. In auto mode Wait clears the flag under the lock, so each Set lets exactly one
 * waiter through.
 */
#include "platform/Event.h"

#include <chrono>

namespace plat {

Event::Event(ResetMode mode, bool bInitiallySet)
    : m_mode(mode)
    , m_bSet(bInitiallySet)
{
}

void Event::Set()
{
    {
        std::lock_guard lock(m_mutex);
        m_bSet = true;
    }
    // Notifies after the lock is released; auto mode wakes a single waiter because only one can
    // consume the flag.
    if (m_mode == ResetMode::Auto)
        m_changed.notify_one();
    else
        m_changed.notify_all();
}

void Event::Reset()
{
    std::lock_guard lock(m_mutex);
    m_bSet = false;
}

void Event::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStopped = true;
    }
    m_changed.notify_all();
}

bool Event::IsStopped() const
{
    std::lock_guard lock(m_mutex);
    return m_bStopped;
}

bool Event::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_bSet;
}

Event::WaitResult Event::Wait(int nMilliseconds)
{
    std::unique_lock lock(m_mutex);
    // The predicate covers spurious wakeups and a Set or Stop that happened before the wait began.
    auto ready = [this] { return m_bStopped || m_bSet; };
    if (nMilliseconds < 0)
        m_changed.wait(lock, ready);
    else if (nMilliseconds == 0) {
        // A look, asked between every short socket wait: a timed wait that
        // has already run out still costs a system call.
        if (!ready())
            return WaitResult::TimedOut;
    } else if (!m_changed.wait_for(lock, std::chrono::milliseconds(nMilliseconds), ready))
        return WaitResult::TimedOut;
    // Checked first, so a stopped event wins even when it is also set, and a stopped wait leaves
    // the signal untouched.
    if (m_bStopped)
        return WaitResult::Stopped;
    if (m_mode == ResetMode::Auto)
        m_bSet = false;
    return WaitResult::Signalled;
}

} // namespace plat
