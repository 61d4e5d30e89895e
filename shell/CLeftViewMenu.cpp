// The tree's context menu: a title line with the element's name, then the
// entries of its kind. The item under the cursor is used; the selection does
// not move.
#include "shell/CLeftView.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "dialogs/CDetectStatsDlg.h"
#include "dialogs/CSendAllThermostatsDlg.h"
#include "dialogs/PovYilCopyTask.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SControllerData.h"
#include "platform/CJovSettings.h"
#include "platform/PopupMenu.h"
#include "platform/TraceLog.h"
#include "shell/CMainFrame.h"
#include "shell/CMonitorBarPovYil.h"
#include "uicore/WindowMessages.h"

namespace {

// The window's "show normally" command of the console.
constexpr plat::LPARAM SW_SHOWNORMAL = 1;

// The IP-thermostat pages that have no menu: all but the relay-output page.
constexpr uint32_t kPagesWithoutMenu = ET_POVYIL_PAGES & ~ET_POVYIL_RELAY;

} // namespace

// Qt gives the point in viewport coordinates, which is what indexAt and the later mapToGlobal on
// the viewport both expect.
void CLeftView::contextMenuEvent(QContextMenuEvent* pEvent)
{
    OnNMRclick(pEvent->pos());
}

// Builds the menu as plain data. An entry with id 0 is a separator, and the first real entry is a
// disabled title line; OnNMRclick turns the list into a QMenu.
QList<CLeftView::SMenuEntry> CLeftView::GetMenuEntries(uint32_t dwID) const
{
    QList<SMenuEntry> entries;
    auto add = [&entries](int nID, const char16_t* pszText, bool bEnabled = true) {
        entries.append({nID, QString::fromUtf16(pszText), bEnabled});
    };
    auto separator = [&entries] { entries.append({0, QString(), false}); };
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Id 0 means no element: the project menu holds only its title and New Location.
    if (dwID == 0) {
        add(ID_MENU_TITLE, u"Project Commands", false);
        separator();
        add(ID_MENU_NEW_LOCATION, u"New Location");
        return entries;
    }
    const uint32_t dwType = pDoc ? pDoc->GetElementType(dwID) : 0;
    // An empty list means no menu at all. That covers unknown elements and every IP-thermostat
    // page except the relay-output page, which reaches the default case and gets only its title.
    if (dwType == 0 || (dwType & kPagesWithoutMenu))
        return entries;
    entries.append({ID_MENU_TITLE, pDoc->GetElementName(dwID), false});
    separator();
    // Expand All and Collapse All are offered only for the two controller kinds that call
    // expandCollapse, and only when the item has children.
    const bool bHasChildren = !GetChildIDs(dwID).empty();
    auto expandCollapse = [&] {
        if (bHasChildren) {
            add(ID_MENU_EXPAND_ALL, u"Expand All");
            add(ID_MENU_COLLAPSE_ALL, u"Collapse All");
        }
    };
    switch (dwType) {
    case ET_LOCATION:
        add(ID_MENU_NEW_RELAY, u"New Relay");
        add(ID_MENU_NEW_POVYIL, u"New Thermostat");
        add(ID_MENU_IMPORT, u"Import Thermostats");
        add(ID_MENU_REFRESH_ADDRESSES, u"Refresh Thermostat Addresses");
        add(ID_MENU_ADD_CUSTOM_URL, u"Add Custom URL");
        separator();
        add(ID_MENU_RENAME, u"Rename");
        add(ID_MENU_REMOVE, u"Remove");
        break;
    case ET_POVYIL:
        add(ID_MENU_EDIT_CONNECTION, u"Edit Connection");
        // Both need a live connection, so they stay in the menu but are disabled while working
        // offline.
        add(ID_MENU_WEB_INTERFACE, u"Web Interface", !g_bWorkOffline);
        add(ID_MENU_SHOW_CONSOLE, u"Show Console", !g_bWorkOffline);
        separator();
        add(ID_MENU_COPY, u"Copy");
        add(ID_MENU_RENAME, u"Rename");
        add(ID_MENU_REMOVE, u"Remove");
        break;
    case ET_CUSTOM_URL:
        add(ID_MENU_CHANGE_URL, u"Change URL");
        add(ID_MENU_REMOVE, u"Remove");
        break;
    case ET_WEB_RELAY: add(ID_MENU_REMOVE, u"Remove"); break;
    case ET_CONTROLLER_KAZ: {
        const Elements::SControllerKazData* pKaz = pDoc->GetControllerKazData(dwID);
        // SetupNewRelay makes web relays only: offered here, it would put
        // one under a serial controller.
        if (pKaz && pKaz->nModel == 2)
            add(ID_MENU_NEW_CONTROLLER, u"New Controller");
        add(ID_MENU_NEW_THERMOSTAT, u"New Thermostat");
        add(ID_MENU_DETECT_THERMOSTATS, u"Detect Thermostats");
        add(ID_MENU_SET_ALL_THERMOSTATS, u"Set All Thermostats");
        add(ID_MENU_NEW_GLOBAL_SCHEDULE, u"New Global Schedule");
        add(ID_MENU_NEW_VACATION_SCHEDULE, u"New Vacation Schedule");
        expandCollapse();
        break;
    }
    case ET_CONTROLLER_RELAY:
        add(ID_MENU_NEW_SCHEDULE, u"New Schedule");
        expandCollapse();
        break;
    case ET_THERMOSTAT: add(ID_MENU_NEW_SCHEDULE, u"New Schedule"); break;
    // A Dax controller offers the same command as a location, under a different label.
    case ET_CONTROLLER_DAX: add(ID_MENU_NEW_POVYIL, u"New Pov-Yil Thermostat"); break;
    default: break; // the title only
    }
    return entries;
}

