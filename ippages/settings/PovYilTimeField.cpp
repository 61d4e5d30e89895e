/*
 * Reads hours and minutes typed into masked fields, in the manner of a scanner with field widths,
 * and writes minutes back as duration text. SetupTimeField installs the mask. EnteredDigits strips
 * the colon, and HoursMinutes scans one hour digit and two minute digits. SetTimeField accepts
 * only values within the up-down's range and leaves fields the user is editing alone unless the
 * arrows moved.
 */
#include "ippages/settings/PovYilTimeField.h"

#include <QLineEdit>
#include <algorithm>

#include "comm/DaxFields.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/UserEdits.h"

namespace povyiltime {

// For example, "145" with widths {1,2} reads 1 and then 45. "1_5" reads 1 and stops at "_", so it
// returns 1.
int ScanDigitFields(QStringView text, std::initializer_list<int> widths, int* pValues)
{
    qsizetype i = 0;
    int nRead = 0;
    for (int nWidth : widths) {
        int nValue = 0;
        int nDigits = 0;
        while (nDigits < nWidth && i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            nValue = nValue * 10 + (text[i].unicode() - u'0');
            ++nDigits;
            ++i;
        }
        // Stopping at the first empty number keeps later values from being read past a blank.
        if (nDigits == 0)
            break;
        pValues[nRead++] = nValue;
    }
    return nRead;
}

int HoursMinutes(QStringView digits)
{
    int values[2] = {};
    // "145" gives 1*60+45 = 105; any count other than two gives 0.
    return ScanDigitFields(digits, {1, 2}, values) == 2 ? values[0] * 60 + values[1] : 0;
}

void SetupTimeField(QLineEdit* pEdit, int nHourDigits)
{
    if (!pEdit)
        return;
    // "9" takes any digit; the blank character shows the empty places.
    pEdit->setInputMask(QString(nHourDigits, u'9') + QStringLiteral(":99;_"));
}

QString EnteredDigits(const QLineEdit* pEdit)
{
    if (!pEdit)
        return QString();
    // The displayed text keeps the "_" blanks, so an unfinished entry stops the scan.
    QString strDigits = pEdit->displayText();
    strDigits.remove(u':');
    return strDigits;
}

int SetTimeField(QLineEdit* pEdit, plat::CSpinButtonCtrl* pSpin, int nMinutes, bool bFromArrows)
{
    if (!pEdit || !pSpin)
        return 1;
    int nLower = 0;
    int nUpper = 0;
    pSpin->GetRange(nLower, nUpper);
    // Comparing against both the min and the max accepts a range that was set in either order.
    if (nMinutes < std::min(nLower, nUpper) || nMinutes > std::max(nLower, nUpper))
        return 1;
    // A refill leaves the field and its arrows as the user set them.
    if (!bFromArrows && (!plat::ui::MayRefill(pEdit) || !plat::ui::MayRefill(pSpin)))
        return 0;
    // When the arrows moved the value, the up-down already stands there, so only the text is set.
    pEdit->setText(dax::DurationText(nMinutes));
    if (!bFromArrows)
        pSpin->SetPos(nMinutes);
    return 0;
}

int GetTimeField(const QLineEdit* pEdit)
{
    return HoursMinutes(EnteredDigits(pEdit));
}

} // namespace povyiltime
