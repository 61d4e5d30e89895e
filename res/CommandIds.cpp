/*
 * Builds a constant table of commands from the COMMAND entries in Commands.inc, dropping each
 * entry's name. Callers can read the whole table or find one command by id.
 */
#include "res/CommandIds.h"

#include <algorithm>

namespace res {

namespace {

constexpr SCommand kCommands[] = {
#define COMMAND(name, id, text, keys, prompt) {id, text, keys, prompt},
#include "res/Commands.inc"
#undef COMMAND
};

} // namespace

std::span<const SCommand> Commands()
{
    return kCommands;
}

const SCommand* FindCommand(unsigned nID)
{
    // This is a linear search. With duplicate ids, the first entry in Commands.inc wins, and an
    // unknown id returns nullptr.
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [nID](const SCommand& c) { return c.nID == nID; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

} // namespace res
