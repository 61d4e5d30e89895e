#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILAlertDelaysPov : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILAlertDelaysPov(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILAlertDelaysPov", 0, pParent)
    {
    }
};
