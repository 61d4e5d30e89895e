#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILSchedule : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILSchedule(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILSchedule", 0, pParent)
    {
    }
};
