#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILRelay : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILRelay(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILRelay", 0, pParent)
    {
    }
};
