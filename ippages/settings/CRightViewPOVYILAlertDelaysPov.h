#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILAlertDelaysPov : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILAlertDelaysPov(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILAlertDelaysPov", 0, pParent)
    {
    }
};
