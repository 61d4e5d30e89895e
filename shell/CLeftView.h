#pragma once
// The element tree: one item per element of the project, under its parent.
// Items hold only the element id; their text and image are fetched from the
// document whenever the tree paints. Selecting an item shows its element in
// the right-hand pane.
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QTreeView>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/IdIndex.h"

class CMainFrame;
class CLeftViewModel;
class QContextMenuEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QStandardItem;

class CLeftView : public QTreeView
{
public:
    using HTREEITEM = QStandardItem*;

    // Local ids of the context-menu entries.
    static constexpr int ID_MENU_TITLE = 221;
    static constexpr int ID_MENU_NEW_CONTROLLER = 222;
    static constexpr int ID_MENU_NEW_RELAY = 223;
    static constexpr int ID_MENU_NEW_THERMOSTAT = 224;
    static constexpr int ID_MENU_NEW_SCHEDULE = 225;
    static constexpr int ID_MENU_NEW_GLOBAL_SCHEDULE = 226;
    static constexpr int ID_MENU_NEW_VACATION_SCHEDULE = 227;
    static constexpr int ID_MENU_REMOVE = 228;
    static constexpr int ID_MENU_RENAME = 229;
    static constexpr int ID_MENU_DETECT_THERMOSTATS = 230;
    static constexpr int ID_MENU_SET_ALL_THERMOSTATS = 231;
    static constexpr int ID_MENU_EXPAND_ALL = 232;
    static constexpr int ID_MENU_COLLAPSE_ALL = 233;
    static constexpr int ID_MENU_NEW_POVYIL = 234;
    static constexpr int ID_MENU_NEW_LOCATION = 235;
    static constexpr int ID_MENU_EDIT_CONNECTION = 236;
    static constexpr int ID_MENU_IMPORT = 237;
    static constexpr int ID_MENU_REFRESH_ADDRESSES = 238;
    static constexpr int ID_MENU_WEB_INTERFACE = 239;
    static constexpr int ID_MENU_ADD_CUSTOM_URL = 240;
    static constexpr int ID_MENU_CHANGE_URL = 241;
    static constexpr int ID_MENU_COPY = 242;
    static constexpr int ID_MENU_SHOW_CONSOLE = 247;

    explicit CLeftView(CMainFrame* pFrame, QWidget* pParent = nullptr);
    ~CLeftView() override;

    // Building and maintenance.
    void BuildTreeFromDocument();
    HTREEITEM InsertItem(uint32_t dwID, uint32_t dwParentID);
    void DeleteItem(uint32_t dwID);
    void DeleteSchedule(uint32_t dwScheduleID, uint32_t dwOwnerID);
    void DeleteAllTreeItems();
    void CreateMissingPovYilPages(uint32_t dwID);
    void CreateMissingWebRelaySchedule(uint32_t dwID);
    // Children by element type, smallest first.
    void SortChildren(uint32_t dwID);
    void AddCustomImage(const QString& strPath);
    // Drops schedule ids the document does not know from the owner's list.
    void FilterValidSchedules(uint32_t dwOwnerID);

    // Queries.
    HTREEITEM GetItemByID(uint32_t dwID) const;
    uint32_t GetItemID(HTREEITEM hItem) const;
    uint32_t GetSelectedID() const;
    uint32_t GetParentItemID(HTREEITEM hItem) const;
    uint32_t GetParentID(uint32_t dwID) const;
    uint32_t GetRootItemID(uint32_t dwID) const;
    bool IsSameRootAsSelection(uint32_t dwID) const;
    uint32_t GetOwningPovYil(uint32_t dwID) const;
    uint32_t GetOwningController(uint32_t dwID) const;
    int GetControllerThermostats(uint32_t dwControllerID, std::vector<uint32_t>& ids) const;
    int CountChildrenOfType(uint32_t dwID, uint32_t dwMask) const;
    int GetDescendantControllersAndRelays(uint32_t dwID, std::vector<uint32_t>& ids) const;
    bool IsItemExpanded(uint32_t dwID) const;
    // Element ids of the item's children, in their order.
    std::vector<uint32_t> GetChildIDs(uint32_t dwID) const;
    int GetItemCount() const;

