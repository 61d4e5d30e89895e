#pragma once
#include "ippages/settings/CRightViewPOVYILConfigBasic.h"

// DIP switch 1 on: a heat pump, with its balance points.
class CRightViewPOVYILConfigBasicHeatpump : public CRightViewPOVYILConfigBasic
{
public:
    explicit CRightViewPOVYILConfigBasicHeatpump(QWidget* pParent = nullptr)
        : CRightViewPOVYILConfigBasic(IDD_HEATPUMP, pParent)
    {
    }

protected:
    CRightViewPOVYILConfigBasicHeatpump(unsigned nIDTemplate, QWidget* pParent)
        : CRightViewPOVYILConfigBasic(nIDTemplate, pParent)
    {
    }
};
