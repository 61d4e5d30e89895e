#include "dialogs/FieldWarning.h"

#include <QWidget>

// Anchors the balloon at the field's centre in the field's own coordinates and then moves the
// focus to it; a null field does nothing.
void WarnAtField(QWidget* pField, const QString& strTitle, const QString& strText, plat::BalloonIcon icon)
{
    if (!pField)
        return;
    plat::BalloonTipParams params;
    params.pAnchor = pField;
    params.ptAnchor = pField->rect().center();
    params.strTitle = strTitle;
    params.strText = strText;
    params.icon = icon;
    params.nTimeoutMs = 10000;
    plat::ShowBalloonTip(params);
    pField->setFocus();
}
