#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILAlertDelaysYilH : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILAlertDelaysYilH(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILAlertDelaysYilH", 0, pParent)
    {
    }
};
