#pragma once
// A web relay: an HTTP relay module with two relays and two inputs.
#include <netinet/in.h>
#include <QString>
#include <cstdint>

#include "model/ConnectionKinds.h"
#include "model/SScheduleWebRelayData.h"

namespace Elements {

// Live status written by the relay table and the web relay controller.
struct SWebRelayStatus
{
    SWebRelayStatus();

    // 0x01 diagnostics read, 0x02 connection status, 0x10 clock offset,
    // 0x20 input 1, 0x40 input 2, 0x80 relay 1, 0x100 relay 2, 0x1000 last query.
    int32_t nValidMask = 0;
    uint8_t bVoltageValid = 0;
    int32_t nConnectionStatus;   // IDS_CONN_ code
    int32_t nClockOffset = 0;    // seconds
    int32_t nRelay1State = -1;   // 0 on, 1 off, -1 unknown
    int32_t nRelay2State = -1;
    int32_t nInput1State = -1;
    int32_t nInput2State = -1;
    int64_t tLastQuery = 0;
};

struct SWebRelayData : STarget
{
    explicit SWebRelayData(uint32_t id = 0);

    uint32_t GetType() const override;
    void Reset() override;
    bool IsEstablished() const override;

    uint16_t wConnectionKind = CONN_KIND_HTTP;
    uint32_t dwParentID = 0;           // its location
    sockaddr_in addr;                  // port in host order, address in network order
    QString Relay1Name;
    QString Relay2Name;
    QString Relay1OnStateName;
    QString Relay1OffStateName;
    QString Relay2OnStateName;
    QString Relay2OffStateName;
    QString Input1Name;
    QString Input2Name;
    QString Input1OnStateName;
    QString Input1OffStateName;
    QString Input2OnStateName;
    QString Input2OffStateName;
    int32_t Relay1OnIcon = 0;
    int32_t Relay1OffIcon = 0;
    int32_t Relay2OnIcon = 0;
    int32_t Relay2OffIcon = 0;
    int32_t Input1OnIcon = 0;
    int32_t Input1OffIcon = 0;
    int32_t Input2OnIcon = 0;
    int32_t Input2OffIcon = 0;
    QString Timezone;
    uint8_t AdjustForDST = 1;
    SScheduleWebRelayData schedule;    // working copy for the wizard and the view
    SWebRelayStatus status;
};

} // namespace Elements
