#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILAlertsPov : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILAlertsPov(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILAlertsPov", 0, pParent)
    {
    }
};
