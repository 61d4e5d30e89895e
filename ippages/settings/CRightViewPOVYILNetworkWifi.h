#pragma once
#include "ippages/settings/CRightViewPOVYILPlaceholder.h"

class CRightViewPOVYILNetworkWifi : public CRightViewPOVYILPlaceholder
{
public:
    explicit CRightViewPOVYILNetworkWifi(QWidget* pParent = nullptr)
        : CRightViewPOVYILPlaceholder("CRightViewPOVYILNetworkWifi", 0, pParent)
    {
    }
};
