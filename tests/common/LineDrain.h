#pragma once
// Waits until every request queued so far on an element's line has come back
// and been handled: a line runs its requests one after another, so a request
// sent now comes back after them.
#include <cstdint>
#include <memory>

#include "platform/MessageTarget.h"

struct SPovYilValue;

namespace test {

// The reply window of one request of nCommand: frees the request when it
// comes back and says so.
class ReplyMarker : public plat::MessageTarget
{
public:
    explicit ReplyMarker(int nCommand) : m_nCommand(nCommand) {}
    bool bBack = false;

    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    const int m_nCommand;
};

// Sends nCommand with pRecord (none: on a serial line such a request sends
// nothing and only comes back) and waits for its reply; false when it could
// not be sent or did not come back.
bool DrainLine(uint32_t dwElement, int nCommand, std::unique_ptr<SPovYilValue> pRecord = nullptr);

} // namespace test
