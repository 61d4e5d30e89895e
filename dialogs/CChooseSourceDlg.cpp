/*
 * Picks the source thermostat whose settings are copied. OnInitDialog selects the first entry
 * whose name starts with m_strPreselect, and OK or a double click stores its id for GetSelectedId.
 */
#include "dialogs/CChooseSourceDlg.h"

#include <QListWidget>

CChooseSourceDlg::CChooseSourceDlg(QWidget* pParent)
    : CChooseElementDlg(IDD, IDC_LIST, "CChooseSourceDlg", QStringLiteral("Select Source"),
                        QStringLiteral("Please select the source thermostat"), pParent)
{
    OkOnDoubleClick();
}

bool CChooseSourceDlg::OnInitDialog()
{
    // An empty list returns early with nothing selected. Passing false keeps the constructor's
    // prompt unless one was set.
    if (!FillList(false))
        return true;
    QListWidget* pList = GetList();
    int nRow = 0;
    for (int i = 0; i < pList->count(); ++i) {
        // Matching is by prefix in the sorted list, so a preselect of "Office" picks "Office 1"
        // over "Office 2"; with no match, row 0 stays chosen.
        if (pList->item(i)->text().startsWith(m_strPreselect, Qt::CaseInsensitive)) {
            nRow = i;
            break;
        }
    }
    pList->setCurrentRow(nRow);
    // The chosen entry is scrolled to the top of the view, so it stays visible in a long list.
    pList->scrollToItem(pList->item(nRow), QAbstractItemView::PositionAtTop);
    return true;
}

void CChooseSourceDlg::OnOK()
{
    m_dwSelected = CurrentEntryID();
    plat::CDialog::OnOK();
}
