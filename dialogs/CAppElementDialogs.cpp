#include "dialogs/CAppElementDialogs.h"

#include <QApplication>

#include "dialogs/CNewLocationDlg.h"

CAppElementDialogs& CAppElementDialogs::Instance()
{
    static CAppElementDialogs s_dialogs;
    return s_dialogs;
}

int CAppElementDialogs::RunNewLocationDlg(QString& strName, QString& strImagePath)
{
    CNewLocationDlg dlg(QApplication::activeWindow());
    const int nResult = dlg.DoModal();
    if (nResult == IDOK) {
        strName = dlg.m_strName;
        strImagePath = dlg.m_strImagePath;
    }
    return nResult;
}
