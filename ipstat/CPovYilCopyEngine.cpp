#include "ipstat/CPovYilCopyEngine.h"

#include "ipstat/SCommandResult.h"
#include "platform/TraceLog.h"

CPovYilCopyEngine::CPovYilCopyEngine(CPovYilAgent& agent) : m_pAgent(&agent) {}

void CPovYilCopyEngine::CopyPages(uint32_t dwSource, const std::vector<uint32_t>& targets)
{
    TraceLog(3, u"%S()  copying pages is not available in this build (source dwID = %#x, %d targets)",
             "CPovYilCopyEngine::CopyPages", dwSource, int(targets.size()));
}

void CPovYilCopyEngine::StartCopy(uint32_t dwSource, uint32_t dwTarget)
{
    CopyPages(dwSource, {dwTarget});
}

void CPovYilCopyEngine::OnCommandComplete(uint32_t, const SCommandResult* pResult)
{
    if (!pResult)
        return;
    m_pending.erase(pResult->nSeq);
}

void CPovYilCopyEngine::Cancel()
{
    m_pending.clear();
}
