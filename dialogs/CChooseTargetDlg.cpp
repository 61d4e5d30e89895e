#include "dialogs/CChooseTargetDlg.h"

#include <QListWidget>

#include "dialogs/ElementPickerList.h"
#include "platform/MessageBox.h"

CChooseTargetDlg::CChooseTargetDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    setWindowTitle(QStringLiteral("Choose Target"));
    BuildForm(PickerLayout(IDC_PROMPT, QStringLiteral("[Please select the target element for this command]"), IDC_LIST));
    static_cast<QListWidget*>(GetDlgItem(IDC_LIST))->setSelectionMode(QAbstractItemView::MultiSelection);
}

void CChooseTargetDlg::AddItem(uint32_t dwID, const QString& strName)
{
    m_ids.push_back(dwID);
    m_names.push_back(strName);
}

int CChooseTargetDlg::GetSelectedIds(std::vector<uint32_t>& ids) const
{
    ids = m_selected;
    return static_cast<int>(ids.size());
}

bool CChooseTargetDlg::OnInitDialog()
{
    auto* pList = static_cast<QListWidget*>(GetDlgItem(IDC_LIST));
    if (FillPickerList(pList, m_ids, m_names, "CChooseTargetDlg::OnInitDialog")) {
        SetDlgItemText(IDC_PROMPT, m_strPrompt);
    }
    return true;
}

void CChooseTargetDlg::OnOK()
{
    auto* pList = static_cast<QListWidget*>(GetDlgItem(IDC_LIST));
    std::vector<uint32_t> selected;
    for (int i = 0; i < pList->count(); ++i)
        if (pList->item(i)->isSelected())
            selected.push_back(pList->item(i)->data(Qt::UserRole).toUInt());
    if (selected.empty()) {
        plat::MessageBox(this, QStringLiteral("You must select at least one item"), QStringLiteral("No selection"),
                         plat::MB_OK | plat::MB_ICONINFORMATION);
        return;
    }
    m_selected = std::move(selected);
    plat::CDialog::OnOK();
}
