#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILStatus : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILStatus(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILStatus", 0, pParent)
    {
    }
};
