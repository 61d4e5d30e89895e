/*
 * A line edit that lets typed keys through only as digits, backspace, or one decimal point, the
 * point only when the text is not empty and has none yet. It reads its text as a float and writes
 * a value back with four decimals. Keys with no text, such as the arrows, still reach QLineEdit.
 */
#include "shell/CFloatEdit.h"

#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>

#include "platform/Format.h"

QString TypedText(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Backspace)
        return QStringLiteral("\b");
    return event.text();
}

// Backspace is refused at the start of the text, where there is nothing before the cursor or
// selection to remove.
bool BackspaceAllowed(const QLineEdit& edit)
{
    const int nStart = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    return nStart > 0;
}

CFloatEdit::CFloatEdit(QWidget* pParent) : QLineEdit(pParent) {}

bool CFloatEdit::AcceptsChar(QChar c) const
{
    if (c == u'\b')
        return BackspaceAllowed(*this);
    if (c == u'.')
        return !text().isEmpty() && !text().contains(u'.');
    return c >= u'0' && c <= u'9';
}

void CFloatEdit::keyPressEvent(QKeyEvent* pEvent)
{
    const QString strTyped = TypedText(*pEvent);
    if (!strTyped.isEmpty() && (strTyped.size() != 1 || !AcceptsChar(strTyped[0]))) {
        pEvent->accept(); // swallowed
        return;
    }
    QLineEdit::keyPressEvent(pEvent);
}

bool CFloatEdit::GetValue(float& fValue) const
{
    // What "%f" reads: blanks, a sign, digits with a point, an exponent.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text());
    if (!match.hasMatch())
        return false;
    bool bOk = false;
    // The C locale reads a point as the decimal mark whatever the user's locale. For example, "
    // 12.5kg" gives 12.5.
    const double d = QLocale::c().toDouble(match.captured(1), &bOk);
    if (!bOk)
        return false;
    fValue = float(d);
    return true;
}

float CFloatEdit::GetValueOrZero() const
{
    float f = 0;
    return GetValue(f) ? f : 0.0f;
}

void CFloatEdit::SetValue(double dValue)
{
    setText(plat::Format(u"%.4f", dValue));
}
