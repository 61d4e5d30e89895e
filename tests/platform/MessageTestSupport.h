#pragma once
#include "platform/MessageTarget.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace test {

// A payload that counts the live instances, so a test sees every free.
struct Tracked
{
    static std::atomic<int> s_nLive;
    int nValue;
    explicit Tracked(int value)
        : nValue(value)
    {
        ++s_nLive;
    }
    ~Tracked() { --s_nLive; }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
};

struct Seen
{
    plat::UINT msg;
    plat::WPARAM wParam;
    plat::LPARAM lParam;
};

// Records every message it handles; safe to read from other threads.
class Recorder : public plat::MessageTarget
{
public:
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        std::lock_guard lock(m_mutex);
        m_seen.push_back({msg, wParam, lParam});
        return static_cast<plat::LRESULT>(wParam) + 1;
    }
    std::vector<Seen> Snapshot() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }
    size_t Count() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

} // namespace test
