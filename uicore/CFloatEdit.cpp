/*
 * A line edit that filters keystrokes so that only digits and a single point can be typed, and
 * that reads its text as a float. keyPressEvent passes each key to RefusesTyping. TypedText there
 * sets aside keys that type nothing, and AcceptsChar judges the one character typed. A refused key
 * is accepted and dropped. ReadFloatText parses the number at the start of the text.
 */
#include "uicore/CFloatEdit.h"

#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>

#include "platform/Format.h"

QString TypedText(const QKeyEvent& event)
{
    // Shortcuts and keys that edit or move (Return, Escape, Delete, Backspace,
    // the arrows) carry control characters or modifiers: they type nothing.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    const QString strText = event.text();
    for (QChar c : strText)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QString();
    return strText;
}

bool RefusesTyping(const QKeyEvent& event, const std::function<bool(QChar)>& accepts)
{
    const QString strTyped = TypedText(event);
    // Empty typed text (Backspace, arrows, shortcuts) is not refused and reaches QLineEdit. Text
    // of more than one character is always refused.
    return !strTyped.isEmpty() && (strTyped.size() != 1 || !accepts(strTyped[0]));
}

CFloatEdit::CFloatEdit(QWidget* pParent) : QLineEdit(pParent) {}

bool CFloatEdit::AcceptsChar(QChar c) const
{
    // The point is taken only after some text exists and only once: "12" takes it, while "" and
    // "1.5" do not. The check looks at the whole text, not at the cursor position.
    if (c == u'.')
        return !text().isEmpty() && !text().contains(u'.');
    return c >= u'0' && c <= u'9';
}

void CFloatEdit::keyPressEvent(QKeyEvent* pEvent)
{
    if (RefusesTyping(*pEvent, [this](QChar c) { return AcceptsChar(c); })) {
        pEvent->accept(); // swallowed
        return;
    }
    QLineEdit::keyPressEvent(pEvent);
}

bool ReadFloatText(const QString& strText, float& fValue)
{
    // What "%f" reads: blanks, a sign, digits with a point, an exponent.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(strText);
    if (!match.hasMatch())
        return false;
    bool bOk = false;
    // The C locale keeps the point as the decimal separator whatever the system locale is.
    const double d = QLocale::c().toDouble(match.captured(1), &bOk);
    if (!bOk)
        return false;
    fValue = float(d);
    return true;
}

bool CFloatEdit::GetValue(float& fValue) const
{
    return ReadFloatText(text(), fValue);
}

float CFloatEdit::GetValueOrZero() const
{
    float f = 0;
    // A text that holds no number reads as 0.
    return GetValue(f) ? f : 0.0f;
}

void CFloatEdit::SetValue(double dValue)
{
    // Four decimals, so 2.5 shows as "2.5000".
    setText(plat::Format(u"%.4f", dValue));
}
