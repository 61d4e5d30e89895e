#pragma once
// Picks the element under which a new element goes, from a list of
// candidates the caller fills with ids and names; the list is sorted by
// name and starts with its first entry chosen.
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/CDialog.h"

class CChooseParentDlg : public plat::CDialog
{
public:
    enum : int { IDD = 271, IDC_LIST = 1164, IDC_PROMPT = 1166 };

    explicit CChooseParentDlg(QWidget* pParent = nullptr);

    void AddItem(uint32_t dwID, const QString& strName);
    void SetPrompt(const QString& strPrompt) { m_strPrompt = strPrompt; }
    int GetItemCount() const { return static_cast<int>(m_ids.size()); }
    // The first id added (callers take it without asking when it is the
    // only one); 0 when there is none.
    uint32_t GetFirstItemId() const { return m_ids.empty() ? 0 : m_ids.front(); }
    // The chosen id after OK.
    uint32_t GetSelectedId() const { return m_dwSelected; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<uint32_t> m_ids;
    std::vector<QString> m_names;
    uint32_t m_dwSelected = 0;
    QString m_strPrompt;
};
