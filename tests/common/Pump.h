#pragma once
#include <functional>

namespace test {

// Runs the calling thread's posted events until done() holds or nMilliseconds
// pass; returns done(). For tests that wait on queued messages or timers.
bool PumpUntil(const std::function<bool()>& done, int nMilliseconds = 5000);
// Runs the calling thread's posted events for nMilliseconds.
void PumpFor(int nMilliseconds);

} // namespace test
