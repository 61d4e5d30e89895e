#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILDipSwitches : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILDipSwitches(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILDipSwitches", 0, pParent)
    {
    }
};
