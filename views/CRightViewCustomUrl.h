#pragma once
#include "views/CRightViewPlaceholder.h"

class CRightViewCustomUrl : public CRightViewPlaceholder
{
public:
    explicit CRightViewCustomUrl(QWidget* pParent = nullptr)
        : CRightViewPlaceholder("CRightViewCustomUrl", 0, pParent)
    {
    }
};
