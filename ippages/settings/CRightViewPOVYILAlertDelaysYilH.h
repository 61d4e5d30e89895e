#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILAlertDelaysYilH : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILAlertDelaysYilH(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILAlertDelaysYilH", 0, pParent)
    {
    }
};
