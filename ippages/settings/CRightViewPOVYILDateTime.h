#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILDateTime : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILDateTime(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILDateTime", 0, pParent)
    {
    }
};
