#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILConfigBasicHeatpump : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILConfigBasicHeatpump(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILConfigBasicHeatpump", 0, pParent)
    {
    }
};
