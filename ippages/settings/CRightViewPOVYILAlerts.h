#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILAlerts : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILAlerts(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILAlerts", 0, pParent)
    {
    }
};
