#pragma once
// Names a new schedule of a relay module, chooses its kind and, for a run
// once or a weekly schedule, the relay it switches.
#include <cstdint>

#include "model/SScheduleData.h"
#include "platform/CPropertySheet.h"

class CScheduleWizardRelay;

class CScheduleWizardRelayPage1 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 362, IDC_PROMPT = 1306, IDC_NAME = 1135, IDC_RUN_ONCE = 1066, IDC_WEEKLY = 1067,
                 IDC_VACATION = 1068 };
    explicit CScheduleWizardRelayPage1(CScheduleWizardRelay& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnWizardFinish() override;
    // A vacation switches every relay: it ends here.
    int nextId() const override;

private:
    void ShowButtons();
    bool StoreChoice();
    CScheduleWizardRelay& m_sheet;
};

class CScheduleWizardRelayPage2 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 363, IDC_PROMPT = 1306, IDC_RELAY_FIRST = 1550, IDC_PICTURE_FIRST = 1481 };
    explicit CScheduleWizardRelayPage2(CScheduleWizardRelay& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    CScheduleWizardRelay& m_sheet;
};

class CScheduleWizardRelay : public plat::CPropertySheet
{
public:
    CScheduleWizardRelay(uint32_t dwRelayID, const QString& strPrompt, QWidget* pParent = nullptr);

    Elements::SScheduleData m_schedule;
    CScheduleWizardRelayPage1* m_pPage1;
    CScheduleWizardRelayPage2* m_pPage2;
    QString m_strPrompt;
    uint32_t m_dwRelayID;
};
