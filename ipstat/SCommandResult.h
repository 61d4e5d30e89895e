#pragma once
#include <cstdint>

// The completion notice of one IP-thermostat command. It lives only while it
// is handed down the notification road; receivers copy what they keep.
struct SCommandResult
{
    int nCmd;    // command id, also the reply's message number
    int nResult; // 1 done, 0 failed, -2 closing, -3 aborted, -4 not connected, -5 offline
    int nSeq;    // the sequence number the sender returned
    // A failed read of several lines that still got some of them (and filed
    // those): bit n for each line n it did not get. 0 otherwise.
    uint32_t nUnreadLines = 0;
};
