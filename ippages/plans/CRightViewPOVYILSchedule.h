#pragma once
// The seven-day schedule of an IP thermostat: a tab per day with its four
// periods. The shown day is read from the thermostat, one period at a time,
// once the thermostat reports valid data and whenever its tab is chosen;
// Apply writes it, and the days whose Copy box is checked, period by period.
#include "ippages/plans/CPlanWeek.h"
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILScheduleDay;

class CRightViewPOVYILSchedule : public CRightViewPOVYIL
{
public:
    enum : int { IDD = 431 };

    explicit CRightViewPOVYILSchedule(QWidget* pParent = nullptr);

    void ClearView() override;
    void SetAllowChanges(bool bAllow) override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    void StartRefresh() override;
    void OnDataValid(uint32_t dwElementID) override;
    const SHelpPage* GetHelpPage() const override;

    void OnApply();
    void OnUndo();

    CPlanWeek& Week() { return m_week; }
    CRightViewPOVYILScheduleDay* ActiveDay() const;

private:
    CPlanWeek m_week;
};
