#pragma once
// What the vacation pages of thermostat and relay schedules say of their
// schedule: a sentence on where it stands and whether each event has fired.
#include <QString>
#include <cstdint>

#include "platform/COleDateTime.h"

namespace plat::ui {
class CControlHost;
}

// The time from now (local time) to dtTime in whole days, hours and
// minutes: "2 days 3 hours and 0 minutes", "1 hour and 5 minutes",
// "12 minutes"; "several seconds" below a minute.
QString FormatTimeRemaining(const plat::COleDateTime& dtTime);

// The status sentence of a vacation schedule; empty when the element is no
// vacation schedule or its events say nothing clear.
QString GetVacationStatusText(uint32_t dwID);

// A vacation page's status line and its two fired lines, each written only
// when its text changed; nothing while no element is shown.
void RefreshVacationStatus(plat::ui::CControlHost& page, uint32_t dwID, int idStatus, int idLeaveFired,
                           int idReturnFired);
