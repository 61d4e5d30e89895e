#pragma once
// The agent's senders of chosen commands as plain values, so that a table
// of page rows can name the commands each row reads and writes:
//   {ReadOf<CMD_RAHI>(), WriteOf<CMD_WAHI>()}
// A row then calls row.read.fn(agent, id) or row.write.fn(agent, id, rec).
#include <cstdint>
#include <memory>

#include "ipstat/CPovYilAgent.h"

using PovYilReadFn = int (*)(CPovYilAgent& agent, uint32_t dwID);
// The record must be the command's own kind; one of another kind is not
// sent (0) and, like a refused one, stays with the caller.
using PovYilWriteFn = int (*)(CPovYilAgent& agent, uint32_t dwID, std::unique_ptr<SPovYilValue>& rec);

struct SPovYilRead
{
    int nCmd = 0;
    PovYilReadFn fn = nullptr;
};
struct SPovYilWrite
{
    int nCmd = 0;
    PovYilWriteFn fn = nullptr;
};

namespace povyilsenders {

template <int N>
int Read(CPovYilAgent& agent, uint32_t dwID)
{
    return agent.Read<N>(dwID);
}

template <int N>
int Write(CPovYilAgent& agent, uint32_t dwID, std::unique_ptr<SPovYilValue>& rec)
{
    using Record = typename PovYilCommand<N>::Record;
    auto* pTyped = dynamic_cast<Record*>(rec.get());
    if (!pTyped)
        return 0;
    rec.release();
    std::unique_ptr<Record> typed(pTyped);
    const int nSeq = agent.Write<N>(dwID, typed);
    rec.reset(typed.release());
    return nSeq;
}

} // namespace povyilsenders

template <int N>
constexpr SPovYilRead ReadOf()
{
    return {N, &povyilsenders::Read<N>};
}

template <int N>
constexpr SPovYilWrite WriteOf()
{
    return {N, &povyilsenders::Write<N>};
}
