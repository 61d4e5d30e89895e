#pragma once
// Picks the thermostat whose settings are copied; the entry whose name
// begins with the preselect name starts chosen.
#include "dialogs/CChooseElementDlg.h"

class CChooseSourceDlg : public CChooseElementDlg
{
public:
    enum : int { IDD = 517, IDC_LIST = 3166 };

    explicit CChooseSourceDlg(QWidget* pParent = nullptr);

    // Set before the run; compared without regard to case.
    QString m_strPreselect;
    // The chosen id after OK.
    uint32_t GetSelectedId() const { return m_dwSelected; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    uint32_t m_dwSelected = 0;
};
