/*
 * Turns a relay's reported state and names into the texts, icon and button state for one relay. It
 * also maps icon numbers to bitmap ids and picks the state that a toggle asks for.
 */
#include "views/RelayModuleRules.h"

#include "platform/Format.h"
#include "res/Bitmaps.h"

namespace relaymodule {

unsigned StateBitmap(int nIcon)
{
    // Numbers count from 1, so icon 3 is IDB_RELAY_ICON_FIRST + 2 and icon 5 is
    // IDB_RELAY_PICTURE_FIRST itself.
    if (nIcon >= 1 && nIcon <= 4)
        return IDB_RELAY_ICON_FIRST + static_cast<unsigned>(nIcon - 1);
    if (nIcon >= 5 && nIcon <= 12)
        return IDB_RELAY_PICTURE_FIRST + static_cast<unsigned>(nIcon - 5);
    return 0;
}

SRelayView RelayView(int nState, const QString& strName, const QString& strOnName, const QString& strOffName,
                     int nOnIcon, int nOffIcon)
{
    SRelayView view;
    if (nState == 0) {
        // The button names the opposite state, the one that pressing it would ask for.
        view.strState = plat::Format(u"%s %s", strName, strOnName);
        view.strButton = plat::Format(u"%s %s", strName, strOffName);
        view.nIcon = nOnIcon;
        view.bButtonEnabled = true;
    } else if (nState == 1) {
        view.strState = plat::Format(u"%s %s", strName, strOffName);
        view.strButton = plat::Format(u"%s %s", strName, strOnName);
        view.nIcon = nOffIcon;
        view.bButtonEnabled = true;
    } else {
        view.strState = plat::Format(u"%s %s", strName, QStringLiteral("unknown"));
        view.strButton = plat::Format(u"%s %s", strName, QStringLiteral("toggle"));
        view.nIcon = nOnIcon;
        view.bGreyed = true;
    }
    return view;
}

int ToggleState(int nShownState)
{
    return nShownState == 0 ? 1 : 0;
}

} // namespace relaymodule
