#pragma once
#include "ippages/settings/CRightViewPOVYILAlertDelays.h"

// A humidity model of the second family: high and low humidity as well.
class CRightViewPOVYILAlertDelaysYilH : public CRightViewPOVYILAlertDelays
{
public:
    explicit CRightViewPOVYILAlertDelaysYilH(QWidget* pParent = nullptr)
        : CRightViewPOVYILAlertDelays(IDD_YILH, DelayRowsYilH(), pParent)
    {
    }
};
