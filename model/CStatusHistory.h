#pragma once
// A thermostat's status records, oldest first. A thousand records for each
// of a thousand thermostats must not cost a thousand full records each: a
// thermostat mostly answers as it did the poll before, so older records that
// differ only in their time share one copy of their values. The newest is
// kept whole, as it was added, and may still be changed.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "model/PovYilThermostatValues.h"

class CStatusHistory
{
public:
    void push_back(const SPovYilStatus& status);
    void pop_front();
    void clear();
    size_t size() const { return m_times.size() + (m_bHasNewest ? 1 : 0); }
    bool empty() const { return !m_bHasNewest; }
    // The oldest record, put together again.
    SPovYilStatus front() const;
    const SPovYilStatus& back() const { return m_newest; }
    SPovYilStatus& back() { return m_newest; }

private:
    struct SRun
    {
        SPovYilStatus values; // tTime is the run's first record's
        size_t nCount = 0;
    };

    // The older records: runs of values, and a time for each record.
    std::deque<SRun> m_runs;
    std::deque<std::int64_t> m_times;
    SPovYilStatus m_newest;
    bool m_bHasNewest = false;
};
