/*
 * The host's default proxy operations pass each request to the connection service that
 * CConnectionService::GetCurrent returns. When there is none, ControllerExists and
 * BuildNewController answer false and FreeController does nothing.
 */
#include "model/CJovDocHost.h"

#include "model/CConnectionService.h"

bool CJovDocHost::ControllerExists(uint32_t dwID)
{
    CConnectionService* pService = CConnectionService::GetCurrent();
    return pService && pService->ControllerExists(dwID);
}

void CJovDocHost::FreeController(uint32_t dwID)
{
    if (CConnectionService* pService = CConnectionService::GetCurrent())
        pService->FreeController(dwID);
}

bool CJovDocHost::BuildNewController(uint32_t dwID, int nMode, uint16_t wKind, const QString& strTarget, int nPort)
{
    CConnectionService* pService = CConnectionService::GetCurrent();
    return pService && pService->BuildNewController(dwID, static_cast<uint16_t>(nMode), wKind, strTarget, nPort);
}
