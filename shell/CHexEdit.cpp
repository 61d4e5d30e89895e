/*
 * Edit for a hexadecimal number. Typing is filtered key by key through AcceptsChar. The text is
 * read leniently into an unsigned 32-bit value, and SetValue writes a value back as eight digits.
 */
#include "shell/CHexEdit.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <cstdint>

#include "platform/Format.h"
#include "uicore/CFloatEdit.h"

CHexEdit::CHexEdit(QWidget* pParent) : QLineEdit(pParent) {}

bool CHexEdit::AcceptsChar(QChar c) const
{
    const bool bHex = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    // With a selection, the typed digit replaces it, so the eight-digit limit applies only when
    // nothing is selected.
    return bHex && (hasSelectedText() || text().size() < MAX_DIGITS);
}

void CHexEdit::keyPressEvent(QKeyEvent* pEvent)
{
    // A refused key is accepted here, so the base edit never inserts it; every other key goes on
    // to QLineEdit.
    if (RefusesTyping(*pEvent, [this](QChar c) { return AcceptsChar(c); })) {
        pEvent->accept();
        return;
    }
    QLineEdit::keyPressEvent(pEvent);
}

bool CHexEdit::GetValue(unsigned& nValue) const
{
    // What "%x" reads: blanks, a sign, an optional 0x, hexadecimal digits.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(0[xX])?([0-9a-fA-F]+)"));
    const QRegularExpressionMatch match = number.match(text());
    if (!match.hasMatch())
        return false;
    // Accumulated in 64 bits and cut to the low 32 after each digit, so only the last eight digits
    // count: "123456789" gives 0x23456789.
    uint64_t n = 0;
    for (QChar c : match.captured(3)) {
        n = (n << 4) | uint64_t(QString(c).toUInt(nullptr, 16));
        n &= 0xFFFFFFFFull;
    }
    // A minus sign negates modulo 2^32, so "-1" gives 0xFFFFFFFF. Text after the digits is
    // ignored, and "0x" alone reads as 0.
    nValue = match.captured(1) == u"-" ? 0u - unsigned(n) : unsigned(n);
    return true;
}

unsigned CHexEdit::GetValueOrZero() const
{
    unsigned n = 0;
    return GetValue(n) ? n : 0u;
}

void CHexEdit::SetValue(unsigned nValue)
{
    setText(plat::Format(u"%08x", nValue));
}
