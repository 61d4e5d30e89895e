#pragma once
// Waits until every request queued so far on an element's line has come back
// and been handled: a line runs its requests one after another, so a request
// sent now comes back after them.
#include <cstdint>
#include <memory>

struct SPovYilValue;

namespace test {

// Sends nCommand with pRecord (none: on a serial line such a request sends
// nothing and only comes back) and waits for its reply; false when it could
// not be sent or did not come back.
bool DrainLine(uint32_t dwElement, int nCommand, std::unique_ptr<SPovYilValue> pRecord = nullptr);

} // namespace test
