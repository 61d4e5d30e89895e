#pragma once
// Alerts page of an IP thermostat: settings and last-triggered times of
// every alert, one slot per read command (a write fills the slot of its read).
#include <cstdint>
#include <memory>

#include "model/PovYilAlertValues.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilAlertsData : SDataHeader
{
    explicit SPovYilAlertsData(uint32_t id = 0);
    SPovYilAlertsData(const SPovYilAlertsData&) = delete;
    SPovYilAlertsData& operator=(const SPovYilAlertsData&) = delete;
    ~SPovYilAlertsData() override;

    uint32_t GetType() const override;

    uint32_t dwParentID = 0;
    // 40076 to 40081: high and low indoor temperature, inefficient equipment
    // run, change filter, high and low outdoor temperature.
    std::unique_ptr<SPovYilAlertSettings> pTempAlerts[6];
    // 40082 to 40087: when those six last triggered.
    std::unique_ptr<SPovYilDateTime> pTempTriggered[6];
    // 40100 to 40107: high and low humidity, aux 1, aux 2, aux 3.
    std::unique_ptr<SPovYilAlertSettings> pSensorAlerts[8];
    // 40111, 40112: LED input 1 (filter), LED input 2 (fault).
    std::unique_ptr<SPovYilLedAlertSettings> pLedAlerts[2];
    // 40108 to 40110: change humidity pad, UV lamp, fresh air.
    std::unique_ptr<SPovYilAlertSettings> pMaintenanceAlerts[3];
    // Last triggered, in this order: 40113 to 40120, 40124, 40125, 40121 to 40123.
    std::unique_ptr<SPovYilDateTime> pOtherTriggered[13];
};

} // namespace Elements
