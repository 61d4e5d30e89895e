#pragma once
// A window subscribed to the IP-thermostat table's results: each one it is
// told of goes to a callback, with the window's handle and the element id.
#include <functional>

#include "ipstat/SCommandResult.h"
#include "platform/MessageTarget.h"
#include "uicore/WindowMessages.h"

namespace stest {

class PovYilResultTap : public plat::MessageTarget
{
public:
    using Told = std::function<void(plat::HWND hSelf, uint32_t dwID, const SCommandResult& result)>;
    explicit PovYilResultTap(Told told) : m_told(std::move(told)) {}

    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        if (msg != WMU_POVYIL_RESULT)
            return MessageTarget::WindowProc(msg, wParam, lParam);
        m_told(GetSafeHwnd(), uint32_t(wParam), *reinterpret_cast<const SCommandResult*>(lParam));
        return 0;
    }

private:
    Told m_told;
};

} // namespace stest
