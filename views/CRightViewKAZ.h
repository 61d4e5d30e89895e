#pragma once
#include "views/CRightViewPlaceholder.h"

class CRightViewKAZ : public CRightViewPlaceholder
{
public:
    explicit CRightViewKAZ(QWidget* pParent = nullptr)
        : CRightViewPlaceholder("CRightViewKAZ", 0, pParent)
    {
    }
};
