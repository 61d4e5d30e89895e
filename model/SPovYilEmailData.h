/*
 * Holds the e-mail settings page of an IP thermostat as four owned value records: the SMTP record,
 * the user and contractor contacts and the provider flag, each empty until set. Copying and
 * assigning are deleted, so each record has one owner.
 */
#pragma once
// E-mail settings page of an IP thermostat.
#include <cstdint>
#include <memory>

#include "model/PovYilNetworkValues.h"
#include "model/SDataHeader.h"

namespace Elements {

struct SPovYilEmailData : SDataHeader
{
    explicit SPovYilEmailData(uint32_t id = 0);
    SPovYilEmailData(const SPovYilEmailData&) = delete;
    SPovYilEmailData& operator=(const SPovYilEmailData&) = delete;
    ~SPovYilEmailData() override;

    uint32_t GetType() const override;

    uint32_t dwParentID = 0;
    std::unique_ptr<SPovYilSmtp> pSmtp;                      // 40204/40205
    std::unique_ptr<SPovYilUserContact> pUserContact;        // 40206/40207
    std::unique_ptr<SPovYilContractorContact> pContractorContact;  // 40208/40209
    std::unique_ptr<SPovYilFlag> pProvider;                  // 40252/40253: set = own server
};

} // namespace Elements
