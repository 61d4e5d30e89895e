#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILAlertsYilH : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILAlertsYilH(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILAlertsYilH", 0, pParent)
    {
    }
};
