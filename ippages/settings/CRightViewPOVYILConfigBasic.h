#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILConfigBasic : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILConfigBasic(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILConfigBasic", 0, pParent)
    {
    }
};
