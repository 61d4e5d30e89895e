#pragma once
// What the element pickers share: a prompt over a list of elements that the
// caller fills with ids and names. The list shows the names sorted without
// regard to case, each entry carrying its id, so the order of adding does not
// matter.
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/CDialog.h"

class QListWidget;

class CChooseElementDlg : public plat::CDialog
{
public:
    enum : int { IDC_PROMPT = 1166 };

    void AddItem(uint32_t dwID, const QString& strName);
    void SetPrompt(const QString& strPrompt) { m_strPrompt = strPrompt; }
    int GetItemCount() const { return static_cast<int>(m_ids.size()); }

protected:
    // pszClass names the dialog in the log.
    CChooseElementDlg(unsigned nIDD, int nListID, const char* pszClass, const QString& strTitle,
                      const QString& strPromptText, QWidget* pParent);

    // Shows the prompt (an empty one only when bEmptyPrompt) and fills the
    // list; false when there is nothing to show.
    bool FillList(bool bEmptyPrompt);
    QListWidget* GetList() const;
    // The id of the list's current entry; 0 when there is none.
    uint32_t CurrentEntryID() const;
    // A double click on an entry presses OK.
    void OkOnDoubleClick();

    std::vector<uint32_t> m_ids;
    std::vector<QString> m_names;
    QString m_strPrompt;

private:
    int m_nListID;
    const char* m_pszClass;
};
