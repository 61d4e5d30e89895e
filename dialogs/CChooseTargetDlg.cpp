/*
 * Lets the user mark one or more list entries as targets of a command. OK collects the ids held in
 * the marked items into m_selected, and GetSelectedIds hands back a copy of them.
 */
#include "dialogs/CChooseTargetDlg.h"

#include <QListWidget>

#include "platform/MessageBox.h"

CChooseTargetDlg::CChooseTargetDlg(QWidget* pParent)
    : CChooseElementDlg(IDD, IDC_LIST, "CChooseTargetDlg", QStringLiteral("Choose Target"),
                        QStringLiteral("[Please select the target element for this command]"), pParent)
{
    // With multi-selection a plain click toggles one item and leaves the others as they were.
    GetList()->setSelectionMode(QAbstractItemView::MultiSelection);
}

int CChooseTargetDlg::GetSelectedIds(std::vector<uint32_t>& ids) const
{
    ids = m_selected;
    return static_cast<int>(ids.size());
}

bool CChooseTargetDlg::OnInitDialog()
{
    FillList(true);
    return true;
}

void CChooseTargetDlg::OnOK()
{
    QListWidget* pList = GetList();
    std::vector<uint32_t> selected;
    for (int i = 0; i < pList->count(); ++i)
        if (pList->item(i)->isSelected())
            selected.push_back(pList->item(i)->data(Qt::UserRole).toUInt());
    // With nothing marked the dialog stays open, and m_selected keeps whatever it held before.
    if (selected.empty()) {
        plat::MessageBox(this, QStringLiteral("You must select at least one item"), QStringLiteral("No selection"),
                         plat::MB_OK | plat::MB_ICONINFORMATION);
        return;
    }
    m_selected = std::move(selected);
    plat::CDialog::OnOK();
}
