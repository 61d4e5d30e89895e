#pragma once
// An IP thermostat: identity and connection data, what its login and model
// answers revealed, its live status and the few settings that have no page.
#include <netinet/in.h>
#include <QString>
#include <cstdint>
#include <memory>

#include "model/CStatusHistory.h"
#include "model/PovYilThermostatValues.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilData : STarget
{
    // The status list keeps this many of the newest records.
    static constexpr size_t MAX_STATUS_RECORDS = 1000;

    explicit SPovYilData(uint32_t id = 0);
    // Copies the base and fields up to the status list; the slots of a copy
    // start empty, and an assigned-to record keeps its own slots.
    SPovYilData(const SPovYilData& other);
    SPovYilData& operator=(const SPovYilData& other);
    ~SPovYilData() override;

    uint32_t GetType() const override;
    void Reset() override;
    bool IsEstablished() const override;

    // Appends a status record, dropping the oldest beyond MAX_STATUS_RECORDS.
    void AddStatus(const SPovYilStatus& status);
    // The current status: the newest record, or null while the list is empty.
    const SPovYilStatus* GetCurrentStatus() const;
    // Logged in and answering: what it last reported is current.
    bool IsAnswering() const { return nLoginState == 4 && !bUnanswered; }
    // The port of the thermostat's web server: 0 (never read or entered)
    // stands for the web's own port, 80.
    uint16_t GetHttpPort() const { return wHttpPort ? wHttpPort : 80; }

    uint32_t dwParentID = 0;          // its location
    sockaddr_in addr;                 // port: command (API) port, host order; address: network order
    QString strMac;
    uint16_t wHttpPort = 0;
    QString strUser;
    QString strPassword;
    uint8_t bHashedLogin = 0;         // the thermostat takes the encoded credentials
    uint8_t bDataValid = 0;
    uint8_t bWriteAccess = 0;
    int32_t nModelCode = 0;           // 0 unknown, 1 no known model, 2 POV32, 3 YIL32
    uint8_t bWifi = 0;                // network kind: 0 wired, 1 WiFi
    uint8_t bHumidity = 0;
    uint8_t bEFlag = 0;
    int32_t nOverrideMinutes = 0;
    uint8_t bNS = 0;
    int32_t nLoginState = 0;          // 0 none, 1 sent, 2 refused, 3 no answer, 4 logged in
    int32_t nConnectionStatus;        // IDS_CONN_ code
    QString strModel;
    QString strFirmware;
    int32_t nFailureScore = 0;
    // Its connection failed or a poll went unanswered since it last answered.
    uint8_t bUnanswered = 0;
    CStatusHistory lstStatus;

    std::unique_ptr<SPovYilTextDigit> pClockScheduler;   // day code and period (40015)
    std::unique_ptr<SPovYilLedStates> pLedStates;        // 40052
    std::unique_ptr<SPovYilCloudServer> pCloudServer;    // 40254/40255
    std::unique_ptr<SPovYilCloudTiming> pCloudTiming;    // 40256/40257

private:
    void CopyFields(const SPovYilData& other);
};

} // namespace Elements
