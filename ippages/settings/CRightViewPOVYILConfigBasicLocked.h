#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILConfigBasicLocked : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILConfigBasicLocked(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILConfigBasicLocked", 0, pParent)
    {
    }
};
