#pragma once
#include "ippages/settings/CRightViewPOVYILAlertDelays.h"

// The first family: humidity, three auxiliary sensors and two LED inputs as well.
class CRightViewPOVYILAlertDelaysPov : public CRightViewPOVYILAlertDelays
{
public:
    explicit CRightViewPOVYILAlertDelaysPov(QWidget* pParent = nullptr)
        : CRightViewPOVYILAlertDelays(IDD_POV, DelayRowsPov(), pParent)
    {
    }
};
