#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILAlertsPov : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILAlertsPov(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILAlertsPov", 0, pParent)
    {
    }
};
