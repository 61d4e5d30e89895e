/*
 * Older records are kept as runs of equal values plus one time per record, so the run counts
 * always add up to the number of times; push_back folds the previous newest record into them.
 */
#include "model/CStatusHistory.h"

namespace {

// Every value but the time. A field added to the record must be compared here.
bool SameValues(const SPovYilStatus& a, const SPovYilStatus& b)
{
    return a.nModule == b.nModule && a.nIndoorTemp == b.nIndoorTemp && a.nOutdoorTemp == b.nOutdoorTemp
           && a.nMode == b.nMode && a.nFan == b.nFan && a.bOverride == b.bOverride && a.bRecovery == b.bRecovery
           && a.nCoolSetpoint == b.nCoolSetpoint && a.nHeatSetpoint == b.nHeatSetpoint
           && a.nChangeover == b.nChangeover && a.nStage == b.nStage && a.strEvent == b.strEvent;
}

} // namespace

void CStatusHistory::push_back(const SPovYilStatus& status)
{
    if (m_bHasNewest) {
        // The previous newest joins the last run only when its values equal that run's; pushing A,
        // A, B, C leaves runs A:2 and B:1, with C newest.
        if (m_runs.empty() || !SameValues(m_runs.back().values, m_newest))
            m_runs.push_back({m_newest, 0});
        ++m_runs.back().nCount;
        m_times.push_back(m_newest.tTime);
    }
    m_newest = status;
    m_bHasNewest = true;
}

void CStatusHistory::pop_front()
{
    if (!m_times.empty()) {
        m_times.pop_front();
        // An emptied run is dropped so the next front() reads the following run.
        if (--m_runs.front().nCount == 0)
            m_runs.pop_front();
    } else if (m_bHasNewest) {
        m_newest = SPovYilStatus();
        m_bHasNewest = false;
    }
}

void CStatusHistory::clear()
{
    m_runs.clear();
    m_times.clear();
    m_newest = SPovYilStatus();
    m_bHasNewest = false;
}

SPovYilStatus CStatusHistory::front() const
{
    if (m_times.empty())
        return m_newest;
    // The run's own tTime may belong to a record already popped, so the time comes from m_times.
    SPovYilStatus status = m_runs.front().values;
    status.tTime = m_times.front();
    return status;
}
