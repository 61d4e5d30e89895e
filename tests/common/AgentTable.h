#pragma once
// The IP-thermostat table as the agent sees it: every reply from 40000 to
// 40500 goes to the agent first.
#include "ipstat/CPovYilAgent.h"
#include "platform/MessageTarget.h"

namespace test {

class AgentTable : public plat::MessageTarget
{
public:
    AgentTable() { agent.m_hWnd = GetSafeHwnd(); }
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        if (msg >= 40000 && msg <= 40500 && agent.OnMessage(msg, wParam))
            return 1;
        return MessageTarget::WindowProc(msg, wParam, lParam);
    }
    CPovYilAgent agent;
};

} // namespace test
