#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILConfigBasicHeatpump : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILConfigBasicHeatpump(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILConfigBasicHeatpump", 0, pParent)
    {
    }
};
