#pragma once
// Picks any number of elements for a command from a list the caller fills
// with ids and names; the list is sorted by name, each click toggles an
// entry, and nothing is chosen at start.
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/CDialog.h"

class CChooseTargetDlg : public plat::CDialog
{
public:
    enum : int { IDD = 360, IDC_LIST = 1527, IDC_PROMPT = 1166 };

    explicit CChooseTargetDlg(QWidget* pParent = nullptr);

    void AddItem(uint32_t dwID, const QString& strName);
    void SetPrompt(const QString& strPrompt) { m_strPrompt = strPrompt; }
    int GetItemCount() const { return static_cast<int>(m_ids.size()); }
    // Replaces ids with the chosen ones, in list order; returns their number.
    int GetSelectedIds(std::vector<uint32_t>& ids) const;

    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<uint32_t> m_ids;
    std::vector<QString> m_names;
    std::vector<uint32_t> m_selected;
    QString m_strPrompt;
};
