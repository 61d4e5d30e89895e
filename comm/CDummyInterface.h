#pragma once
// Stands in when no line exists: never connected, so every command for its
// controller is answered "not connected".
#include "comm/CLineInterface.h"

class CDummyInterface : public CLineInterface
{
public:
    using CLineInterface::CLineInterface;

    int ConnectTarget(const QString& strTarget, int nPort) override;
    int CloseTarget() override;
    QString GetTargetName() const override;
    int WriteBytes(const uint8_t* pBytes, int nCount) override;
};
