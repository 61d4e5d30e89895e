/*
 * Looks up UI strings by numeric id in one table, built on first use from the string resource list
 * and the prompts of the command list.
 */
#include "platform/StringTable.h"

#include "res/CommandIds.h"

#include <unordered_map>

namespace plat {

namespace {

const std::unordered_map<unsigned, const char16_t*>& Table()
{
    static const std::unordered_map<unsigned, const char16_t*> table = [] {
        // These entries come first, and emplace below never overwrites, so a command prompt whose
        // id already has a string is ignored.
        std::unordered_map<unsigned, const char16_t*> t = {
#define STR(name, id, text) {id, text},
#include "res/strings/all.inc"
#undef STR
        };
        // A command's prompt is the string of its id.
        for (const res::SCommand& command : res::Commands())
            if (command.pszPrompt)
                t.emplace(command.nID, command.pszPrompt);
        return t;
    }();
    return table;
}

} // namespace

QString LoadString(unsigned id)
{
    const auto& table = Table();
    auto it = table.find(id);
    return it == table.end() ? QString() : QString::fromUtf16(it->second);
}

bool HasString(unsigned id)
{
    return Table().count(id) != 0;
}

} // namespace plat
