#include "dialogs/FieldWarning.h"

#include "platform/BalloonTip.h"

#include <QWidget>

void WarnAtField(QWidget* pField, const QString& strTitle, const QString& strText)
{
    if (!pField)
        return;
    plat::BalloonTipParams params;
    params.pAnchor = pField;
    params.ptAnchor = pField->rect().center();
    params.strTitle = strTitle;
    params.strText = strText;
    params.icon = plat::BalloonIcon::Information;
    params.nTimeoutMs = 10000;
    plat::ShowBalloonTip(params);
    pField->setFocus();
}
