#pragma once
// Asks for the user name and password of a thermostat that refused its login.
#include "platform/CDialog.h"

class CCredentialsDlg : public plat::CDialog
{
public:
    enum : int { IDD = 426, IDC_MESSAGE = 1425, IDC_USER = 2178, IDC_PASSWORD = 2179 };

    explicit CCredentialsDlg(QWidget* pParent = nullptr);

    // Set before the run; with an empty message the dialog names the thermostat.
    QString m_strMessage;
    QString m_strStatName;
    // Shown in the edits; OK copies the edits back, Cancel leaves them.
    QString m_strUser;
    QString m_strPassword;

    bool OnInitDialog() override;
    // Empty texts are taken; a comma or a control character, which the login
    // line cannot carry, is refused at its field.
    void OnOK() override;
};
