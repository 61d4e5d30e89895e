#pragma once
// The requests of one round of reads (a poll and what its answer brings, the
// reads a page makes for a data-valid answer) that have not come back yet. A
// round still waiting sends nothing new, so the queue of a thermostat that
// answers slower than it is asked cannot grow: it is asked again once it has
// caught up. Every request comes back, with its answer, its reply time-out
// or its connection's end, so a round always ends.
#include <set>

class CReadRound
{
public:
    // A request of the round; 0, a request that was not sent, is not one.
    void Add(int nSeq)
    {
        if (nSeq != 0)
            m_waiting.insert(nSeq);
    }
    // A reply came back; true when it was one of the round's.
    bool Answered(int nSeq) { return m_waiting.erase(nSeq) != 0; }
    bool IsWaiting() const { return !m_waiting.empty(); }
    // A new connection or a page shown afresh: what the old one waited for
    // does not hold the new one back.
    void Clear() { m_waiting.clear(); }

private:
    std::set<int> m_waiting;
};
