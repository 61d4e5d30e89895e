/*
 * Asks for the technical support password and closes with OK only when it matches. A wrong entry
 * shows a message and puts the focus back in the field, leaving the dialog open.
 */
#include "dialogs/CTechSupportDlg.h"

#include <QCryptographicHash>

#include "platform/CJovSettings.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"

CTechSupportDlg::CTechSupportDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Technical Support Features"));
    BuildForm(Column{
        Label(QStringLiteral("Please enter the password to enable technical support features.")).Wrap(),
        Edit(IDC_CODE).Password().MinWidth(240),
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
}

bool CTechSupportDlg::IsAccessCode(const QString& strCode)
{
    // The SHA-256 of the typed text as UTF-8, in lowercase hex, is compared with the digest kept
    // in the settings. That stored digest is trimmed and lowercased first, so its case and
    // surrounding blanks don't matter.
    const QByteArray digest = QCryptographicHash::hash(strCode.toUtf8(), QCryptographicHash::Sha256).toHex();
    return digest == settings::TechSupportCodeDigest.Read().trimmed().toLower().toLatin1();
}

void CTechSupportDlg::OnOK()
{
    if (!IsAccessCode(GetDlgItemText(IDC_CODE))) {
        plat::AfxMessageBox(QStringLiteral("Password is incorrect."));
        GetDlgItem(IDC_CODE)->setFocus();
        return;
    }
    plat::CDialog::OnOK();
}
