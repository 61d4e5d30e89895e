#pragma once
// Value records of the alert settings.
#include <cstdint>

#include "model/PovYilValue.h"

struct SPovYilAlertSettings : SPovYilValue
{
    int32_t nRecipient = 0;      // 0 disabled, 1 user, 2 contractor, 3 both
    int32_t nThreshold = 0;
    uint8_t bEmail = 0;
    uint8_t bTextMessage = 0;
    uint8_t bRepeat = 0;
    int32_t nRepeatInterval = 0; // minutes
};

// The LED input alerts have no threshold.
struct SPovYilLedAlertSettings : SPovYilValue
{
    int32_t nRecipient = 0;
    uint8_t bEmail = 0;
    uint8_t bTextMessage = 0;
    uint8_t bRepeat = 0;
    int32_t nRepeatInterval = 0;
};