    // Element edits through their dialogs (the tree's menu and keys).
    // Rename: the new name loses its commas and blanks; an IP thermostat's
    // is also written to the device.
    void MenuRename(uint32_t dwID);
    // Removes the element after the user confirms; a schedule only from the
    // owner whose item it was (dwParentID).
    void MenuRemove(uint32_t dwID, uint32_t dwParentID);
    // An IP thermostat's address, port, user name and password through its
    // dialog; the connection is built again with them unless offline.
    void EditConnection(uint32_t dwID);
    // The thermostat's own web pages in the desktop's browser.
    void OpenWebInterface(uint32_t dwID);
    // The cloud import for a location's account; a refresh of the addresses
    // only while offline, since the connections use them.
    void ImportThermostats(uint32_t dwLocationID, bool bRefresh);
    // The context menu of the item at a point of the viewport, carried out
    // at once; the item's selection does not move.
    void OnNMRclick(const QPoint& ptViewport);
    // An entry of the context menu: its local id (0 a separator), its text
    // and whether it can be chosen. Empty when the element has no menu;
    // dwID 0 stands for empty space.
    struct SMenuEntry
    {
        int nID = 0;
        QString strText;
        bool bEnabled = true;
    };
    QList<SMenuEntry> GetMenuEntries(uint32_t dwID) const;
    // Carries out a chosen entry for the element of an item.
    void RunMenuCommand(int nCmd, uint32_t dwID, uint32_t dwParentID);

    // Dragging: a schedule onto another owner, an IP thermostat or one of its
    // pages onto another IP thermostat to copy its settings.
    bool CanDrag(uint32_t dwID) const;
    bool CanDropOn(uint32_t dwTargetID) const;
    bool CanDropSchedule(uint32_t dwTargetID) const;
    bool CanDropPage(uint32_t dwTargetID) const;
    // A move, or a copy while Ctrl is held.
    void DropSchedule(uint32_t dwTargetID, bool bCopy);
    void DropPage(uint32_t dwTargetID);
    // Starts dragging an item (what a press and move of the left button does).
    bool BeginDrag(uint32_t dwID, const QPoint& ptViewport);
    void EndDrag();
    bool IsDragging() const { return m_dragItem.isValid(); }
    uint32_t GetDropHighlightID() const;
    // A new custom web page under the location, or changing one.
    void AddCustomUrl(uint32_t dwLocationID);
    void ChangeCustomUrl(uint32_t dwID);
    void EditCustomUrl(uint32_t dwID) { ChangeCustomUrl(dwID); }

    // Selection and expansion.
    void SelectItemByID(uint32_t dwID);
    void ShowInTree(uint32_t dwID);
    void ExpandItemByID(uint32_t dwID);
    void CollapseItemByID(uint32_t dwID);
    void ExpandAll(HTREEITEM hItem);
    void CollapseAll(HTREEITEM hItem);

    // What the tree shows for an element: its image index (-1 none) and its
    // text. dwParentID is the element of the item's parent.
    int GetElementImage(uint32_t dwID, uint32_t dwParentID) const;
    QIcon GetImage(int nIndex) const;
    // The view index that shows an element, -1 when none may be shown.
    static int GetRightViewIndex(uint32_t dwID, uint32_t dwParentID);

    bool IsDeletingAll() const { return m_bDeletingAll; }

protected:
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void drawRow(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    friend class CLeftViewModel;

    HTREEITEM FindItem(uint32_t dwID) const;
    // The index of items by element id follows the model's row changes.
    void IndexItems(QStandardItem* pItem, bool bAdd);
    HTREEITEM FindChild(HTREEITEM hParent, uint32_t dwID) const;
    QModelIndex IndexOf(HTREEITEM hItem) const;
    HTREEITEM ItemOf(const QModelIndex& index) const;
    HTREEITEM TopLevelOf(HTREEITEM hItem) const;
    void SetExpanded(HTREEITEM hItem, bool bExpand, bool bRecursive);

    void OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void OnTvnSelchanging(HTREEITEM hOld);
    void OnTvnSelchanged(HTREEITEM hNew);
    void OnItemExpandedOrCollapsed();
    void SendShowRightView(int nIndex, uint32_t dwID);

    CMainFrame* m_pFrame;
    CLeftViewModel* m_pModel;
    // The item of each element that has exactly one (controller schedules,
    // one item per owner, are searched for instead).
    plat::IdIndex<QStandardItem> m_items;
    std::vector<QIcon> m_images;
    std::map<QString, int> m_imageNames;
    bool m_bDeletingAll = false;
    // The item being dragged (invalid when none) and the item it would drop on.
    QPersistentModelIndex m_dragItem;
    QPersistentModelIndex m_dropItem;
    QPoint m_ptPress;
    QPoint m_ptHotSpot;
    QPointer<QWidget> m_pDragImage;
    QTimer m_dragScroll;
    int m_nDragTicks = 0;
    void OnDragMove(const QPoint& ptViewport);
    void OnDragScrollTick();
    // Expanding or collapsing by the program, which leaves the document alone.
    int m_nProgrammatic = 0;
};
