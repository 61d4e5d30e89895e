#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILConfigBasicHeatpumpLocked : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILConfigBasicHeatpumpLocked(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILConfigBasicHeatpumpLocked", 0, pParent)
    {
    }
};
