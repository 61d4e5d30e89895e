#include "dialogs/CAppElementDialogs.h"

#include <QApplication>

#include "dialogs/CNewLocationDlg.h"
#include "dialogs/CWebRelayWizard.h"
#include "dialogs/CNewPovYilDlg.h"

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

int CAppElementDialogs::RunWebRelayWizard(Elements::SWebRelayData& relay)
{
    CWebRelayWizard wizard(QApplication::activeWindow());
    const int nResult = wizard.DoModal();
    if (nResult == ID_WIZFINISH)
        relay = wizard.m_relay;
    return nResult;
}

int CAppElementDialogs::RunNewPovYilDlg(Elements::SPovYilData& povyil)
{
    CNewPovYilDlg dlg(QApplication::activeWindow());
    const int nResult = dlg.DoModal();
    if (nResult == IDOK)
        povyil = dlg.m_povyil;
    return nResult;
}