void CLeftView::OnNMRclick(const QPoint& ptViewport)
{
    HTREEITEM hItem = ItemOf(indexAt(ptViewport));
    // The id of the item under the cursor is used, not that of the selection; the parent id for
    // removal is read from the same item.
    const uint32_t dwID = GetItemID(hItem);
    const QList<SMenuEntry> entries = GetMenuEntries(dwID);
    if (entries.isEmpty())
        return;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // The type is read here only to choose the title line's icon below.
    const uint32_t dwType = dwID && pDoc ? pDoc->GetElementType(dwID) : 0;
    QMenu menu(this);
    for (const SMenuEntry& entry : entries) {
        if (entry.nID == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* pAction = menu.addAction(entry.strText);
        // The entry's id travels in the action's data, and TrackPopupMenu's result is passed
        // unchanged to RunMenuCommand.
        pAction->setData(entry.nID);
        pAction->setEnabled(entry.bEnabled);
        // Only the title line carries a picture, and only for these kinds.
        if (entry.nID == ID_MENU_TITLE && (dwType & (ET_LOCATION | ET_POVYIL | ET_POVYIL_RELAY)))
            pAction->setIcon(GetImage(GetElementImage(dwID, GetParentItemID(hItem))));
    }
    const int nCmd = plat::TrackPopupMenu(menu, viewport()->mapToGlobal(ptViewport));
    // The parent item's id goes along because removing a schedule needs it.
    RunMenuCommand(nCmd, dwID, GetParentItemID(hItem));
}

void CLeftView::RunMenuCommand(int nCmd, uint32_t dwID, uint32_t dwParentID)
{
    switch (nCmd) {
    // A result of 0 and the disabled title both do nothing.
    case 0:
    case ID_MENU_TITLE: return;
    case ID_MENU_NEW_CONTROLLER: CElementFactory::SetupNewController(dwID); return;
    case ID_MENU_NEW_RELAY: CElementFactory::SetupNewRelay(dwID); return;
    case ID_MENU_NEW_THERMOSTAT: CElementFactory::SetupNewThermostat(dwID); return;
    case ID_MENU_NEW_SCHEDULE:
    // A global schedule uses the same call as a plain one; only the vacation entry passes true.
    case ID_MENU_NEW_GLOBAL_SCHEDULE: CElementFactory::SetupNewSchedule(dwID, false); return;
    case ID_MENU_NEW_VACATION_SCHEDULE: CElementFactory::SetupNewSchedule(dwID, true); return;
    case ID_MENU_REMOVE: MenuRemove(dwID, dwParentID); return;
    case ID_MENU_RENAME: MenuRename(dwID); return;
    case ID_MENU_DETECT_THERMOSTATS: {
        CDetectStatsDlg dlg(this);
        dlg.m_dwControllerID = dwID;
        dlg.DoModal();
        return;
    }
    case ID_MENU_SET_ALL_THERMOSTATS: {
        CSendAllThermostatsDlg dlg(this);
        dlg.m_dwControllerID = dwID;
        dlg.DoModal();
        return;
    }
    case ID_MENU_EXPAND_ALL: ExpandAll(GetItemByID(dwID)); return;
    case ID_MENU_COLLAPSE_ALL: CollapseAll(GetItemByID(dwID)); return;
    case ID_MENU_NEW_POVYIL:
        // A returned id of 0 means nothing was made and the tree is left alone; otherwise the new
        // thermostat is sorted, selected and expanded.
        if (const uint32_t dwNew = CElementFactory::SetupNewPovYil(dwID)) {
            SortChildren(dwNew);
            SelectItemByID(dwNew);
            ExpandItemByID(dwNew);
        }
        return;
    case ID_MENU_NEW_LOCATION: CElementFactory::SetupNewLocation(); return;
    case ID_MENU_EDIT_CONNECTION: EditConnection(dwID); return;
    case ID_MENU_IMPORT:
    // Both entries open the same import. The flag is true only for the address refresh, which
    // ImportThermostats allows only offline.
    case ID_MENU_REFRESH_ADDRESSES: ImportThermostats(dwID, nCmd == ID_MENU_REFRESH_ADDRESSES); return;
    case ID_MENU_WEB_INTERFACE: OpenWebInterface(dwID); return;
    case ID_MENU_ADD_CUSTOM_URL: AddCustomUrl(dwID); return;
    case ID_MENU_CHANGE_URL: ChangeCustomUrl(dwID); return;
    case ID_MENU_COPY: RunPovYilCopyTask(*m_pFrame->GetPovYilBar(), dwID, this); return;
    case ID_MENU_SHOW_CONSOLE:
        // Sent rather than posted, so the frame's OnShowConsole has run before this handler
        // returns; the thermostat's id rides in wParam.
        plat::SendMessage(m_pFrame->GetSafeHwnd(), WMU_SHOW_CONSOLE, plat::WPARAM(dwID), SW_SHOWNORMAL);
        return;
    default:
        // Any other id is only logged and runs nothing.
        TraceLog(4, u"CLeftView::OnNMRclick()  context menu selection is invalid; nCmd = %d", nCmd);
    }
}
