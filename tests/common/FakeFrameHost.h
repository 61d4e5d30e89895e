#pragma once
// A frame host without a main window: it records what views, pages and
// dialogs ask of the frame and answers from a tree map the test fills. Its
// IP-thermostat table has a real agent (replies go to the active document)
// and records logins and subscriptions in place of sending them.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "common/AgentTable.h"
#include "ipstat/CPovYilCopyEngine.h"
#include "uicore/CFrameHost.h"
#include "uicore/IPovYilTable.h"

namespace test {

class FakePovYilTable : public IPovYilTable
{
public:
    CPovYilAgent& GetAgent() override { return m_table.agent; }
    CPovYilCopyEngine& GetCopyEngine() override { return m_copyEngine; }

    // Records the thermostat and answers the next sequence number; the test
    // delivers the login's reply with it when it wants one.
    int SendLogin(uint32_t dwID) override
    {
        logins.push_back(dwID);
        return nNextLoginSeq++;
    }
    void Subscribe(plat::HWND hWnd) override { subscribers.insert(hWnd); }
    void Unsubscribe(plat::HWND hWnd) override { subscribers.erase(hWnd); }
    void CopyPages(uint32_t dwSource, const std::vector<uint32_t>& targets) override
    {
        copies.emplace_back(dwSource, targets);
    }
    void CancelCopies() override { ++nCancelledCopies; }

    std::vector<uint32_t> logins;
    // Far above the proxy's own numbers, so a login's never meets a request's.
    int nNextLoginSeq = 900001;
    std::set<plat::HWND> subscribers;
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> copies;
    int nCancelledCopies = 0;

private:
    AgentTable m_table;
    CPovYilCopyEngine m_copyEngine{m_table.agent};
};

class FakeFrameHost : public CFrameHost
{
public:
    IPovYilTable* GetPovYilTable() override { return bHasPovYilTable ? &povyil : nullptr; }
    uint32_t GetTreeParentID(uint32_t dwID) override
    {
        const auto it = treeParents.find(dwID);
        return it == treeParents.end() ? 0 : it->second;
    }
    void ShowInTree(uint32_t dwID) override { shownInTree.push_back(dwID); }
    void RefreshAll() override { ++nRefreshAll; }
    void RequestClock(uint32_t dwController, bool bAsk) override { clockRequests.emplace_back(dwController, bAsk); }
    void ApplyPollingSettings() override { ++nApplyPolling; }

    FakePovYilTable povyil;
    bool bHasPovYilTable = true;
    // Item -> parent as the tree holds them; an item not in it has no tree item.
    std::map<uint32_t, uint32_t> treeParents;
    std::vector<uint32_t> shownInTree;
    int nRefreshAll = 0;
    std::vector<std::pair<uint32_t, bool>> clockRequests;
    int nApplyPolling = 0;
};

// Installs a host for its lifetime.
class FrameHostScope
{
public:
    explicit FrameHostScope(CFrameHost& host) { SetFrameHost(&host); }
    ~FrameHostScope() { SetFrameHost(nullptr); }
    FrameHostScope(const FrameHostScope&) = delete;
    FrameHostScope& operator=(const FrameHostScope&) = delete;
};

// A fake host installed while it lives.
struct InstalledFakeFrame : FakeFrameHost
{
    FrameHostScope scope{*this};
};

} // namespace test
