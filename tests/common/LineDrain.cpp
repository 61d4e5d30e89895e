/*
 * Sends one marker request on an element's line and pumps until its reply comes back. Because the
 * line answers in order, its return means every earlier request has been handled.
 */
#include "common/LineDrain.h"

#include "comm/CProxy.h"
#include "comm/SCommandRequest.h"
#include "common/Pump.h"
#include "platform/Message.h"
#include "platform/MessageTarget.h"

namespace test {

plat::LRESULT ReplyMarker::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    // Other messages go to the base procedure, so only the marker's own command sets bBack.
    if (msg != plat::UINT(m_nCommand))
        return MessageTarget::WindowProc(msg, wParam, lParam);
    plat::TakePayload<SCommandRequest>(wParam);
    bBack = true;
    return 0;
}

bool DrainLine(uint32_t dwElement, int nCommand, std::unique_ptr<SPovYilValue> pRecord)
{
    ReplyMarker marker(nCommand);
    if (CProxy::Get().SendCommand(nCommand, dwElement, marker.GetSafeHwnd(), pRecord) == 0)
        return false;
    return PumpUntil([&] { return marker.bBack; });
}

} // namespace test
