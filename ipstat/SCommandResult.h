#pragma once
#include <cstdint>

// The completion notice of one IP-thermostat command. It lives only while it
// is handed down the notification road; receivers copy what they keep.
struct SCommandResult
{
    int nCmd;    // command id, also the reply's message number
    int nResult; // 1 done, 0 failed, -2 closing, -3 aborted, -4 not connected, -5 offline
    int nSeq;    // the sequence number the sender returned
    // A read of several lines that got some of them but not all (and filed
    // those): bit n for each line n it did not get, whatever its result
    // (the LED read gives the last line's). 0 otherwise.
    uint32_t nUnreadLines = 0;

    // Done, and every line of it: what a page or a copy may take as read.
    bool IsWhole() const { return nResult == 1 && nUnreadLines == 0; }
    // The thermostat answered it, if only in part: no failure of the connection.
    bool IsAnswered() const { return nResult == 1 || nUnreadLines != 0; }
};
