#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILNetwork : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILNetwork(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILNetwork", 0, pParent)
    {
    }
};
