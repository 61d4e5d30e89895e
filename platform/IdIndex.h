#pragma once
// Pointers by 32-bit id, for ids handed out one after another and looked up
// many times a second in a large project: nearly all stand in a table
// indexed by the id itself, one memory read away; the few far above the
// others (a file may hold any id) in a hash map. The table grows to a few
// times the number of entries, never to an id far above them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace plat {

template <class T>
class IdIndex
{
public:
    T* Find(uint32_t nID) const
    {
        if (nID < m_table.size() && m_table[nID])
            return m_table[nID];
        if (m_far.empty())
            return nullptr;
        const auto it = m_far.find(nID);
        return it == m_far.end() ? nullptr : it->second;
    }

    // Enters the pointer for the id, in place of any before it; null removes.
    void Set(uint32_t nID, T* p)
    {
        const bool bHad = Find(nID) != nullptr;
        m_nCount += size_t(p != nullptr) - size_t(bHad);
        const size_t nLimit = std::max<size_t>(4096, 4 * m_nCount);
        if (nID < m_table.size() || (p && nID < nLimit)) {
            if (nID >= m_table.size())
                m_table.resize(std::max<size_t>(size_t(nID) + 1, 2 * m_table.size()));
            m_table[nID] = p;
            // Entered far before the table grew over it: it leaves the far map.
            if (!m_far.empty())
                m_far.erase(nID);
        } else if (p) {
            m_far[nID] = p;
        } else {
            m_far.erase(nID);
        }
    }

    void Erase(uint32_t nID) { Set(nID, nullptr); }

    void Clear()
    {
        m_table.clear();
        m_far.clear();
        m_nCount = 0;
    }

    size_t size() const { return m_nCount; }

private:
    std::vector<T*> m_table;
    std::unordered_map<uint32_t, T*> m_far;
    size_t m_nCount = 0;
};

} // namespace plat
