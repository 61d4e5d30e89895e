#pragma once
// Short line time-outs for a test: the response delay, the retry interval
// and the retry count the controllers read, put back as they were when it
// goes.
#include "common/Ceiling.h"
#include "platform/CJovSettings.h"

namespace test {

class ShortLineTimes
{
public:
    ShortLineTimes(int nResponseDelayMs, int nRetryIntervalMs, int nRetryCount)
        : m_nDelay(g_nResponseDelay)
        , m_nInterval(g_nRetryInterval)
        , m_nCount(g_nRetryCount)
    {
        g_nResponseDelay = nResponseDelayMs;
        g_nRetryInterval = nRetryIntervalMs;
        g_nRetryCount = nRetryCount;
    }
    ~ShortLineTimes()
    {
        g_nResponseDelay = m_nDelay;
        g_nRetryInterval = m_nInterval;
        g_nRetryCount = m_nCount;
    }
    ShortLineTimes(const ShortLineTimes&) = delete;
    ShortLineTimes& operator=(const ShortLineTimes&) = delete;

private:
    int m_nDelay, m_nInterval, m_nCount;
};

} // namespace test
