/*
 * Runs the cloud account dialog. OK checks that both fields are filled, hands them to the import
 * job and starts its query, with the dialog's window as the receiver of the answer. The answer
 * arrives as WMU_CLOUD_REFRESH_DONE and is ignored unless it belongs to the current transfer. A
 * successful import closes the dialog with OK; otherwise the dialog stays open with the password
 * field emptied.
 */
#include "dialogs/CImportPovYilDlg.h"

#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"

CImportPovYilDlg::CImportPovYilDlg(bool bRefreshOnly, QWidget* pParent)
    : plat::CDialog(IDD, pParent)
    , m_bRefreshOnly(bRefreshOnly)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Import Thermostats"));
    BuildForm(Column{
        Grid{{Label(QStringLiteral("User Name")), Edit(IDC_USER).MinWidth(240)},
             {Label(QStringLiteral("Password")), Edit(IDC_PASSWORD).Password()}},
        Box(QStringLiteral("Address Type"), Column{Radio(IDC_INTERNET, QStringLiteral("Internet  (External)")),
                                                   Radio(IDC_LAN, QStringLiteral("LAN  (Internal)"))}),
        Stretch(),
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(),
            Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
    // One transfer at a time: OK waits for the answer of the last one.
    Controls().OnUpdateUI(plat::IDOK, [this](plat::CCmdUI& ui) { ui.Enable(!m_import.IsRunning()); });
}

CImportPovYilDlg::~CImportPovYilDlg()
{
    // Stops any transfer still running before the job it reports to is destroyed.
    m_import.Cancel();
}

bool CImportPovYilDlg::OnInitDialog()
{
    // Internet is chosen at first, and the choice is read only when the answer arrives.
    CheckRadioButton(IDC_INTERNET, IDC_LAN, IDC_INTERNET);
    SetDlgItemText(IDC_USER, m_import.m_strUser);
    SetDlgItemText(IDC_PASSWORD, m_import.m_strPassword);
    GetDlgItem(IDC_USER)->setFocus();
    return false;
}

void CImportPovYilDlg::OnOK()
{
    // OK can still arrive through the Enter key while OK is disabled, so a running transfer is
    // checked here too.
    if (m_import.IsRunning())
        return;
    const QString strUser = GetDlgItemText(IDC_USER);
    const QString strPassword = GetDlgItemText(IDC_PASSWORD);
    if (strUser.isEmpty()) {
        plat::AfxMessageBox(QStringLiteral("User name name cannot be empty."));
        return;
    }
    if (strPassword.isEmpty()) {
        plat::AfxMessageBox(QStringLiteral("Password cannot be empty."));
        return;
    }
    // The job keeps the fields only once both are non-empty.
    m_import.m_strUser = strUser;
    m_import.m_strPassword = strPassword;
    m_import.m_bRefreshOnly = m_bRefreshOnly;
    m_import.queryWebserver(GetSafeHwnd());
    // Disables OK now that a transfer is running.
    UpdateDialogControls();
}

void CImportPovYilDlg::OnCancel()
{
    // Waits for the transfer's callbacks, so no answer reaches a closed dialog.
    m_import.Cancel();
    plat::CDialog::OnCancel();
}

plat::LRESULT CImportPovYilDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    if (msg == WMU_CLOUD_REFRESH_DONE) {
        OnRefreshDone(wParam);
        return 0;
    }
    return plat::CDialog::WindowProc(msg, wParam, lParam);
}

void CImportPovYilDlg::OnRefreshDone(plat::WPARAM wParam)
{
    // The answer of a cancelled transfer may still arrive.
    if (!m_import.IsCurrentReply(wParam))
        return;
    // Read at answer time, so a change of the address type while waiting still counts.
    m_import.m_bUseWan = IsDlgButtonChecked(IDC_INTERNET) == plat::BST_CHECKED;
    const bool bImported = m_import.ProcessReply();
    // The password is cleared after every answer, successful or not.
    SetDlgItemText(IDC_PASSWORD, QString());
    UpdateDialogControls();
    if (bImported)
        EndDialog(plat::IDOK);
}
