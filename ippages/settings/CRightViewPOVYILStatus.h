#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILStatus : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILStatus(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILStatus", 0, pParent)
    {
    }
};
