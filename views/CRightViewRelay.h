#pragma once
#include "views/CRightViewPlaceholder.h"

class CRightViewRelay : public CRightViewPlaceholder
{
public:
    explicit CRightViewRelay(QWidget* pParent = nullptr)
        : CRightViewPlaceholder("CRightViewRelay", 0, pParent)
    {
    }
};
