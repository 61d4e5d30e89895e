#pragma once
// Asks for the technical-support access code, which puts the maintenance
// commands on the Setup menu for the rest of the run.
#include "platform/CDialog.h"

class CTechSupportDlg : public plat::CDialog
{
public:
    enum : int { IDD = 534, IDC_CODE = 2179 };

    explicit CTechSupportDlg(QWidget* pParent = nullptr);

    // True for the whole code, case for case.
    static bool IsAccessCode(const QString& strCode);

    void OnOK() override;
};
