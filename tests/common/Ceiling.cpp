/*
 * Flags a state wait given less than the hang ceiling, without ending the case, and names the
 * constant to use.
 */
#include "common/Ceiling.h"

#include <gtest/gtest.h>

namespace test {

void RequireCeiling(int nMilliseconds)
{
    if (nMilliseconds < kHangCeilingMs)
        ADD_FAILURE() << "a wait for a state was given " << nMilliseconds << " ms; it needs at least the "
                      << kHangCeilingMs << " ms ceiling (test::kHangCeilingMs)";
}

} // namespace test
