#pragma once
// The vacation of an IP thermostat: while it is enabled the thermostat runs
// the vacation's mode, fan and setpoints from a start (now or a given time)
// to an end, then returns to its schedules. Enabling writes the whole
// vacation in one chain; every state the thermostat takes is read back.
#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilPageWrites.h"

class CRightViewPOVYILVacation : public CRightViewPOVYIL
{
public:
    enum : int { IDD = 432, IDC_SETTINGS_CAPTION = 2190, IDC_START_NOW = 2191, IDC_START_LATER = 2192,
                 IDC_START_CAPTION = 2194, IDC_END_CAPTION = 2195, IDC_END_NOTE = 2196, IDC_STATUS_CAPTION = 2096,
                 IDC_STATUS = 2260, IDC_ENABLE = 2197, IDC_DISABLE = 2199, IDC_SETTINGS_AREA = 2213,
                 IDC_START_AREA = 2111, IDC_END_AREA = 2115, IDC_STATUS_AREA = 2084 };

    explicit CRightViewPOVYILVacation(QWidget* pParent = nullptr);

    void ClearView() override;
    void UpdateView(bool bFull) override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    void StartRefresh() override;
    void OnDataValid(uint32_t dwElementID) override;
    const SHelpPage* GetHelpPage() const override;

    // State, settings and event, in that order.
    void ReadVacation();
    void ShowState();
    void ShowSettings();
    void ShowEvent();
    void ApplySetpointRanges();
    void OnEnableVacation();
    void DisableVacation();
    // Enabled on the thermostat, or not known yet: nothing may be edited.
    bool IsVacationEnabled() const;

private:
    bool IsStartLater() const;
    void ShowColours();

    CPovYilPageWrites m_writes;
};
