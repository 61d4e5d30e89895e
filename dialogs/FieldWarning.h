#pragma once
// A refused input field: a balloon tip at its centre for ten seconds, with
// the information icon unless told, and the keyboard focus back on it.
#include <QString>

#include "platform/BalloonTip.h"

class QWidget;

void WarnAtField(QWidget* pField, const QString& strTitle, const QString& strText,
                 plat::BalloonIcon icon = plat::BalloonIcon::Information);
