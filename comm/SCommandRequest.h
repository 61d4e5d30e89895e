#pragma once
// One device command on its way to a controller thread and back.
#include <QString>
#include <cstdint>
#include <memory>

#include "model/PovYilValue.h"
#include "platform/WinTypes.h"

// Results of a command (nResult) and of the line operations below it.
enum : int {
    CMD_RESULT_DONE = 1,
    CMD_RESULT_FAILED = 0,
    CMD_RESULT_CLOSING = -2,
    CMD_RESULT_ABORTED = -3,
    CMD_RESULT_NOT_CONNECTED = -4,
    CMD_RESULT_OFFLINE = -5,
};

// Built by CProxy::SendCommand, run by the controller thread of the element's
// connection root, posted back to hReturnWnd with nCommand as the message
// number. The reply handler takes it (plat::TakePayload<SCommandRequest>);
// freeing the request frees its value record.
struct SCommandRequest
{
    int nCommand = 0;           // command id, also the message number
    plat::HWND hReturnWnd = 0;  // reply window
    plat::DWORD dwID = 0;       // the element the command is for
    int nSequence = 0;          // the proxy's number, returned to the sender
    uint16_t wAddress = 0;      // RS-485 address of KAZ frames, 0 otherwise
    QString strCommand;         // the protocol word or frame the controller sends
    QString strResponse;        // the last reply line received
    std::unique_ptr<SPovYilValue> pData; // the value record; may be absent
    int nResult = CMD_RESULT_FAILED;
};
