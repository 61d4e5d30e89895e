/*
 * Runs context menus. Under scripting it answers each menu from a queue of command ids and records
 * every menu it meets as a flat item list. Collect walks the visible actions depth first, so a
 * submenu's items directly follow the action that opens it.
 */
#include "platform/PopupMenu.h"

#include "platform/UiScript.h"
#include "platform/UiScriptInternal.h"

#include <QAction>
#include <QMenu>
#include <QQueue>

namespace plat {

namespace {

QQueue<int> g_choices;
QList<ShownPopupMenu> g_shown;

void Collect(const QMenu& menu, int depth, QList<PopupMenuItem>& items, QList<QAction*>* actions)
{
    for (QAction* a : menu.actions()) {
        if (!a->isVisible())
            continue;
        PopupMenuItem item;
        item.nId = a->data().toInt();
        item.strText = a->text();
        item.bEnabled = a->isEnabled();
        item.bChecked = a->isChecked();
        item.bSeparator = a->isSeparator();
        item.nDepth = depth;
        items.append(item);
        // Items and actions are appended together, so index i names the same entry in both lists,
        // which the scripted pick relies on.
        if (actions)
            actions->append(a);
        if (a->menu())
            Collect(*a->menu(), depth + 1, items, actions);
    }
}

} // namespace

QList<PopupMenuItem> MenuItems(const QMenu& menu)
{
    QList<PopupMenuItem> items;
    Collect(menu, 0, items, nullptr);
    return items;
}

int TrackPopupMenu(QMenu& menu, const QPoint& ptScreen)
{
    if (!script::IsEnabled()) {
        QAction* a = menu.exec(ptScreen);
        // A dismissed menu, or a picked action whose data is not a number, gives 0.
        return a ? a->data().toInt() : 0;
    }
    ShownPopupMenu rec;
    QList<QAction*> actions;
    Collect(menu, 0, rec.items, &actions);
    if (g_choices.isEmpty()) {
        g_shown.append(rec);
        script::ReportUnscripted(QStringLiteral("Unscripted popup menu"));
        return 0;
    }
    const int id = g_choices.dequeue();
    QAction* picked = nullptr;
    // The first match wins. Separators, disabled items and items that open a submenu cannot be
    // picked; choosing such an id is reported and the menu is recorded as dismissed.
    if (id != 0) {
        for (qsizetype i = 0; i < actions.size() && !picked; ++i) {
            const PopupMenuItem& item = rec.items[i];
            if (item.nId == id && !item.bSeparator && item.bEnabled && !actions[i]->menu())
                picked = actions[i];
        }
        if (!picked) {
            g_shown.append(rec);
            script::ReportUnscripted(QStringLiteral("Scripted popup menu choice %1 is no enabled item").arg(id));
            return 0;
        }
        rec.nResult = id;
    }
    g_shown.append(rec);
    // The action is triggered after the record is kept, so a handler that opens another menu finds
    // this one already listed and takes the next queued choice.
    if (picked)
        picked->trigger();
    return rec.nResult;
}

namespace script {

void PushPopupMenuChoice(int nCommandId)
{
    g_choices.enqueue(nCommandId);
}

const QList<ShownPopupMenu>& PopupMenus()
{
    return g_shown;
}

namespace detail {
void ResetPopupMenus()
{
    g_choices.clear();
    g_shown.clear();
}
int PendingPopupMenus()
{
    return int(g_choices.size());
}
} // namespace detail

} // namespace script

} // namespace plat
