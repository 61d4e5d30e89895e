#pragma once
#include "ippages/settings/CRightViewPOVYILConfigBasicHeatpump.h"

// DIP switches 1 and 4 on: balance points, no setpoint limits.
class CRightViewPOVYILConfigBasicHeatpumpLocked : public CRightViewPOVYILConfigBasicHeatpump
{
public:
    explicit CRightViewPOVYILConfigBasicHeatpumpLocked(QWidget* pParent = nullptr)
        : CRightViewPOVYILConfigBasicHeatpump(IDD_HEATPUMP_LOCKED, pParent)
    {
    }
};
