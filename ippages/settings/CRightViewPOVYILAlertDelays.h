#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILAlertDelays : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILAlertDelays(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILAlertDelays", 0, pParent)
    {
    }
};
