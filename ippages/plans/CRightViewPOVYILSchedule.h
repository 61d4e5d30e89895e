#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILSchedule : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILSchedule(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILSchedule", 0, pParent)
    {
    }
};
