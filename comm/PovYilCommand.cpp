/*
 * Gathers every catalogue row into one table of id, name, wire mnemonic, form and method flag, and
 * looks ids up in it by binary search. The search relies on the catalogue listing its ids in
 * ascending order.
 */
#include "comm/PovYilCommand.h"

#include <algorithm>
#include <iterator>

namespace {

// The catalogue's method column pastes onto METHOD_, so M or S gives true and an empty column
// gives METHOD__, false.
#define METHOD_M true
#define METHOD_S true
#define METHOD__ false
const PovYilCommandInfo g_commands[] = {
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) \
    {id, #name, #wire, PovYilForm::form, METHOD_##method},
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND
};

} // namespace

const PovYilCommandInfo* FindPovYilCommand(int nId)
{
    // Finds the first row whose id is not below nId; with rows 10 and 20 and nId 15 it lands on
    // 20.
    auto it = std::lower_bound(std::begin(g_commands), std::end(g_commands), nId,
                               [](const PovYilCommandInfo& c, int id) { return c.nId < id; });
    // Null unless the found row holds exactly nId, as in the 15 example, or when nId is above
    // every row.
    return it != std::end(g_commands) && it->nId == nId ? it : nullptr;
}

const PovYilCommandInfo* PovYilCommands(int& nCount)
{
    nCount = static_cast<int>(std::size(g_commands));
    return g_commands;
}
