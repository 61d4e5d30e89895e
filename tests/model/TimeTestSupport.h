/*
 * Sets the TZ environment variable, and optionally the platform's clock override, for one object's
 * lifetime. On destruction it clears the override and restores the earlier TZ, or unsets it if
 * there was none.
 */
#pragma once
#include "platform/Time.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace test {

// Pins TZ (and "now", when given) for one test and restores both.
class PinnedTime
{
public:
    explicit PinnedTime(const char* pszTz, std::int64_t now = -1)
    {
        const char* pszOld = std::getenv("TZ");
        m_bHad = pszOld != nullptr;
        if (pszOld)
            m_strOld = pszOld;
        setenv("TZ", pszTz, 1);
        // tzset makes the C library re-read TZ; without it, local-time conversion would keep the
        // old zone.
        tzset();
        if (now >= 0)
            plat::SetNowOverride(now);
    }
    ~PinnedTime()
    {
        plat::ClearNowOverride();
        if (m_bHad)
            setenv("TZ", m_strOld.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore TZ and clear the override a second time.
    PinnedTime(const PinnedTime&) = delete;
    PinnedTime& operator=(const PinnedTime&) = delete;

private:
    bool m_bHad = false;
    std::string m_strOld;
};

} // namespace test
