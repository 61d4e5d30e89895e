#pragma once
// Picks the element under which a new element goes; the list starts with
// its first entry chosen.
#include "dialogs/CChooseElementDlg.h"

class CChooseParentDlg : public CChooseElementDlg
{
public:
    enum : int { IDD = 271, IDC_LIST = 1164 };

    explicit CChooseParentDlg(QWidget* pParent = nullptr);

    // The first id added (callers take it without asking when it is the
    // only one); 0 when there is none.
    uint32_t GetFirstItemId() const { return m_ids.empty() ? 0 : m_ids.front(); }
    // The chosen id after OK.
    uint32_t GetSelectedId() const { return m_dwSelected; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    uint32_t m_dwSelected = 0;
};
