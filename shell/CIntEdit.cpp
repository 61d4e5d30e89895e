/*
 * Filters typed keys through AcceptsChar, so the edit takes only digits and one minus sign typed
 * at the very start.
 */
#include "shell/CIntEdit.h"

#include <QKeyEvent>

#include "uicore/CFloatEdit.h"

CIntEdit::CIntEdit(QWidget* pParent) : QLineEdit(pParent) {}

bool CIntEdit::AcceptsChar(QChar c) const
{
    // A minus needs the cursor at 0, no selection and no minus already there.
    if (c == u'-')
        return !text().startsWith(u'-') && cursorPosition() == 0 && !hasSelectedText();
    return c >= u'0' && c <= u'9';
}

void CIntEdit::keyPressEvent(QKeyEvent* pEvent)
{
    if (RefusesTyping(*pEvent, [this](QChar c) { return AcceptsChar(c); })) {
        pEvent->accept();
        return;
    }
    QLineEdit::keyPressEvent(pEvent);
}
