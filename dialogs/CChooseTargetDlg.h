#pragma once
// Picks any number of elements for a command; each click toggles an entry,
// and nothing is chosen at start.
#include "dialogs/CChooseElementDlg.h"

class CChooseTargetDlg : public CChooseElementDlg
{
public:
    enum : int { IDD = 360, IDC_LIST = 1527 };

    explicit CChooseTargetDlg(QWidget* pParent = nullptr);

    // Replaces ids with the chosen ones, in list order; returns their number.
    int GetSelectedIds(std::vector<uint32_t>& ids) const;

    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<uint32_t> m_selected;
};
