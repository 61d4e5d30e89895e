#include "shell/CIntEdit.h"

#include <QKeyEvent>

#include "shell/CFloatEdit.h"

CIntEdit::CIntEdit(QWidget* pParent) : QLineEdit(pParent) {}

bool CIntEdit::AcceptsChar(QChar c) const
{
    if (c == u'\b')
        return BackspaceAllowed(*this);
    if (c == u'-')
        return !text().startsWith(u'-') && cursorPosition() == 0 && !hasSelectedText();
    return c >= u'0' && c <= u'9';
}

void CIntEdit::keyPressEvent(QKeyEvent* pEvent)
{
    const QString strTyped = TypedText(*pEvent);
    if (!strTyped.isEmpty() && (strTyped.size() != 1 || !AcceptsChar(strTyped[0]))) {
        pEvent->accept();
        return;
    }
    QLineEdit::keyPressEvent(pEvent);
}
