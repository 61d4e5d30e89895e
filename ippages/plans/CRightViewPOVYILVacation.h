#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILVacation : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILVacation(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILVacation", 0, pParent)
    {
    }
};
