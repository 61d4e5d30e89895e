/*
 * Shows a message and two edits for a thermostat login. On OK both texts are checked with
 * CheckDeviceText before they are copied back to the public members. A refused text keeps the
 * dialog open with a warning at its field. The user name is checked first, so when both fail only
 * its warning shows.
 */
#include "dialogs/CCredentialsDlg.h"

#include "dialogs/FieldWarning.h"
#include "model/DeviceText.h"
#include "platform/Format.h"
#include "platform/UiLayout.h"

CCredentialsDlg::CCredentialsDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Credentials Required"));
    BuildForm(Column{
        Label(IDC_MESSAGE, QString()).Wrap(),
        Grid{{Label(QStringLiteral("User Name")), Edit(IDC_USER)},
             {Label(QStringLiteral("Password")), Edit(IDC_PASSWORD).Password()}},
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
}

bool CCredentialsDlg::OnInitDialog()
{
    // With an empty m_strMessage the line is built from the name, e.g. "Thermostat Lobby requires
    // user name and password".
    SetDlgItemText(IDC_MESSAGE, m_strMessage.isEmpty()
                                    ? plat::Format(u"Thermostat %s requires user name and password", m_strStatName)
                                    : m_strMessage);
    SetDlgItemText(IDC_USER, m_strUser);
    SetDlgItemText(IDC_PASSWORD, m_strPassword);
    return true;
}

void CCredentialsDlg::OnOK()
{
    const QString strUser = GetDlgItemText(IDC_USER);
    const QString strPassword = GetDlgItemText(IDC_PASSWORD);
    if (CheckDeviceText(strUser, true) != DeviceTextFault::None) {
        WarnAtField(GetDlgItem(IDC_USER), QStringLiteral("Bad User Name"),
                    QStringLiteral("The user name cannot contain a comma or control characters"));
        return;
    }
    if (CheckDeviceText(strPassword, true) != DeviceTextFault::None) {
        WarnAtField(GetDlgItem(IDC_PASSWORD), QStringLiteral("Bad Password"),
                    QStringLiteral("The password cannot contain a comma or control characters"));
        return;
    }
    // The members change only after both texts have passed the check.
    m_strUser = strUser;
    m_strPassword = strPassword;
    plat::CDialog::OnOK();
}
