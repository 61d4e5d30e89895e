#pragma once
// Durations typed as hours and minutes into a masked field: one or two hour
// digits, a fixed colon and two minute digits, blanks shown as "_". The
// value is read from the digits the user entered, as a scanner with field
// widths reads them ("%1d%02d", "%02d%02d").
#include <QString>
#include <QStringView>
#include <initializer_list>

class QLineEdit;
namespace plat {
class CSpinButtonCtrl;
}

namespace povyiltime {

// Reads numbers from a text, each taking up to its width of digits and at
// least one; reading stops at the first that has none. Returns how many were
// read into pValues.
int ScanDigitFields(QStringView text, std::initializer_list<int> widths, int* pValues);

// Minutes from one hour digit and two minute digits ("%1d%02d"); 0 unless
// both numbers are there.
int HoursMinutes(QStringView digits);

// Makes the edit a masked field with nHourDigits hour digits.
void SetupTimeField(QLineEdit* pEdit, int nHourDigits);
// The characters at the field's digit positions, blanks as "_" (without the colon).
QString EnteredDigits(const QLineEdit* pEdit);

// A one-hour-digit field whose up-down has no buddy and holds the minutes:
// shows minutes as "h:mm" when they lie within the up-down's range (and,
// unless the arrows are moving it, moves the up-down there). 0 when shown,
// 1 when refused (the field keeps its text).
int SetTimeField(QLineEdit* pEdit, plat::CSpinButtonCtrl* pSpin, int nMinutes, bool bFromArrows);
// The minutes the field holds; 0 unless hours and minutes are both there.
int GetTimeField(const QLineEdit* pEdit);

} // namespace povyiltime
