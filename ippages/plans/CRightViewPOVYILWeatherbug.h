/*
 * A page without content of its own: it hands its class name and 0 to the placeholder base.
 */
#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILWeatherbug : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILWeatherbug(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILWeatherbug", 0, pParent)
    {
    }
};
