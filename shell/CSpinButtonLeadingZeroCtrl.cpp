/*
 * Makes the buddy show each value zero-padded to two digits.
 */
#include "shell/CSpinButtonLeadingZeroCtrl.h"

CSpinButtonLeadingZeroCtrl::CSpinButtonLeadingZeroCtrl(QWidget* pParent) : plat::CSpinButtonCtrl(pParent)
{
    SetBuddyFormat(QStringLiteral("%02d"));
}
