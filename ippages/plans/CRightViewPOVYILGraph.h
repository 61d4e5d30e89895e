#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILGraph : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILGraph(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILGraph", 0, pParent)
    {
    }
};
