#pragma once
#include "ippages/settings/CRightViewPOVYILNetwork.h"

// The network page of a Wi-Fi model: the wireless network as well.
class CRightViewPOVYILNetworkWifi : public CRightViewPOVYILNetwork
{
public:
    explicit CRightViewPOVYILNetworkWifi(QWidget* pParent = nullptr)
        : CRightViewPOVYILNetwork(IDD_WIFI, pParent)
    {
    }
};
