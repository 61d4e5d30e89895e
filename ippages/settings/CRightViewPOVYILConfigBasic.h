#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILConfigBasic : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILConfigBasic(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILConfigBasic", 0, pParent)
    {
    }
};
