#pragma once
#include <cstdint>

namespace plat {

// Midnight (UTC) of the day this program was built, in seconds since 1970.
std::int64_t ProgramBuildTime();

} // namespace plat
