#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILEmail : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILEmail(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILEmail", 0, pParent)
    {
    }
};
