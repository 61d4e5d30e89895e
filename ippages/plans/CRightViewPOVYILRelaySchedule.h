#pragma once
// The relay schedule panel of the relay function page: the relay output's
// seven-day schedule on day tabs, read and written event by event as the
// weekly schedule page does with its periods.
#include "ippages/plans/CPlanWeek.h"
#include "ippages/plans/CPovYilRelayPanel.h"

class CRightViewPOVYILRelayScheduleDay;

class CRightViewPOVYILRelaySchedule : public CPovYilRelayPanel
{
public:
    enum : int { IDD = 535 };

    CRightViewPOVYILRelaySchedule(CRightViewPOVYIL& page, QWidget* pParent);

    // The shown day shows what the document holds and reads again.
    void Reload() override;
    void SetAllowChanges(bool bAllow);
    void ClearView() override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;

    CPlanWeek& Week() { return m_week; }
    CRightViewPOVYILRelayScheduleDay* ActiveDay() const;

private:
    CPlanWeek m_week;
};
