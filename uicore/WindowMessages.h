#pragma once
// Private window messages of the main frame, its views and its device tables.
#include "platform/WinTypes.h"

constexpr plat::UINT WMU_JOV_READY = 0x8001;           // start-up sequence of the frame
constexpr plat::UINT WMU_CLOSE_FRAME = 0x8003;         // second step of the close
constexpr plat::UINT WMU_CLEAR_CONTENT = 0x8005;       // the document's contents were deleted
constexpr plat::UINT WMU_OPEN_DOCUMENT = 0x800A;       // payload: QString path
constexpr plat::UINT WMU_REFRESH_CONTROLLER = 0x802A;  // element id, 1 for the full refresh
constexpr plat::UINT WMU_REFRESH_STAT = 0x8032;        // element id, 1 for the outdoor sensor too
constexpr plat::UINT WMU_SNOOZE_INDOOR_ALARM = 0x8033;  // element id, snooze seconds (0 acknowledges)
constexpr plat::UINT WMU_SNOOZE_OUTDOOR_ALARM = 0x8034; // element id, snooze seconds (0 acknowledges)
constexpr plat::UINT WMU_REFRESH_RELAY = 0x803C;       // element id, 1 when a refresh starts
constexpr plat::UINT WMU_SHOW_CONSOLE = 0x806E;        // element id, show command
constexpr plat::UINT WMU_INJECT_COMMAND = 0x8070;      // payload: QString command; lParam: element id
constexpr plat::UINT WMU_SHOW_RIGHT_VIEW = 0x8079;     // view index, element id
constexpr plat::UINT WMU_LOCATION_IMAGE_CHANGED = 0x80A0; // a picture was dropped on a location image
// WMU_CLOUD_REFRESH_DONE (0x80B4) is declared with the cloud import, ipstat/CImportPovYil.h.
constexpr plat::UINT WMU_POVYIL_RESULT = 0x80B5;
constexpr plat::UINT WMU_BUILD_CONNECTIONS = 0x80D8; // the next connections of going online

// The framework's idle message, forwarded to the shown right-hand view.
constexpr plat::UINT WM_KICKIDLE = 0x036A;
