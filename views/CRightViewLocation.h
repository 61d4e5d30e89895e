#pragma once
#include "views/CRightViewPlaceholder.h"

class CRightViewLocation : public CRightViewPlaceholder
{
public:
    explicit CRightViewLocation(QWidget* pParent = nullptr)
        : CRightViewPlaceholder("CRightViewLocation", 0, pParent)
    {
    }
};
