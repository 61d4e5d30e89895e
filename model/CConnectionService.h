#pragma once
// What the document needs of the device connections. The communication layer
// implements it and installs the one in use, so the model reaches the
// controller threads without depending on that layer.
#include <QString>
#include <cstdint>

class CConnectionService
{
public:
    virtual ~CConnectionService() = default;

    virtual bool ControllerExists(uint32_t dwID) const = 0;
    virtual bool FreeController(uint32_t dwID) = 0;
    virtual bool BuildNewController(uint32_t dwID, uint16_t wMode, uint16_t wKind, const QString& strTarget,
                                    int nPort) = 0;

    // The service in use; null while none exists (connections are then
    // neither found nor built).
    static CConnectionService* GetCurrent() { return s_pCurrent; }
    static void SetCurrent(CConnectionService* pService) { s_pCurrent = pService; }

private:
    static inline CConnectionService* s_pCurrent = nullptr;
};
