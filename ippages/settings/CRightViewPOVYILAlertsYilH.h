#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILAlertsYilH : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILAlertsYilH(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILAlertsYilH", 0, pParent)
    {
    }
};
