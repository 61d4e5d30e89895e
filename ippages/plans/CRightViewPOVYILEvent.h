#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILEvent : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILEvent(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILEvent", 0, pParent)
    {
    }
};
