#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILAlerts : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILAlerts(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILAlerts", 0, pParent)
    {
    }
};
