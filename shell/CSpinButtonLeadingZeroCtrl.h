#pragma once
// An up-down control beside an edit (its buddy): each step writes the buddy's
// value, kept within the range, with at least two digits ("05").
#include "platform/CSpinButtonCtrl.h"

class CSpinButtonLeadingZeroCtrl : public plat::CSpinButtonCtrl
{
public:
    explicit CSpinButtonLeadingZeroCtrl(QWidget* pParent = nullptr);

    // The position is about to change by nDelta (+1 up, -1 down): the buddy
    // gets its value plus the step, raised to the lower bound, then cut to
    // the upper one.
    void OnDeltaPos(int nDelta) { Press(nDelta); }
};
