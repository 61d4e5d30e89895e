#pragma once
// How a relay of a relay module shows its last reported state, apart from the
// widgets that show it.
#include <QString>

namespace relaymodule {

// The picture of state icon n in the relay module view: the small icons 1 to
// 4, the large pictures of 5 to 12; 0, none, for any other number.
unsigned StateBitmap(int nIcon);

// What one relay shows for its state (0 on, 1 off, anything else unknown).
struct SRelayView
{
    QString strState;
    QString strButton;
    int nIcon = 0;
    bool bGreyed = false;
    bool bButtonEnabled = false;
};
SRelayView RelayView(int nState, const QString& strName, const QString& strOnName, const QString& strOffName,
                     int nOnIcon, int nOffIcon);

// The state a toggle asks for: off (1) when the relay is on (0), else on.
int ToggleState(int nShownState);

} // namespace relaymodule
