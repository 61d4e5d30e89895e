/*
 * Asks for a new name for an element. The prompt quotes the current name and the kind of element,
 * and the edit starts holding that name. OK refuses a blank entry and keeps the dialog open;
 * otherwise it stores the text in m_strNewName and closes.
 */
#include "dialogs/CRenameDlg.h"

#include <QLineEdit>

#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"

CRenameDlg::CRenameDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Rename"));
    BuildForm(Column{
        Label(IDC_PROMPT, QString()).Wrap().MinWidth(320),
        Edit(IDC_NAME),
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
}

bool CRenameDlg::OnInitDialog()
{
    SetDlgItemText(IDC_PROMPT,
                   plat::Format(u"You are about to rename \"%s\".\n\nWhat would you like the new name of this %s to be?",
                                m_strName, m_strKind));
    auto* pEdit = static_cast<QLineEdit*>(GetDlgItem(IDC_NAME));
    // A limit of zero or less leaves the edit without a limit.
    if (m_nMaxLength > 0)
        pEdit->setMaxLength(m_nMaxLength);
    pEdit->setText(m_strName);
    // All of the old name is selected, so typing replaces it.
    pEdit->selectAll();
    pEdit->setFocus();
    // Returns false after putting the focus on the edit itself.
    return false;
}

void CRenameDlg::OnOK()
{
    const QString strName = GetDlgItemText(IDC_NAME);
    // A blank name shows a message and returns focus to the edit without closing the dialog.
    if (strName.isEmpty()) {
        plat::MessageBox(this, QStringLiteral("Name cannot be blank"), QStringLiteral("Bad Name"), plat::MB_ICONEXCLAMATION);
        GetDlgItem(IDC_NAME)->setFocus();
        return;
    }
    m_strNewName = strName;
    plat::CDialog::OnOK();
}
