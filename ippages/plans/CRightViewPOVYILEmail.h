#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILEmail : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILEmail(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILEmail", 0, pParent)
    {
    }
};
