#pragma once
// The IP-thermostat table as the agent sees it: every reply message goes to
// the agent first.
#include "ipstat/CPovYilAgent.h"
#include "platform/MessageTarget.h"

namespace test {

class AgentTable : public plat::MessageTarget
{
public:
    AgentTable() { agent.m_hWnd = GetSafeHwnd(); }
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        if (CPovYilAgent::IsReplyMessage(msg) && agent.OnMessage(msg, wParam))
            return 1;
        return MessageTarget::WindowProc(msg, wParam, lParam);
    }
    CPovYilAgent agent;
};

} // namespace test
