/*
 * Holds what the element pickers share. Callers add id and name pairs with AddItem before the run.
 * FillList, called from a subclass's OnInitDialog, hands both vectors to FillPickerList and sets
 * the prompt. CurrentEntryID reads back the id stored in the chosen entry's user data.
 */
#include "dialogs/CChooseElementDlg.h"

#include <QListWidget>

#include "dialogs/ElementPickerList.h"

CChooseElementDlg::CChooseElementDlg(unsigned nIDD, int nListID, const char* pszClass, const QString& strTitle,
                                     const QString& strPromptText, QWidget* pParent)
    : plat::CDialog(nIDD, pParent)
    , m_nListID(nListID)
    , m_pszClass(pszClass)
{
    setWindowTitle(strTitle);
    BuildForm(PickerLayout(IDC_PROMPT, strPromptText, nListID));
}

void CChooseElementDlg::AddItem(uint32_t dwID, const QString& strName)
{
    m_ids.push_back(dwID);
    m_names.push_back(strName);
}

QListWidget* CChooseElementDlg::GetList() const
{
    return static_cast<QListWidget*>(GetDlgItem(m_nListID));
}

uint32_t CChooseElementDlg::CurrentEntryID() const
{
    const QListWidgetItem* pItem = GetList()->currentItem();
    // 0 means no entry is chosen, so an element with id 0 cannot be told apart from no choice.
    return pItem ? pItem->data(Qt::UserRole).toUInt() : 0;
}

void CChooseElementDlg::OkOnDoubleClick()
{
    connect(GetList(), &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CChooseElementDlg::FillList(bool bEmptyPrompt)
{
    // The log names the subclass, for example "CChooseParentDlg::OnInitDialog".
    const QByteArray function = QByteArray(m_pszClass) + "::OnInitDialog";
    if (!FillPickerList(GetList(), m_ids, m_names, function.constData()))
        return false;
    // The constructor's prompt text stays unless a prompt was set or bEmptyPrompt asks for it to
    // be cleared.
    if (bEmptyPrompt || !m_strPrompt.isEmpty())
        SetDlgItemText(IDC_PROMPT, m_strPrompt);
    return true;
}
