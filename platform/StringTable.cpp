#include "platform/StringTable.h"

#include <unordered_map>

namespace plat {

namespace {

const std::unordered_map<unsigned, const char16_t*>& Table()
{
    static const std::unordered_map<unsigned, const char16_t*> table = {
#define STR(name, id, text) {id, text},
#include "res/strings/all.inc"
#undef STR
    };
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
