#pragma once
// What views, pages and dialogs ask of the main window. The shell installs
// the real one; without it (a page or dialog on its own, a tool) every
// operation is neutral as its default says, and tests install a fake.
#include <cstdint>

#include "model/CJovDocHost.h"
#include "platform/WinTypes.h"

class QWidget;
class IPovYilTable;

class CFrameHost
{
public:
    using Table = CJovDocHost::Table;

    virtual ~CFrameHost() = default;

    // The window that dialogs opened from a view belong to.
    virtual QWidget* GetWindow() { return nullptr; }
    // The IP-thermostat table, for its agent, logins and copies.
    virtual IPovYilTable* GetPovYilTable() { return nullptr; }
    // The window of a device table, for the refresh messages of its rows.
    virtual plat::HWND GetTableWindow(Table table) { return 0; }

    // Tree: the item's parent (0 without one, the document then answers),
    // the item's children whose element type is in the mask, and bringing
    // an element's item into sight and selecting it.
    virtual uint32_t GetTreeParentID(uint32_t dwID) { return 0; }
    virtual int CountTreeChildren(uint32_t dwID, uint32_t dwTypeMask) { return 0; }
    virtual void ShowInTree(uint32_t dwID) {}

    // Redraws the tree and the views after a record changed its name.
    virtual void RefreshAll() {}
    // Reads a controller's clock; bAsk lets the reply offer to set it and has
    // the controller's clock scheduler restarted.
    virtual void RequestClock(uint32_t dwController, bool bAsk) {}
    // Restarts the device polls with the intervals now in the settings.
    virtual void ApplyPollingSettings() {}
};

// The installed host, or a neutral one while none is.
CFrameHost& FrameHost();
// Null uninstalls. The caller keeps the host alive while it is installed.
void SetFrameHost(CFrameHost* pHost);
