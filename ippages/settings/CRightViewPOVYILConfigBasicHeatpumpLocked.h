#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILConfigBasicHeatpumpLocked : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILConfigBasicHeatpumpLocked(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILConfigBasicHeatpumpLocked", 0, pParent)
    {
    }
};
