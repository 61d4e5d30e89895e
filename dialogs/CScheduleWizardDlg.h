#pragma once
// Names a new schedule of a serial controller or a wired thermostat and
// chooses its kind.
#include "model/SScheduleData.h"
#include "platform/CDialog.h"

class CScheduleWizardDlg : public plat::CDialog
{
public:
    enum : int {
        IDD = 277,
        IDC_PROMPT = 1306,
        IDC_NAME = 1135,
        IDC_RUN_ONCE = 1301,
        IDC_TWO_EVENTS = 1302,
        IDC_FOUR_EVENTS = 1303,
        IDC_SIX_EVENTS = 1304,
        IDC_VACATION = 1305,
    };

    explicit CScheduleWizardDlg(QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    // The name and the kind of the checked choice into the schedule.
    void OnOK() override;

    Elements::SScheduleData m_schedule;
    // A wired thermostat takes no vacation schedule.
    uint8_t m_bAllowVacation = 1;
    QString m_strPrompt;
};
