#pragma once
// Base of every IP-thermostat page: one page element of an IP thermostat.
#include "views/CRightViewPlaceholder.h"

class CRightViewPOVYIL : public CRightViewPlaceholder
{
public:
    using CRightViewPlaceholder::CRightViewPlaceholder;

    // True while the page's element exists and has requests pending.
    bool IsBusy() override;
};
