#pragma once
#include "ippages/settings/CRightViewPOVYILConfigBasic.h"

// DIP switch 4 on: the setpoint limits are locked, so the page has no group for them.
class CRightViewPOVYILConfigBasicLocked : public CRightViewPOVYILConfigBasic
{
public:
    explicit CRightViewPOVYILConfigBasicLocked(QWidget* pParent = nullptr)
        : CRightViewPOVYILConfigBasic(IDD_LOCKED, pParent)
    {
    }
};
