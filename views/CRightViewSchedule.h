#pragma once
#include "views/CRightViewPlaceholder.h"

class CRightViewSchedule : public CRightViewPlaceholder
{
public:
    explicit CRightViewSchedule(QWidget* pParent = nullptr)
        : CRightViewPlaceholder("CRightViewSchedule", 0, pParent)
    {
    }
};
