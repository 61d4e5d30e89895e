#include "common/LineDrain.h"

#include "comm/CProxy.h"
#include "comm/SCommandRequest.h"
#include "common/Pump.h"
#include "platform/Message.h"
#include "platform/MessageTarget.h"

namespace test {

namespace {

class ReplyMarker : public plat::MessageTarget
{
public:
    explicit ReplyMarker(int nCommand) : m_nCommand(nCommand) {}
    bool bBack = false;

    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        if (msg != plat::UINT(m_nCommand))
            return MessageTarget::WindowProc(msg, wParam, lParam);
        plat::TakePayload<SCommandRequest>(wParam);
        bBack = true;
        return 0;
    }

private:
    const int m_nCommand;
};

} // namespace

bool DrainLine(uint32_t dwElement, int nCommand, std::unique_ptr<SPovYilValue> pRecord)
{
    ReplyMarker marker(nCommand);
    if (CProxy::Get().SendCommand(nCommand, dwElement, marker.GetSafeHwnd(), pRecord) == 0)
        return false;
    return PumpUntil([&] { return marker.bBack; });
}

} // namespace test
