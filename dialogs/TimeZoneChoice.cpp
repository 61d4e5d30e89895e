/*
 * Backs the wizards' time-zone list with one lazily loaded set of the PC's zones: the fill routine
 * lists them by display name and selects one, and the change handler looks the chosen name up
 * again to set the daylight box.
 */
#include "dialogs/TimeZoneChoice.h"

#include "model/CTimeZone.h"
#include "platform/ControlHost.h"
#include "platform/DlgItem.h"

#include <QComboBox>

const CTimeZoneArray& WizardTimeZones()
{
    // Runs on the first call only; every later call returns the same array.
    static const CTimeZoneArray zones = [] {
        CTimeZoneArray z;
        z.LoadFromRegistry();
        return z;
    }();
    return zones;
}

void FillTimeZoneList(QComboBox* pList, const QString& strZone)
{
    pList->clear();
    for (const CTimeZone& zone : WizardTimeZones())
        pList->addItem(zone.m_strDisplayName);
    const QString strShown = strZone.isEmpty() ? WizardTimeZones().GetCurrentZoneName() : strZone;
    // findText gives -1 for an unlisted name, which leaves nothing selected.
    plat::SetCurSel(pList, strShown.isEmpty() ? -1 : pList->findText(strShown, Qt::MatchExactly));
}

void FollowZoneDaylight(plat::ui::CControlHost& host, int idList, int idCheck)
{
    const CTimeZone zone = WizardTimeZones().FindByName(host.GetDlgItemText(idList));
    if (zone.m_tzi.DaylightBias == 0) {
        host.CheckDlgButton(idCheck, plat::BST_UNCHECKED);
        host.EnableDlgItem(idCheck, false);
    } else {
        host.EnableDlgItem(idCheck, true);
    }
}
