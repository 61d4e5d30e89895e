#pragma once
// One day of an IP thermostat's weekly schedule: four periods, each with its
// start time, occupancy, mode, fan and a cool and heat setpoint kept a
// deadband apart.
#include <memory>

#include "ippages/plans/CPlanDayPage.h"

class CRightViewPOVYILScheduleDay : public CPlanDayPageOf<CMD_RSCH, CMD_WSCH>
{
public:
    enum : int {
        IDD = 425,
        IDC_SETPOINTS_CAPTION = 2091, IDC_OCCUPANCY_CAPTION = 2174, IDC_MODE_CAPTION = 2086, IDC_FAN_CAPTION = 2092,
    };
    // The controls of each period, period 1 first.
    struct SPeriodIds
    {
        int idCool, idCoolSpin, idHeat, idHeatSpin, idOccupancy, idMode, idFan;
    };
    static constexpr std::array<SPeriodIds, SLOTS> kPeriods = {{
        {1201, 1203, 1202, 1204, 2153, 2149, 2157},
        {1212, 1213, 1214, 1215, 2154, 2150, 2158},
        {1223, 1224, 1225, 1226, 2155, 2151, 2159},
        {1234, 1235, 1236, 1237, 2156, 2152, 2160},
    }};

    CRightViewPOVYILScheduleDay(CPlanWeek& week, QWidget* pParent);

    void ClearView() override;
    void ShowSlot(int nIndex) override;
    // Every setpoint, active or not, within the thermostat's own limits.
    bool CheckSetpointLimits() const;
    std::unique_ptr<SPovYilSchedulePeriod> FillSlot(int nPeriod, const QString& strDay) const override;

protected:
    // The setpoint spins take the thermostat's own limits.
    void ApplyFormat() override;
    std::vector<int> SlotControls(int nIndex) const override;
};
