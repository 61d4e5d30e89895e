#pragma once
// A relay module on a controller's RS-485 line.
#include <QString>
#include <cstdint>
#include <vector>

#include "model/SDataHeader.h"

namespace Elements {

// Live status written by the relay table.
struct SControllerRelayStatus
{
    // 0x01 online known, 0x08 clock scheduler, 0x10 clock offset, 0x80 to 0x400
    // relay 1 to 4 states, 0x800 next schedule, 0x1000 last query.
    int32_t nValidMask = 0;
    uint8_t bOnline = 0;
    uint8_t bSchedulerRunning = 0;
    int32_t nClockOffset = 0;
    int32_t nRelayStates[4] = {-1, -1, -1, -1};   // 0 on, 1 off, other unknown
    int64_t tNextSchedule = 0;
    int64_t tLastQuery = 0;
};

struct SControllerRelayData : SDataHeader
{
    explicit SControllerRelayData(uint32_t id = 0) : SDataHeader(id) {}

    uint32_t GetType() const override;
    void Reset() override;

    uint16_t wNetworkAddress = 0;
    uint32_t dwParentID = 0;         // its controller
    QString strRelayNames[4];
    // Relay 1 first state, relay 1 second state, relay 2 first state ... (the
    // texts shown for relay states 0 and 1).
    QString strStateNames[8];
    int32_t nStateIcons[8] = {};     // 1 to 12 a state picture, other values none
    std::vector<uint32_t> arrScheduleIDs;
    SControllerRelayStatus status;
};

} // namespace Elements
