#include "model/CJovDocHost.h"

#include "comm/CProxy.h"

bool CJovDocHost::ControllerExists(uint32_t dwID)
{
    return CProxy::Get().ControllerExists(dwID);
}

void CJovDocHost::FreeController(uint32_t dwID)
{
    CProxy::Get().FreeController(dwID);
}

bool CJovDocHost::BuildNewController(uint32_t dwID, int nMode, uint16_t wKind, const QString& strTarget, int nPort)
{
    return CProxy::Get().BuildNewController(dwID, static_cast<uint16_t>(nMode), wKind, strTarget, nPort);
}
