/*
 * Runs the dialog that enters or edits a Pov-Yil thermostat's address, port, user name and
 * password. In edit mode the fields start from m_povyil. OK checks the address, then the port,
 * then the user name, then the password. The first failure warns at its field and keeps the dialog
 * open; only when all pass are the address, port and display name written.
 */
#include "dialogs/CNewPovYilDlg.h"

#include <QLineEdit>
#include <arpa/inet.h>

#include "dialogs/EthernetChecks.h"
#include "dialogs/FieldWarning.h"
#include "model/DeviceText.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/UiLayout.h"

CNewPovYilDlg::CNewPovYilDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("New Pov-Yil Thermostat"));
    BuildForm(Column{
        Grid{{Label(QStringLiteral("IP Address")),
              Custom(IDC_ADDRESS, [](QWidget* pParent) { return new plat::CIPAddressCtrl(pParent); })},
             {Label(QStringLiteral("ASCII (API) port")), Edit(IDC_PORT).Number().Chars(7)},
             {Label(QStringLiteral("User Name")), Edit(IDC_USER)},
             {Label(QStringLiteral("Password")), Edit(IDC_PASSWORD).Password()}},
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
}

bool CNewPovYilDlg::OnInitDialog()
{
    // The address control is created by the factory passed to BuildForm, so the cast matches the
    // widget built there.
    auto* pAddress = static_cast<plat::CIPAddressCtrl*>(GetDlgItem(IDC_ADDRESS));
    pAddress->Field(0)->setFocus();
    if (m_bEditMode) {
        setWindowTitle(QStringLiteral("Edit Pov-Yil Thermostat"));
        SetDlgItemText(IDC_USER, m_povyil.strUser);
        SetDlgItemText(IDC_PASSWORD, m_povyil.strPassword);
        // The stored address is in network byte order, and ntohl turns it around for the control.
        pAddress->SetAddress(ntohl(m_povyil.addr.sin_addr.s_addr));
        SetDlgItemText(IDC_PORT, QString::number(unsigned(m_povyil.addr.sin_port)));
    }
    return false;
}

void CNewPovYilDlg::OnOK()
{
    // The user name and password go into m_povyil before any check, so they stay there even when
    // OK is refused.
    m_povyil.strUser = GetDlgItemText(IDC_USER);
    m_povyil.strPassword = GetDlgItemText(IDC_PASSWORD);

    auto* pAddress = static_cast<plat::CIPAddressCtrl*>(GetDlgItem(IDC_ADDRESS));
    std::uint32_t dwAddress = 0;
    // A bad address stops here, before the port is looked at.
    if (!ReadEthernetAddress(pAddress->GetFields(), dwAddress)) {
        WarnAtField(pAddress, QString::fromUtf16(kBadAddressTitle), QString::fromUtf16(kBadAddressText));
        return;
    }
    std::uint16_t wPort = 0;
    if (!ReadEthernetPort(GetDlgItemText(IDC_PORT), wPort)) {
        WarnAtField(GetDlgItem(IDC_PORT), QString::fromUtf16(kBadPortTitle), QString::fromUtf16(kBadPortText));
        return;
    }
    // The login line separates the user name and the password by a comma.
    if (CheckDeviceText(m_povyil.strUser, true) != DeviceTextFault::None) {
        WarnAtField(GetDlgItem(IDC_USER), QStringLiteral("Bad User Name"),
                    QStringLiteral("The user name cannot contain a comma or control characters"));
        return;
    }
    // Same rule as the user name: no comma or control characters.
    if (CheckDeviceText(m_povyil.strPassword, true) != DeviceTextFault::None) {
        WarnAtField(GetDlgItem(IDC_PASSWORD), QStringLiteral("Bad Password"),
                    QStringLiteral("The password cannot contain a comma or control characters"));
        return;
    }
    m_povyil.addr.sin_family = AF_INET;
    m_povyil.addr.sin_addr.s_addr = dwAddress;
    // The port is stored exactly as it was read and shown again the same way in edit mode.
    m_povyil.addr.sin_port = wPort;
    in_addr addr{dwAddress};
    // The display name is the dotted address, " : " and the port.
    m_povyil.strName = QStringLiteral("%1 : %2").arg(QString::fromLatin1(inet_ntoa(addr))).arg(wPort);
    plat::CDialog::OnOK();
}
