#pragma once
// Names a new schedule whose kind the caller already chose.
#include "model/SScheduleData.h"
#include "platform/CDialog.h"

class CScheduleWizardNameOnlyDlg : public plat::CDialog
{
public:
    enum : int { IDD = 286, IDC_PROMPT = 1306, IDC_NAME = 1135 };

    explicit CScheduleWizardNameOnlyDlg(QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // The name field's text into the schedule; an empty one is refused with a
    // balloon tip of that title on the field. Shared by the schedule wizards.
    static bool TakeName(plat::ui::CControlHost& host, int idName, const QString& strTitle,
                         Elements::SScheduleData& schedule);

    Elements::SScheduleData m_schedule;
    QString m_strPrompt;
};
