#pragma once
// One day of the relay schedule of an IP thermostat's relay output: four
// events, each switching the relay on, off, or giving it a pulse of 0.2 to
// 2.0 seconds at its time.
#include <memory>

#include "ippages/plans/CPlanDayPage.h"

class CRightViewPOVYILRelayScheduleDay : public CPlanDayPageOf<CMD_RR, CMD_WR>
{
public:
    enum : int { IDD = 536, IDC_STATE_CAPTION = 3329 };
    // The controls of each event, event 1 first.
    struct SEventIds
    {
        int idOn, idOff, idPulse, idPulseEdit, idPulseSpin;
    };
    static constexpr std::array<SEventIds, SLOTS> kEvents = {{
        {.idOn = 3330, .idOff = 3331, .idPulse = 3332, .idPulseEdit = 3342, .idPulseSpin = 3343},
        {.idOn = 3333, .idOff = 3334, .idPulse = 3335, .idPulseEdit = 3344, .idPulseSpin = 3345},
        {.idOn = 3336, .idOff = 3337, .idPulse = 3338, .idPulseEdit = 3346, .idPulseSpin = 3347},
        {.idOn = 3339, .idOff = 3340, .idPulse = 3341, .idPulseEdit = 3348, .idPulseSpin = 3349},
    }};

    CRightViewPOVYILRelayScheduleDay(CPlanWeek& week, QWidget* pParent);

    void InitializeControls() override;
    void ShowSlot(int nIndex) override;
    std::unique_ptr<SPovYilRelayEvent> FillSlot(int nEvent, const QString& strDay) const override;

protected:
    void ApplyFormat() override;
    std::vector<int> SlotControls(int nIndex) const override;

private:
    // The event (0 to 3) of this day as the relay record holds it; null when none was read.
    const SPovYilRelayEvent* StoredEvent(int nIndex) const;
    void ClampPulse(int idPulseEdit);
    void StepPulse(int idPulseEdit, int nDelta);
};
