#pragma once

// The completion notice of one IP-thermostat command. It lives only while it
// is handed down the notification road; receivers copy what they keep.
struct SCommandResult
{
    int nCmd;    // command id, also the reply's message number
    int nResult; // 1 done, 0 failed, -2 closing, -3 aborted, -4 not connected, -5 offline
    int nSeq;    // the sequence number the sender returned
};
