#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILRemote : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILRemote(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILRemote", 0, pParent)
    {
    }
};
