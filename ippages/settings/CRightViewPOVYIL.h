#pragma once
// Base of every IP-thermostat page: one page element of an IP thermostat.
#include "views/CRightView.h"

class CRightViewPOVYIL : public CRightView
{
public:
    explicit CRightViewPOVYIL(unsigned nIDTemplate, QWidget* pParent = nullptr);

    // True while the page's element exists and has requests pending.
    bool IsBusy() override;
};
