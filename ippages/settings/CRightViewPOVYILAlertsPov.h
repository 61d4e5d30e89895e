#pragma once
#include "ippages/settings/CRightViewPOVYILAlerts.h"

// The first family: humidity, the humidity pad, three auxiliary sensors, two
// LED inputs, the UV lamp and fresh air as well.
class CRightViewPOVYILAlertsPov : public CRightViewPOVYILAlerts
{
public:
    explicit CRightViewPOVYILAlertsPov(QWidget* pParent = nullptr)
        : CRightViewPOVYILAlerts(IDD_POV, AlertRowsPov(), pParent)
    {
    }
};
