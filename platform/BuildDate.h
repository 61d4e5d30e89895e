#pragma once
#include <QString>
#include <cstdint>

namespace plat {

// The earliest moment (seconds since 1970) at which a program whose compiler
// date ("Mmm dd yyyy", the build machine's local day) reads strCompilerDate
// can have been built; 0 for a text that is no such date.
std::int64_t EarliestBuildTime(const QString& strCompilerDate);

// EarliestBuildTime of this program.
std::int64_t ProgramBuildTime();

} // namespace plat
