#include "dialogs/CCredentialsDlg.h"

#include "platform/Format.h"
#include "platform/UiLayout.h"

CCredentialsDlg::CCredentialsDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Credentials Required"));
    BuildForm(Column{
        Label(IDC_MESSAGE, QString()).Wrap(),
        Grid{{Label(QStringLiteral("User name:")), Edit(IDC_USER)},
             {Label(QStringLiteral("Password:")), Edit(IDC_PASSWORD).Password()}},
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
}

bool CCredentialsDlg::OnInitDialog()
{
    SetDlgItemText(IDC_MESSAGE, m_strMessage.isEmpty()
                                    ? plat::Format(u"Thermostat %s requires user name and password", m_strStatName)
                                    : m_strMessage);
    SetDlgItemText(IDC_USER, m_strUser);
    SetDlgItemText(IDC_PASSWORD, m_strPassword);
    GetDlgItem(IDC_USER)->setFocus();
    return false;
}

void CCredentialsDlg::OnOK()
{
    m_strUser = GetDlgItemText(IDC_USER);
    m_strPassword = GetDlgItemText(IDC_PASSWORD);
    plat::CDialog::OnOK();
}
