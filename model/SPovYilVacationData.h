/*
 * Holds the vacation page of an IP thermostat as four owned records: the vacation state flag, its
 * settings, its event and its status, each empty until set. Copying and assigning are deleted, so
 * the page stays their sole owner.
 */
#pragma once
// Vacation page of an IP thermostat.
#include <cstdint>
#include <memory>

#include "model/PovYilPlanValues.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilVacationData : SDataHeader
{
    explicit SPovYilVacationData(uint32_t id = 0);
    SPovYilVacationData(const SPovYilVacationData&) = delete;
    SPovYilVacationData& operator=(const SPovYilVacationData&) = delete;
    ~SPovYilVacationData() override;

    uint32_t GetType() const override;

    uint32_t dwParentID = 0;
    std::unique_ptr<SPovYilFlag> pState;                    // 40046/40047
    std::unique_ptr<SPovYilVacationSettings> pSettings;     // 40044/40045
    std::unique_ptr<SPovYilVacationEvent> pEvent;           // 40048/40049
    std::unique_ptr<SPovYilVacationStatus> pStatus;         // 40212
};

} // namespace Elements
