/*
 * Line edit that sends typed commands to the main window for one element. SetPrompt shows a styled
 * prompt that the first focus clears. keyPressEvent swallows printable keys while the element id
 * is 0 and, on Enter, hands the text over in a payload.
 */
#include "dialogs/CEditInject.h"

#include <QKeyEvent>

#include "comm/CProxy.h"
#include "platform/Message.h"
#include "uicore/WindowMessages.h"

CEditInject::CEditInject(QWidget* pParent) : QLineEdit(pParent) {}

void CEditInject::SetPromptStyle(bool bPrompt)
{
    // Only the family, slant and weight change; the size stays the edit's own.
    QFont font = this->font();
    if (bPrompt) {
        font.setFamily(QStringLiteral("Arial Narrow"));
        font.setItalic(true);
        font.setWeight(QFont::Light);
    } else {
        font.setFamily(QStringLiteral("MS Shell Dlg 2"));
        font.setItalic(false);
        font.setWeight(QFont::Normal);
    }
    setFont(font);
}

void CEditInject::SetPrompt(const QString& strPrompt)
{
    // The flag is set first so the prompt text is known not to be a command.
    m_bPrompt = true;
    SetPromptStyle(true);
    setText(strPrompt);
}

void CEditInject::focusInEvent(QFocusEvent* pEvent)
{
    // Clears only the first time; text typed later survives further focus changes.
    if (m_bPrompt) {
        m_bPrompt = false;
        clear();
        SetPromptStyle(false);
    }
    QLineEdit::focusInEvent(pEvent);
}

void CEditInject::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() != Qt::Key_Return && pEvent->key() != Qt::Key_Enter) {
        // Without a connection there is nowhere to send a command to.
        if (m_dwID == 0 && !pEvent->text().isEmpty() && pEvent->text().at(0).isPrint()) {
            pEvent->accept();
            return;
        }
        QLineEdit::keyPressEvent(pEvent);
        return;
    }
    pEvent->accept(); // Enter never reaches the dialog's default button
    // Nothing is sent with no element, with the prompt still shown, or with an empty line.
    if (m_dwID == 0 || m_bPrompt || text().isEmpty())
        return;
    // The text is moved to the main window in a heap copy, and the edit is emptied before the
    // send.
    auto pText = std::make_unique<QString>(text());
    clear();
    plat::SendMessage(CProxy::Get().GetMainWnd(), WMU_INJECT_COMMAND, plat::Payload(std::move(pText)),
                      plat::LPARAM(m_dwID));
}
