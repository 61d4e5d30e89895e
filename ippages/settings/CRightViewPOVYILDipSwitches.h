#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILDipSwitches : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILDipSwitches(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILDipSwitches", 0, pParent)
    {
    }
};
