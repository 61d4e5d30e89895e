#pragma once
#include "common/Ceiling.h"

#include <functional>

namespace test {

// Runs the calling thread's posted events until done() holds; returns done().
// nCeilingMs may be raised for a case that waits out several time-outs in a
// row, never lowered (see Ceiling.h).
bool PumpUntil(const std::function<bool()>& done, int nCeilingMs = kHangCeilingMs);
// Runs the calling thread's posted events for nMilliseconds: a window in which
// something must not happen, or a lower bound on a time. Never a stand-in for
// a state that is expected to come.
void PumpFor(int nMilliseconds);

} // namespace test
