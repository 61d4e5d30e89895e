/*
 * Keeps the installed host in a file-level pointer. FrameHost falls back to one static neutral
 * instance.
 */
#include "uicore/CFrameHost.h"

namespace {

CFrameHost* g_pHost = nullptr;

} // namespace

CFrameHost& FrameHost()
{
    static CFrameHost neutral;
    return g_pHost ? *g_pHost : neutral;
}

void SetFrameHost(CFrameHost* pHost)
{
    g_pHost = pHost;
}
