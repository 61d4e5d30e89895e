#pragma once
// The dialogs and wizards the element factory runs, installed by the
// application at start-up in place of the factory's built-in set (which
// cancels every run). A run without its dialog yet keeps that answer.
#include "model/CElementDialogs.h"

class CAppElementDialogs : public CElementDialogs
{
public:
    static CAppElementDialogs& Instance();

    int RunNewLocationDlg(QString& strName, QString& strImagePath) override;
    // The web relay setup wizard with its defaults; the record on Finish.
    int RunWebRelayWizard(Elements::SWebRelayData& relay) override;
    int RunNewPovYilDlg(Elements::SPovYilData& povyil) override;
    // The controller setup wizard; behind a line owner when data says so.
    int RunCtrlWizard(SCtrlWizardData& data) override;
    // The thermostat setup wizard with the controller's capacity and used addresses.
    int RunStatWizard(SStatWizardData& data) override;
    // The schedule wizards: the name and kind (and a relay module's relay)
    // into the schedule on OK or Finish.
    int RunScheduleWizardRelay(const QString& strTitle, uint32_t dwOwnerID, Elements::SScheduleData& schedule) override;
    int RunScheduleWizardDlg(const QString& strTitle, bool bOption, Elements::SScheduleData& schedule) override;
    int RunScheduleWizardNameOnlyDlg(const QString& strTitle, Elements::SScheduleData& schedule) override;
};
