#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILDateTime : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILDateTime(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILDateTime", 0, pParent)
    {
    }
};
