#pragma once
#include <functional>

namespace test {

// Runs the calling thread's event loop until the condition holds or the
// time is up; returns the condition's last value.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs);
// Runs the calling thread's event loop for the given time.
void PumpFor(int ms);

} // namespace test
