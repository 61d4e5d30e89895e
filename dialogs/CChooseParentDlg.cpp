#include "dialogs/CChooseParentDlg.h"

#include <QListWidget>

#include "dialogs/ElementPickerList.h"

CChooseParentDlg::CChooseParentDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    setWindowTitle(QStringLiteral("Choose Parent"));
    BuildForm(PickerLayout(IDC_PROMPT, QStringLiteral("[Please select the parent for this new element]"), IDC_LIST));
    auto* pList = static_cast<QListWidget*>(GetDlgItem(IDC_LIST));
    // A double click chooses as OK does.
    connect(pList, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

void CChooseParentDlg::AddItem(uint32_t dwID, const QString& strName)
{
    m_ids.push_back(dwID);
    m_names.push_back(strName);
}

bool CChooseParentDlg::OnInitDialog()
{
    auto* pList = static_cast<QListWidget*>(GetDlgItem(IDC_LIST));
    if (FillPickerList(pList, m_ids, m_names, "CChooseParentDlg::OnInitDialog")) {
        SetDlgItemText(IDC_PROMPT, m_strPrompt);
        pList->setCurrentRow(0);
    }
    return true;
}

void CChooseParentDlg::OnOK()
{
    auto* pList = static_cast<QListWidget*>(GetDlgItem(IDC_LIST));
    if (QListWidgetItem* pItem = pList->currentItem())
        m_dwSelected = pItem->data(Qt::UserRole).toUInt();
    plat::CDialog::OnOK();
}
