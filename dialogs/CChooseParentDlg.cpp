#include "dialogs/CChooseParentDlg.h"

#include <QListWidget>

#include "dialogs/ElementPickerList.h"
#include "platform/UiLayout.h"

CChooseParentDlg::CChooseParentDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Choose Parent"));
    BuildForm(Column{
        Label(IDC_PROMPT, QStringLiteral("[Please select the parent for this new element]")).Wrap(),
        List(IDC_LIST).MinWidth(280).Factor(1),
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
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
