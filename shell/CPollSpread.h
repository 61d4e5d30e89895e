#pragma once
// One round of polls spread over the polling interval. Each element has a
// fixed moment in the interval, taken from its id alone: it is polled once a
// round at about the same moment every round, whatever else comes and goes,
// and a thousand elements make a steady trickle of requests instead of one
// burst that floods the user-interface thread with replies.
#include <cstddef>
#include <cstdint>
#include <vector>

class CPollSpread
{
public:
    // The element's moment, in ms from the start of a round, below nIntervalMs
    // (0 when the interval is 0). Ids that follow one another, at any fixed
    // step, land far apart.
    static uint32_t Offset(uint32_t dwID, uint32_t nIntervalMs);

    // A new round from nNowMs over these elements. What the last round has
    // not reached keeps its moment: a tick a little early (timers may be)
    // must not skip the elements at the end of the interval.
    void Start(const std::vector<uint32_t>& ids, uint32_t nIntervalMs, uint64_t nNowMs);
    // The elements whose moment has come by nNowMs, in the order of their
    // moments; each leaves the round.
    std::vector<uint32_t> TakeDue(uint64_t nNowMs);
    // Ms from nNowMs to the next moment, 0 when one is due; -1 when the round
    // is done.
    int64_t TimeToNext(uint64_t nNowMs) const;
    void Clear();
    bool IsDone() const { return m_nNext >= m_slots.size(); }

private:
    struct SSlot
    {
        uint64_t nAt;
        uint32_t dwID;
    };
    std::vector<SSlot> m_slots; // by moment
    std::size_t m_nNext = 0;
};
