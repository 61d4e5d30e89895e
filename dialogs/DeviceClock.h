#pragma once
// The time a device with a clock of its own should show now: serial
// controllers and web relays keep their clocks in a zone of their own, with
// daylight saving switched on or off per device. And how far the PC's clock
// is from Internet time.
#include <QString>
#include <cstdint>

#include "platform/Time.h"
#include "platform/WinTypes.h"

namespace Elements {
struct SControllerKazData;
struct SWebRelayData;
} // namespace Elements

// The current time in the named zone of the time-zone list (standard or
// display name); UTC for a name the list does not hold. Without daylight
// saving the zone's standard time applies all year.
plat::SYSTEMTIME GetZoneLocalSystemTime(const QString& strZone, bool bDaylightSaving);

// The current time in the device's zone; all fields 0 without a record.
plat::SYSTEMTIME GetControllerLocalSystemTime(const Elements::SControllerKazData* pController);
plat::SYSTEMTIME GetWebRelayLocalSystemTime(const Elements::SWebRelayData* pRelay);

// The same calendar time read as a local time of the PC, so that showing it as
// PC local time shows the device's wall clock; 0 without a record.
std::int64_t GetControllerLocalTime(const Elements::SControllerKazData* pController);
std::int64_t GetWebRelayLocalTime(const Elements::SWebRelayData* pRelay);

// False while no time server is set up.
bool IsInternetTimeConfigured();

// One query of the configured time server: true with the seconds to add to
// the PC's clock to get Internet time (truncated toward zero); false when no
// server is set up or the query failed, and nCorrection is then left alone.
// It blocks for up to the server time-out, so the user-interface thread is
// refused at once: use RequestInternetTimeCorrection there.
bool GetInternetTimeCorrection(std::int32_t& nCorrection);

// Runs GetInternetTimeCorrection on a worker thread and posts nMsg to hReply:
// wParam 1 and lParam the correction when it succeeded, wParam 0 otherwise.
void RequestInternetTimeCorrection(plat::HWND hReply, plat::UINT nMsg);
