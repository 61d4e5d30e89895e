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
        {.idCool = 1201, .idCoolSpin = 1203, .idHeat = 1202, .idHeatSpin = 1204,
         .idOccupancy = 2153, .idMode = 2149, .idFan = 2157},
        {.idCool = 1212, .idCoolSpin = 1213, .idHeat = 1214, .idHeatSpin = 1215,
         .idOccupancy = 2154, .idMode = 2150, .idFan = 2158},
        {.idCool = 1223, .idCoolSpin = 1224, .idHeat = 1225, .idHeatSpin = 1226,
         .idOccupancy = 2155, .idMode = 2151, .idFan = 2159},
        {.idCool = 1234, .idCoolSpin = 1235, .idHeat = 1236, .idHeatSpin = 1237,
         .idOccupancy = 2156, .idMode = 2152, .idFan = 2160},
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
