/*
 * Picks the parent of a new element. The first sorted entry starts selected, and OK or a double
 * click stores the chosen id for GetSelectedId.
 */
#include "dialogs/CChooseParentDlg.h"

#include <QListWidget>

CChooseParentDlg::CChooseParentDlg(QWidget* pParent)
    : CChooseElementDlg(IDD, IDC_LIST, "CChooseParentDlg", QStringLiteral("Choose Parent"),
                        QStringLiteral("[Please select the parent for this new element]"), pParent)
{
    OkOnDoubleClick();
}

bool CChooseParentDlg::OnInitDialog()
{
    // Passing true means an unset prompt blanks the constructor's text; an empty list gets no
    // current row.
    if (FillList(true))
        GetList()->setCurrentRow(0);
    return true;
}

void CChooseParentDlg::OnOK()
{
    m_dwSelected = CurrentEntryID();
    plat::CDialog::OnOK();
}
