#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILRemote : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILRemote(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILRemote", 0, pParent)
    {
    }
};
