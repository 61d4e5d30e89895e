#pragma once
#include "views/CRightViewPlaceholder.h"

class CRightViewStat : public CRightViewPlaceholder
{
public:
    explicit CRightViewStat(QWidget* pParent = nullptr)
        : CRightViewPlaceholder("CRightViewStat", 0, pParent)
    {
    }
};
