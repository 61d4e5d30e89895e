// The tree's context menu: the entries of an IP thermostat's item. The item
// under the cursor is used; the selection does not move.
#include "shell/CLeftView.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "platform/CJovSettings.h"
#include "platform/PopupMenu.h"
#include "platform/TraceLog.h"
#include "shell/CMainFrame.h"
#include "shell/ShellMessages.h"

namespace {

// The window's "show normally" command of the console.
constexpr plat::LPARAM SW_SHOWNORMAL = 1;

} // namespace

void CLeftView::contextMenuEvent(QContextMenuEvent* pEvent)
{
    OnNMRclick(pEvent->pos());
}

void CLeftView::OnNMRclick(const QPoint& ptViewport)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const uint32_t dwID = GetItemID(ItemOf(indexAt(ptViewport)));
    if (!pDoc || dwID == 0 || pDoc->GetElementType(dwID) != ET_POVYIL)
        return;
    QMenu menu(this);
    auto add = [&menu](int nID, const QString& strText, bool bEnabled) {
        QAction* pAction = menu.addAction(strText);
        pAction->setData(nID);
        pAction->setEnabled(bEnabled);
    };
    add(ID_MENU_TITLE, pDoc->GetElementName(dwID), false);
    menu.addSeparator();
    add(ID_MENU_EDIT_CONNECTION, QStringLiteral("Edit Connection"), true);
    add(ID_MENU_WEB_INTERFACE, QStringLiteral("Web Interface"), !g_bWorkOffline);
    add(ID_MENU_SHOW_CONSOLE, QStringLiteral("Show Console"), !g_bWorkOffline);
    menu.addSeparator();
    add(ID_MENU_RENAME, QStringLiteral("Rename"), true);
    const int nCmd = plat::TrackPopupMenu(menu, viewport()->mapToGlobal(ptViewport));
    switch (nCmd) {
    case 0:
    case ID_MENU_TITLE: return;
    case ID_MENU_EDIT_CONNECTION: EditConnection(dwID); return;
    case ID_MENU_WEB_INTERFACE: OpenWebInterface(dwID); return;
    case ID_MENU_SHOW_CONSOLE:
        plat::SendMessage(m_pFrame->GetSafeHwnd(), WMU_SHOW_CONSOLE, plat::WPARAM(dwID), SW_SHOWNORMAL);
        return;
    case ID_MENU_RENAME: MenuRename(dwID); return;
    default:
        TraceLog(4, u"CLeftView::OnNMRclick()  context menu selection is invalid; nCmd = %d", nCmd);
    }
}
