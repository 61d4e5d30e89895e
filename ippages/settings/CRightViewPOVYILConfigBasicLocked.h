#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILConfigBasicLocked : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILConfigBasicLocked(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILConfigBasicLocked", 0, pParent)
    {
    }
};
