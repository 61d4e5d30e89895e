#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILVacation : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILVacation(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILVacation", 0, pParent)
    {
    }
};
