#pragma once
// Copies the settings of IP-thermostat pages from one thermostat to others.
// The IP-thermostat table owns it and hands it every command result.
//
// Only the interface stands so far: no copy can be started yet, so the
// engine has never sent a request and every result handed to it is another
// sender's and is ignored. The readers, writers and result bookkeeping come
// with the copy task.
#include <cstdint>
#include <set>
#include <vector>

class CPovYilAgent;
struct SCommandResult;

class CPovYilCopyEngine
{
public:
    explicit CPovYilCopyEngine(CPovYilAgent& agent);

    // Starts copying the source (a thermostat: all copyable pages; a page:
    // that page) to the targets. Not available yet: logged and refused.
    void CopyPages(uint32_t dwSource, const std::vector<uint32_t>& targets);
    void StartCopy(uint32_t dwSource, uint32_t dwTarget);
    // Every IP-thermostat result, from the table; only the engine's own
    // requests (by sequence number) concern it.
    void OnCommandComplete(uint32_t dwID, const SCommandResult* pResult);
    void Cancel();
    bool IsCopying() const { return !m_pending.empty(); }
    void SetProgressDialogOpen(bool bOpen) { m_bProgressDialogOpen = bOpen; }

private:
    CPovYilAgent* m_pAgent;
    std::set<int> m_pending; // sequence numbers sent and not answered
    bool m_bProgressDialogOpen = false;
};
