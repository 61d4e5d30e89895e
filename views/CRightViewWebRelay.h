#pragma once
#include "views/CRightViewPlaceholder.h"

class CRightViewWebRelay : public CRightViewPlaceholder
{
public:
    explicit CRightViewWebRelay(QWidget* pParent = nullptr)
        : CRightViewPlaceholder("CRightViewWebRelay", 0, pParent)
    {
    }
};
