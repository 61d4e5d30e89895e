#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILNetwork : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILNetwork(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILNetwork", 0, pParent)
    {
    }
};
