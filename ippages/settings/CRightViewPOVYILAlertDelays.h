#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILAlertDelays : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILAlertDelays(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILAlertDelays", 0, pParent)
    {
    }
};
