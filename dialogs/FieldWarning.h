#pragma once
// A refused input field: a balloon tip at its centre with the information
// icon for ten seconds, and the keyboard focus back on it.
#include <QString>

class QWidget;

void WarnAtField(QWidget* pField, const QString& strTitle, const QString& strText);
