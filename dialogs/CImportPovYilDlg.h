#pragma once
// Asks for a cloud account and imports its thermostats, or refreshes the
// addresses of those already in the project. Stays open while the answer is
// on its way; closing it cancels the transfer.
#include "ipstat/CImportPovYil.h"
#include "platform/CDialog.h"

class CImportPovYilDlg : public plat::CDialog
{
public:
    enum : int { IDD = 491, IDC_USER = 2178, IDC_PASSWORD = 2179, IDC_INTERNET = 3320, IDC_LAN = 3321 };

    explicit CImportPovYilDlg(bool bRefreshOnly = false, QWidget* pParent = nullptr);
    ~CImportPovYilDlg() override;

    // The job: its user name and password fill the fields when the dialog opens.
    CImportPovYil& GetImport() { return m_import; }
    bool IsRefreshOnly() const { return m_bRefreshOnly; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    void OnRefreshDone(plat::WPARAM wParam);

    CImportPovYil m_import;
    bool m_bRefreshOnly;
};
