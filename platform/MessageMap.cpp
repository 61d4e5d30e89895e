/*
 * Looks up message handlers: a map keeps its entries in declaration order, each matching a range
 * of numbers or a sorted set of them, and DispatchThroughMap walks from the receiver's own map
 * through its bases, running the first match. MakeEntry normalizes an entry once, when a map is
 * built.
 */
#include "platform/MessageMap.h"

#include <algorithm>

namespace plat {

bool MessageEntry::Matches(UINT msg) const
{
    // The range check rejects most numbers before the binary search, which needs ids sorted as
    // MakeEntry leaves them.
    if (msg < nFirst || msg > nLast)
        return false;
    return ids.empty() || std::binary_search(ids.begin(), ids.end(), msg);
}

MessageMap::MessageMap(const MessageMap* base, std::initializer_list<MessageEntry> entries)
    : m_base(base)
    , m_entries(entries)
{
}

const MessageEntry* MessageMap::Find(UINT msg) const
{
    for (const MessageEntry& entry : m_entries) {
        if (entry.Matches(msg))
            return &entry;
    }
    return nullptr;
}

bool MessageReceiver::DispatchThroughMap(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->Base()) {
        if (const MessageEntry* entry = map->Find(msg)) {
            result = entry->handler(*this, msg, wParam, lParam);
            return true;
        }
    }
    return false;
}

namespace detail {

MessageEntry MakeEntry(UINT nFirst, UINT nLast, std::vector<UINT> ids, MessageEntry::Handler handler)
{
    MessageEntry entry;
    if (!ids.empty()) {
        // Sorting and removing duplicates make binary_search valid, and the range shrinks to the
        // smallest and largest id: {5, 3, 5} gives ids {3, 5} with range 3 to 5.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        nFirst = ids.front();
        nLast = ids.back();
    }
    entry.nFirst = nFirst;
    entry.nLast = nLast;
    entry.ids = std::move(ids);
    entry.handler = std::move(handler);
    return entry;
}

} // namespace detail

} // namespace plat
