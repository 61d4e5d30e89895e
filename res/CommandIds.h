#pragma once
// Command ids of the menus, keys and shortcut bar, with their menu texts and
// keys; the rows are res/Commands.inc. Code and tests use the names.
#include <span>

#define COMMAND(name, id, text, keys, prompt) constexpr unsigned name = id;
#include "res/Commands.inc"
#undef COMMAND

namespace res {

struct SCommand
{
    unsigned nID;
    const char16_t* pszMenuText; // null: no menu shows the command
    const char* pszKeys;         // null: no keys; ";" between alternatives
    const char16_t* pszPrompt;   // null: no prompt
};

// Every command, in the table's order.
std::span<const SCommand> Commands();
// Null for an id the table does not hold.
const SCommand* FindCommand(unsigned nID);

} // namespace res
