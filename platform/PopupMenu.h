#pragma once
#include <QList>
#include <QString>

class QMenu;
class QPoint;

// The one place where the program runs a context menu. An item's command id
// is its action's data() as an int.
namespace plat {

struct PopupMenuItem
{
    int nId = 0;
    QString strText;
    bool bEnabled = true;
    bool bChecked = false;
    bool bSeparator = false;
    int nDepth = 0;          // 0 for the menu's own items, 1 inside a submenu ...
};

struct ShownPopupMenu
{
    QList<PopupMenuItem> items;
    int nResult = 0;
};

// Shows the menu at a screen position until the user picks an item or
// dismisses it. The picked action is triggered as usual; the result is its
// command id, 0 when dismissed.
int TrackPopupMenu(QMenu& menu, const QPoint& ptScreen);

// Items of a menu and its submenus, in order.
QList<PopupMenuItem> MenuItems(const QMenu& menu);

namespace script {
// Queues the command id the next popup menu picks; 0 dismisses it. An id
// that is not an enabled item of that menu is reported.
void PushPopupMenuChoice(int nCommandId);
const QList<ShownPopupMenu>& PopupMenus();
} // namespace script

} // namespace plat
