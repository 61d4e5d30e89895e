#pragma once
// The time-zone list of the device wizards: every zone of the PC by display
// name, and a daylight-saving box that follows the chosen zone.
#include <QString>

class QComboBox;
class CTimeZoneArray;

namespace plat::ui {
class CControlHost;
}

// The PC's zones, loaded once.
const CTimeZoneArray& WizardTimeZones();

// Fills the list; selects the device's zone, or the PC's current zone when the
// device has none (no selection when that is not listed either).
void FillTimeZoneList(QComboBox* pList, const QString& strZone);

// The list's choice changed: a zone without daylight saving clears and
// disables the box; any other enables it with its check kept.
void FollowZoneDaylight(plat::ui::CControlHost& host, int idList, int idCheck);
