#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILEvent : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILEvent(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILEvent", 0, pParent)
    {
    }
};
