#pragma once
#include "views/CRightViewPlaceholder.h"

class CRightViewScheduleRelay : public CRightViewPlaceholder
{
public:
    explicit CRightViewScheduleRelay(QWidget* pParent = nullptr)
        : CRightViewPlaceholder("CRightViewScheduleRelay", 0, pParent)
    {
    }
};
