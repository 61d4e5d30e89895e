/*
 * Spreads one round of element polls over an interval: Offset gives each id a fixed moment, Start
 * merges a new round with what the last one has not reached, and TakeDue hands out the ids whose
 * moments have passed. The slots stay sorted by moment, so m_nNext alone marks what has been
 * taken.
 */
#include "shell/CPollSpread.h"

#include <algorithm>

uint32_t CPollSpread::Offset(uint32_t dwID, uint32_t nIntervalMs)
{
    // The golden-ratio multiple of the id, as a fraction of the interval:
    // ids one step apart, whatever the step, fill the interval evenly.
    const uint32_t nFraction = dwID * 2654435769u;
    // The fraction is below 2^32, so the result is below the interval. With 1000 ms, id 0 gives 0,
    // id 1 gives 618 and id 2 gives 236.
    return uint32_t((uint64_t(nFraction) * nIntervalMs) >> 32);
}

void CPollSpread::Start(const std::vector<uint32_t>& ids, uint32_t nIntervalMs, uint64_t nNowMs)
{
    // Only slots already taken are dropped. An id that is still waiting keeps its old slot next to
    // its new one.
    m_slots.erase(m_slots.begin(), m_slots.begin() + std::ptrdiff_t(m_nNext));
    m_nNext = 0;
    m_slots.reserve(m_slots.size() + ids.size());
    for (uint32_t dwID : ids)
        m_slots.push_back({nNowMs + Offset(dwID, nIntervalMs), dwID});
    std::sort(m_slots.begin(), m_slots.end(), [](const SSlot& a, const SSlot& b) {
        // Equal moments are ordered by id, so the order is the same on every run.
        return a.nAt != b.nAt ? a.nAt < b.nAt : a.dwID < b.dwID;
    });
}

std::vector<uint32_t> CPollSpread::TakeDue(uint64_t nNowMs)
{
    std::vector<uint32_t> due;
    while (m_nNext < m_slots.size() && m_slots[m_nNext].nAt <= nNowMs)
        due.push_back(m_slots[m_nNext++].dwID);
    // Once every slot is taken, the vector is emptied, and the next Start has nothing to carry
    // over.
    if (IsDone())
        Clear();
    return due;
}

int64_t CPollSpread::TimeToNext(uint64_t nNowMs) const
{
    if (IsDone())
        return -1;
    const uint64_t nAt = m_slots[m_nNext].nAt;
    // A moment already passed counts as due now rather than as a negative wait.
    return nAt <= nNowMs ? 0 : int64_t(nAt - nNowMs);
}

void CPollSpread::Clear()
{
    m_slots.clear();
    m_nNext = 0;
}
