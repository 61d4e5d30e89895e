/*
 * Runs each dialog or wizard the element factory asks for, with the application's active window as
 * parent. Each Run method copies the caller's input into the dialog and runs it modally. It copies
 * the results back only when the dialog ends with OK or Finish; on any other result the caller's
 * data stays as it was. The dialog's result code is returned unchanged, so the factory can tell a
 * cancel from a finish.
 */
#include "dialogs/CAppElementDialogs.h"

#include <QApplication>

#include "dialogs/CCtrlWizard.h"
#include "dialogs/CNewLocationDlg.h"
#include "dialogs/CStatWizard.h"
#include "dialogs/CScheduleWizardDlg.h"
#include "dialogs/CScheduleWizardNameOnlyDlg.h"
#include "dialogs/CScheduleWizardRelay.h"
#include "dialogs/CWebRelayWizard.h"
#include "dialogs/CNewPovYilDlg.h"

CAppElementDialogs& CAppElementDialogs::Instance()
{
    // A single instance for the whole program, made on first use.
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
    // Wizards end with ID_WIZFINISH and plain dialogs with IDOK; only those codes copy results
    // back.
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

int CAppElementDialogs::RunCtrlWizard(SCtrlWizardData& data)
{
    CCtrlWizard wizard(QApplication::activeWindow());
    // The line owner id is always passed on. When data marks a secondary controller, the wizard's
    // m_bSlaveAdd is also set and the owner's connection kind and model are preset.
    wizard.m_kaz.dwLineOwnerID = data.kaz.dwLineOwnerID;
    if (data.bSecondary) {
        wizard.m_bSlaveAdd = 1;
        wizard.m_kaz.wConnectionKind = data.kaz.wConnectionKind;
        wizard.m_kaz.nModel = data.kaz.nModel;
    }
    const int nResult = wizard.DoModal();
    if (nResult == ID_WIZFINISH) {
        data.nControllerType = wizard.m_wControllerType;
        data.kaz = wizard.m_kaz;
        data.dax = wizard.m_dax;
    }
    return nResult;
}

int CAppElementDialogs::RunStatWizard(SStatWizardData& data)
{
    CStatWizard wizard(QApplication::activeWindow());
    wizard.m_nMaxStatCount = data.nMaxStatCount;
    // The controller's capacity and the addresses already in use are handed in. On Finish the
    // wizard gives back the thermostat record and the first and last address chosen.
    wizard.m_arrUsedAddresses.assign(data.arrUsedAddresses.begin(), data.arrUsedAddresses.end());
    const int nResult = wizard.DoModal();
    if (nResult == ID_WIZFINISH) {
        data.stat = wizard.m_stat;
        data.nFirstAddress = wizard.m_nFirstAddress;
        data.nLastAddress = wizard.m_nLastAddress;
    }
    return nResult;
}

int CAppElementDialogs::RunScheduleWizardRelay(const QString& strTitle, uint32_t dwOwnerID,
                                               Elements::SScheduleData& schedule)
{
    // The relay wizard takes the owner's id and the title at construction and starts from the
    // caller's schedule.
    CScheduleWizardRelay wizard(dwOwnerID, strTitle, QApplication::activeWindow());
    wizard.m_schedule = schedule;
    const int nResult = wizard.DoModal();
    if (nResult == ID_WIZFINISH)
        schedule = wizard.m_schedule;
    return nResult;
}

int CAppElementDialogs::RunScheduleWizardDlg(const QString& strTitle, bool bOption, Elements::SScheduleData& schedule)
{
    CScheduleWizardDlg dlg(QApplication::activeWindow());
    dlg.m_schedule = schedule;
    dlg.m_strPrompt = strTitle;
    // bOption becomes the dialog's m_bAllowVacation flag as 1 or 0.
    dlg.m_bAllowVacation = bOption ? 1 : 0;
    const int nResult = dlg.DoModal();
    if (nResult == IDOK)
        schedule = dlg.m_schedule;
    return nResult;
}

int CAppElementDialogs::RunScheduleWizardNameOnlyDlg(const QString& strTitle, Elements::SScheduleData& schedule)
{
    CScheduleWizardNameOnlyDlg dlg(QApplication::activeWindow());
    dlg.m_schedule = schedule;
    dlg.m_strPrompt = strTitle;
    const int nResult = dlg.DoModal();
    if (nResult == IDOK)
        schedule = dlg.m_schedule;
    return nResult;
}
