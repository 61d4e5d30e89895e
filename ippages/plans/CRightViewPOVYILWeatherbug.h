#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILWeatherbug : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILWeatherbug(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILWeatherbug", 0, pParent)
    {
    }
};
