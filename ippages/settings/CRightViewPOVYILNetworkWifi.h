#pragma once
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILNetworkWifi : public CRightViewPOVYIL
{
public:
    explicit CRightViewPOVYILNetworkWifi(QWidget* pParent = nullptr)
        : CRightViewPOVYIL("CRightViewPOVYILNetworkWifi", 0, pParent)
    {
    }
};
