#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILRelay : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILRelay(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILRelay", 0, pParent)
    {
    }
};
