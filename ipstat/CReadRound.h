#pragma once
// The requests of one round of reads (a poll and what its answer brings, the
// reads a page makes for a data-valid answer) that have not come back yet. A
// round still waiting sends nothing new, so the queue of a device that
// answers slower than it is asked cannot grow: it is asked again once it has
// caught up. Every request comes back, with its answer, its reply time-out
// or its connection's end, so a round always ends.
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>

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
    bool Holds(int nSeq) const { return m_waiting.count(nSeq) != 0; }
    bool IsWaiting() const { return !m_waiting.empty(); }
    // A new connection or a page shown afresh: what the old one waited for
    // does not hold the new one back.
    void Clear() { m_waiting.clear(); }

private:
    std::set<int> m_waiting;
};

// The rounds of every element a table polls. A reply ends its entry by its
// sequence number alone: the element it was sent for may be gone by the time
// it comes back (a page removed, a row deleted), and its round must end all
// the same.
class CReadRounds
{
public:
    void Add(uint32_t dwID, int nSeq)
    {
        if (nSeq == 0)
            return;
        m_rounds[dwID].Add(nSeq);
        m_owners[nSeq] = dwID;
    }
    // A reply came back: the element whose round it ended, 0 when none.
    uint32_t Answered(int nSeq)
    {
        const auto it = m_owners.find(nSeq);
        if (it == m_owners.end())
            return 0;
        const uint32_t dwID = it->second;
        m_owners.erase(it);
        if (const auto itRound = m_rounds.find(dwID); itRound != m_rounds.end()) {
            itRound->second.Answered(nSeq);
            if (!itRound->second.IsWaiting())
                m_rounds.erase(itRound);
        }
        return dwID;
    }
    bool IsWaiting(uint32_t dwID) const { return m_rounds.count(dwID) != 0; }
    // A row removed or a new connection: the element starts afresh.
    void Clear(uint32_t dwID)
    {
        if (m_rounds.erase(dwID) == 0)
            return;
        std::erase_if(m_owners, [dwID](const auto& owner) { return owner.second == dwID; });
    }
    // Every element the test picks, as when one connection serves many.
    void ClearWhere(const std::function<bool(uint32_t)>& fnPick)
    {
        std::erase_if(m_rounds, [&](const auto& round) { return fnPick(round.first); });
        std::erase_if(m_owners, [this](const auto& owner) { return m_rounds.count(owner.second) == 0; });
    }
    void Clear()
    {
        m_rounds.clear();
        m_owners.clear();
    }

private:
    std::unordered_map<uint32_t, CReadRound> m_rounds; // only elements that wait
    std::unordered_map<int, uint32_t> m_owners;        // sequence number -> element
};
