#pragma once
#include "ippages/settings/CRightViewPOVYILAlerts.h"

// A humidity model of the second family: high and low humidity and the humidity pad as well.
class CRightViewPOVYILAlertsYilH : public CRightViewPOVYILAlerts
{
public:
    explicit CRightViewPOVYILAlertsYilH(QWidget* pParent = nullptr)
        : CRightViewPOVYILAlerts(IDD_YILH, AlertRowsYilH(), pParent)
    {
    }
};
