#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILGraph : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILGraph(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILGraph", 0, pParent)
    {
    }
};
