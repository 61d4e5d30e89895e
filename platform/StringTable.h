#pragma once
#include <QString>

namespace plat {

// Text of a string-table id; empty when the id is unknown.
QString LoadString(unsigned id);
// True when the table holds the id.
bool HasString(unsigned id);

} // namespace plat
