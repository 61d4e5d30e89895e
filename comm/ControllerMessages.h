#pragma once
// Messages between the user-interface thread and the controller threads, and
// the records they carry. Every record is posted as an owned payload.
#include <QString>
#include <cstdint>

#include "model/ConnectionKinds.h"
#include "platform/WinTypes.h"

// Controller threads and their transports to the main window.
constexpr plat::UINT WMU_LOG_MESSAGE = 0x8002;          // SLogMessage
constexpr plat::UINT WMU_CONTROLLER_CONNECTED = 0x8028; // element id
constexpr plat::UINT WMU_CONNECTION_STATUS = 0x8029;    // element id, IDS_CONN_ status code
constexpr plat::UINT WMU_TRACE_LINE = 0x806F;           // STraceLine
// To the reply window of a schedule download: 1 a schedule sent or verified, 0 a failure.
constexpr plat::UINT WMU_SCHEDULE_PROGRESS = 0x8082;

// Thread messages to a controller thread.
constexpr plat::UINT WMU_CONTROLLER_INIT = 0x8014;       // SControllerSetup
constexpr plat::UINT WMU_CONTROLLER_CONNECT = 0x8015;    // SControllerConnect
constexpr plat::UINT WMU_CONTROLLER_RECONNECT = 0x8016;
constexpr plat::UINT WMU_CONTROLLER_DISCONNECT = 0x8017;
constexpr plat::UINT WMU_CONTROLLER_QUIT = 0x8018;
constexpr plat::UINT WMU_CONTROLLER_INJECT = 0x801A;     // QString: one line to send
constexpr plat::UINT WMU_SERIAL_EVENT = 0x8064;          // (comm errors << 16) | events

// Kinds of the trace lines of a connection's console.
enum : int {
    TRACE_COMMENT = 1,
    TRACE_STATUS = 2,
    TRACE_WARNING = 3,
    TRACE_ERROR = 4,
    TRACE_RX = 5,  // received while a command awaits its reply
    TRACE_RXU = 6, // received unsolicited
    TRACE_TX = 7,  // sent
};

struct SControllerSetup
{
    plat::DWORD dwID = 0;
    uint16_t wMode = 0;
    plat::HWND hMainWnd = 0;
};

struct SControllerConnect
{
    uint16_t wKind = 0;
    QString strTarget; // dotted IPv4 address, dial string, or empty for a COM port
    int nPort = 0;     // TCP port, or COM port number
};

struct SLogMessage
{
    int nLevel = 0; // 1 comment, 2 status, 3 warning, 4 error
    QString strText;
    plat::DWORD dwID = 0;
};

struct STraceLine
{
    int nKind = 0; // TRACE_ kind
    QString strText;
    plat::DWORD dwID = 0;
};
