/*
 * Shows the project's elements as a tree whose items store only an element id; names and icons are
 * read from the document each time the view paints. A side index maps ids to items. The model's
 * insert, remove and reset signals keep it in step, and a depth-first walk covers what it lacks.
 * BuildTreeFromDocument fills the tree with parents before children, then adds schedules and any
 * missing pages. A selection change first offers to apply edits in the shown right-hand view, then
 * sends the frame a message naming the page to show for the new element.
 */
#include "shell/CLeftView.h"

#include "ippages/settings/PovYilPageVariant.h"

#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/SCustomUrlData.h"
#include "model/SPovYilAlertDelaysData.h"
#include "model/SPovYilAlertsData.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilData.h"
#include "model/SPovYilDateTimeData.h"
#include "model/SPovYilDipSwitchesData.h"
#include "model/SPovYilEmailData.h"
#include "model/SPovYilNetworkData.h"
#include "model/SPovYilScheduleData.h"
#include "model/SPovYilWeatherData.h"
#include "model/SScheduleData.h"
#include "model/SScheduleWebRelayData.h"
#include "model/SThermostatData.h"
#include "model/Utilities.h"
#include "platform/CJovSettings.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TraceLog.h"
#include "res/Bitmaps.h"
#include "res/StringIds.h"
#include "shell/CMainFrame.h"
#include "shell/CMonitorBarStat.h"
#include "uicore/WindowMessages.h"
#include "views/CRightView.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QStandardItemModel>
#include <algorithm>
#include <functional>

namespace {

// Role that holds an item's element id; a missing value reads as 0, meaning no element.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kImageSize = 16;
// Images cut from the strip take indexes 0 to 17; bitmaps loaded after them start at 18.
constexpr int kTreeImageCount = 18;

} // namespace

// Items keep only the element id; text and image come from the document.
class CLeftViewModel : public QStandardItemModel
{
public:
    explicit CLeftViewModel(CLeftView* pView)
        : QStandardItemModel(pView)
        , m_pView(pView)
    {
    }

    // Display, decoration and tooltip are computed on demand; every other role, kIdRole included,
    // comes from the stored item data.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != Qt::ToolTipRole)
            return QStandardItemModel::data(index, role);
        // While every item is being removed or the program is closing, nothing is read from the
        // document.
        if (m_pView->m_bDeletingAll || g_bClosing)
            return {};
        CJovDoc* pDoc = CJovDoc::GetDoc();
        const uint32_t dwID = QStandardItemModel::data(index, kIdRole).toUInt();
        // An id the document no longer knows shows as a blank row instead of stale text.
        if (!pDoc || !pDoc->ElementExists(dwID))
            return {};
        if (role == Qt::DecorationRole) {
            const QModelIndex parent = index.parent();
            // Top-level items pass 0 as the parent id.
            const uint32_t dwParentID = parent.isValid() ? QStandardItemModel::data(parent, kIdRole).toUInt() : 0;
            const QIcon icon = m_pView->GetImage(m_pView->GetElementImage(dwID, dwParentID));
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        // Both the text and the tooltip are the element's name.
        return pDoc->GetElementName(dwID);
    }

private:
    CLeftView* m_pView;
};

CLeftView::CLeftView(CMainFrame* pFrame, QWidget* pParent)
    : QTreeView(pParent)
    , m_pFrame(pFrame)
    , m_pModel(new CLeftViewModel(this))
{
    setObjectName(QStringLiteral("CLeftView"));
    setModel(m_pModel);
    header()->hide();
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(kImageSize, kImageSize));

    const QPixmap strip = res::LoadBitmap(IDB_TREE);
    for (int i = 0; i < kTreeImageCount; ++i)
        m_images.emplace_back(res::StripImage(strip, kImageSize, i));
    // Each named bitmap is keyed by the string that has its resource id, so a custom URL can pick
    // it by that name; the first one gets index 18.
    for (unsigned nID = IDB_BULLHORN; nID <= IDB_SPRINKLER; ++nID) {
        m_imageNames[plat::LoadString(nID)] = static_cast<int>(m_images.size());
        m_images.emplace_back(res::LoadBitmap(nID));
    }

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &CLeftView::OnCurrentChanged);
    // Replies look items up by id many times a second: an index instead of a walk.
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int nFirst, int nLast) {
        // Indexes each new row together with the items below it, which also covers rows that
        // SortChildren moves back with their children.
        QStandardItem* pParent = parent.isValid() ? m_pModel->itemFromIndex(parent) : m_pModel->invisibleRootItem();
        for (int nRow = nFirst; pParent && nRow <= nLast; ++nRow)
            IndexItems(pParent->child(nRow), true);
    });
    connect(m_pModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int nFirst, int nLast) {
                // The whole tree going (a new project, closing) empties the index in one go.
                if (!parent.isValid() && nFirst == 0 && nLast == m_pModel->rowCount() - 1) {
                    m_items.Clear();
                    return;
                }
                // Otherwise only the removed rows and their subtrees leave the index.
                QStandardItem* pParent =
                    parent.isValid() ? m_pModel->itemFromIndex(parent) : m_pModel->invisibleRootItem();
                for (int nRow = nFirst; pParent && nRow <= nLast; ++nRow)
                    IndexItems(pParent->child(nRow), false);
            });
    // A model reset drops every item, so the index is emptied with it.
    connect(m_pModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_items.Clear(); });
    connect(this, &QTreeView::expanded, this, &CLeftView::OnItemExpandedOrCollapsed);
    connect(this, &QTreeView::collapsed, this, &CLeftView::OnItemExpandedOrCollapsed);
}

CLeftView::~CLeftView()
{
    // No selection notices while the items go.
    m_bDeletingAll = true;
}

// ---------------------------------------------------------------- items

QModelIndex CLeftView::IndexOf(HTREEITEM hItem) const
{
    return hItem ? m_pModel->indexFromItem(hItem) : QModelIndex();
}

CLeftView::HTREEITEM CLeftView::ItemOf(const QModelIndex& index) const
{
    return index.isValid() ? m_pModel->itemFromIndex(index) : nullptr;
}

uint32_t CLeftView::GetItemID(HTREEITEM hItem) const
{
    return hItem ? hItem->data(kIdRole).toUInt() : 0;
}

// Adds or removes one item and all its descendants. While a document exists, schedule items are
// not indexed, so FindItem reaches them by its walk. When an id appears twice, removing the second
// item keeps the first one's entry, because only an entry pointing at this very item is erased.
void CLeftView::IndexItems(QStandardItem* pItem, bool bAdd)
{
    if (!pItem)
        return;
    const uint32_t dwID = GetItemID(pItem);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (bAdd) {
        if (!pDoc || pDoc->GetElementType(dwID) != ET_SCHEDULE)
        if (!m_items.Find(dwID))
            m_items.Set(dwID, pItem); // an id's first item stays
    } else if (m_items.Find(dwID) == pItem) {
        m_items.Erase(dwID);
    }
    for (int nRow = 0; nRow < pItem->rowCount(); ++nRow)
        IndexItems(pItem->child(nRow), bAdd);
}

CLeftView::HTREEITEM CLeftView::FindItem(uint32_t dwID) const
{
    // The index answers first; otherwise a depth-first walk in row order returns the first match,
    // as for a schedule item.
    if (HTREEITEM hItem = m_items.Find(dwID))
        return hItem;
    std::function<HTREEITEM(QStandardItem*)> search = [&](QStandardItem* pParent) -> HTREEITEM {
        for (int row = 0; row < pParent->rowCount(); ++row) {
            QStandardItem* pChild = pParent->child(row);
            if (GetItemID(pChild) == dwID)
                return pChild;
            if (HTREEITEM hFound = search(pChild))
                return hFound;
        }
        return nullptr;
    };
    return search(m_pModel->invisibleRootItem());
}

CLeftView::HTREEITEM CLeftView::FindChild(HTREEITEM hParent, uint32_t dwID) const
{
    // Looks only at direct children; a null parent finds nothing.
    for (int row = 0; hParent && row < hParent->rowCount(); ++row)
        if (GetItemID(hParent->child(row)) == dwID)
            return hParent->child(row);
    return nullptr;
}

CLeftView::HTREEITEM CLeftView::TopLevelOf(HTREEITEM hItem) const
{
    while (hItem && hItem->parent())
        hItem = hItem->parent();
    return hItem;
}

CLeftView::HTREEITEM CLeftView::GetItemByID(uint32_t dwID) const
{
    HTREEITEM hItem = FindItem(dwID);
    if (!hItem)
        TraceLog(3, u"%S()  unable to find dwID = %#x in tree", "CLeftView::GetItemByID", dwID);
    return hItem;
}

int CLeftView::GetItemCount() const
{
    // Counts every item at every depth, not only the top-level rows.
    int nCount = 0;
    std::function<void(QStandardItem*)> count = [&](QStandardItem* pParent) {
        for (int row = 0; row < pParent->rowCount(); ++row) {
            ++nCount;
            count(pParent->child(row));
        }
    };
    count(m_pModel->invisibleRootItem());
    return nCount;
}

CLeftView::HTREEITEM CLeftView::InsertItem(uint32_t dwID, uint32_t dwParentID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Returns null without inserting when the element is unknown, or when a nonzero parent id has
    // no item yet.
    if (!pDoc || !pDoc->ElementExists(dwID)) {
        TraceLog(3, u"CLeftView::InsertItem()  dwID = %#x not found in map", dwID);
        return nullptr;
    }
    QStandardItem* pParent = m_pModel->invisibleRootItem();
    if (dwParentID != 0) {
        pParent = GetItemByID(dwParentID);
        if (!pParent) {
            TraceLog(3, u"CLeftView::InsertItem()  dwParentID = %#x not found in tree", dwParentID);
            return nullptr;
        }
    }
    // Siblings stay in the order of their displayed names.
    const QString strName = pDoc->GetElementName(dwID);
    int nRow = 0;
    // Rows are passed over while their names compare less than or equal, ignoring case, so an
    // equal name goes after the existing ones. Among Attic and Basement, a new basement lands at
    // row 2.
    while (nRow < pParent->rowCount()
           && pDoc->GetElementName(GetItemID(pParent->child(nRow))).compare(strName, Qt::CaseInsensitive) <= 0)
        ++nRow;
    auto* pItem = new QStandardItem;
    pItem->setData(dwID, kIdRole);
    pItem->setEditable(false);
    // Inserting fires rowsInserted, which adds the item to the id index.
    pParent->insertRow(nRow, pItem);
    return pItem;
}

void CLeftView::DeleteItem(uint32_t dwID)
{
    // Removing the row removes its whole subtree. When that empties the tree outside shutdown, the
    // right view is told to show page 0.
    HTREEITEM hItem = FindItem(dwID);
    if (!hItem) {
        TraceLog(4, u"CLeftView::DeleteItem()  unable to find tree item for dwID = %#x", dwID);
        return;
    }
    QStandardItem* pParent = hItem->parent() ? hItem->parent() : m_pModel->invisibleRootItem();
    pParent->removeRow(hItem->row());
    if (!g_bClosing && m_pModel->rowCount() == 0) {
        SendShowRightView(0, 0);
        viewport()->update();
    }
}

void CLeftView::DeleteSchedule(uint32_t dwScheduleID, uint32_t dwOwnerID)
{
    // Only a direct child of the owner with that id is removed. Schedule items may be missing from
    // the index, so the owner is found first and then its children are searched.
    HTREEITEM hOwner = FindItem(dwOwnerID);
    if (!hOwner) {
        TraceLog(4, u"CLeftView::DeleteSchedule()  unable to find parent item %#x in tree", dwOwnerID);
        return;
    }
    if (hOwner->rowCount() == 0) {
        TraceLog(4, u"CLeftView::DeleteSchedule()  parent item %#x has no children", dwOwnerID);
        return;
    }
    if (HTREEITEM hChild = FindChild(hOwner, dwScheduleID))
        hOwner->removeRow(hChild->row());
}

void CLeftView::DeleteAllTreeItems()
{
    // The flag keeps data() and the selection handler quiet while rows go; the full-range removal
    // empties the id index in one step.
    m_bDeletingAll = true;
    m_pModel->removeRows(0, m_pModel->rowCount());
    m_bDeletingAll = false;
}

// ---------------------------------------------------------------- building

void CLeftView::BuildTreeFromDocument()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    DeleteAllTreeItems();
    if (!pDoc)
        return;
    // Building the tree is no edit of the project, though it adds the pages
    // a thermostat lacks: the document keeps its modified state.
    const bool bWasModified = pDoc->IsModified();
    // Every type bit except ET_SCHEDULE; schedules are added later under their owners.
    constexpr uint32_t kAllButSchedules = 0xFFFFFFFFu & ~ET_SCHEDULE;
    std::vector<uint32_t> pending;
    pDoc->GetElementsByType(kAllButSchedules, pending);
    std::vector<uint32_t> inserted;
    bool bProgress = true;
    // Passes repeat while one of them inserts something, and an element whose parent has no item
    // yet waits for a later pass. With pending [P, C] and C under P, the backward pass meets C
    // first and skips it, then inserts P; the next pass inserts C. Whatever is left after a pass
    // with no progress is logged as orphaned.
    while (bProgress && !pending.empty()) {
        bProgress = false;
        // Walking backward lets erase drop the current entry without shifting the entries still to
        // be visited.
        for (size_t i = pending.size(); i-- > 0;) {
            const uint32_t dwID = pending[i];
            const uint32_t dwParentID = pDoc->GetParentID(dwID);
            if (dwParentID != 0 && !FindItem(dwParentID))
                continue;
            if (!InsertItem(dwID, dwParentID))
                continue;
            inserted.push_back(dwID);
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            bProgress = true;
        }
    }
    for (uint32_t dwID : pending)
        TraceLog(3, u"CLeftView::BuildTreeFromDocument()  element at dwID = %#x is orphaned", dwID);

    // Runs only for elements that made it into the tree, in the order they were inserted.
    for (uint32_t dwID : inserted) {
        switch (pDoc->GetElementType(dwID)) {
        case ET_CONTROLLER_KAZ:
        case ET_CONTROLLER_DAX:
        case ET_CONTROLLER_RELAY:
        case ET_THERMOSTAT: {
            // Schedule ids the document no longer has are dropped from the owner's list before its
            // schedules are inserted.
            FilterValidSchedules(dwID);
            std::vector<uint32_t> schedules;
            pDoc->GetSchedules(dwID, schedules);
            for (uint32_t dwScheduleID : schedules)
                InsertItem(dwScheduleID, dwID);
            break;
        }
        case ET_WEB_RELAY:
            CreateMissingWebRelaySchedule(dwID);
            break;
        case ET_POVYIL:
            CreateMissingPovYilPages(dwID);
            break;
        default:
            break;
        }
    }
    // Everything starts expanded without marking the project modified, since SetExpanded raises
    // its counter; the first top-level row then becomes current.
    ExpandAll(nullptr);
    if (m_pModel->rowCount() > 0)
        setCurrentIndex(m_pModel->index(0, 0));
    pDoc->SetModifiedFlag(bWasModified);
}

// Edits the owner's schedule id list in place. Controller, controller relay and thermostat data
// are tried in that order; an owner of any other type is left alone.
void CLeftView::FilterValidSchedules(uint32_t dwOwnerID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    std::vector<uint32_t>* pList = nullptr;
    if (auto* pController = pDoc->GetControllerData(dwOwnerID))
        pList = &pController->arrScheduleIDs;
    else if (auto* pRelay = pDoc->GetControllerRelayData(dwOwnerID))
        pList = &pRelay->arrScheduleIDs;
    else if (auto* pStat = pDoc->GetThermostatData(dwOwnerID))
        pList = &pStat->arrScheduleIDs;
    if (!pList)
        return;
    for (auto it = pList->begin(); it != pList->end();) {
        if (pDoc->ElementExists(*it)) {
            ++it;
            continue;
        }
        TraceLog(3, u"%S()  schedule %d not found in map for element %d; removed", "CLeftView::FilterValidSchedules",
                 *it, dwOwnerID);
        it = pList->erase(it);
    }
}

namespace {

// Each page gets a new element id from the document and the given parent.
template <class T>
std::unique_ptr<T> NewPage(CJovDoc& doc, uint32_t dwParentID)
{
    auto pPage = std::make_unique<T>(doc.NewElementID());
    pPage->dwParentID = dwParentID;
    return pPage;
}

} // namespace

void CLeftView::CreateMissingPovYilPages(uint32_t dwID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || pDoc->GetElementType(dwID) != ET_POVYIL)
        return;
    // Counts tree children, so it relies on the thermostat's existing pages having been inserted
    // already.
    auto missing = [&](uint32_t dwType) { return CountChildrenOfType(dwID, dwType) == 0; };
    if (missing(ET_POVYIL_SCHEDULE))
        CElementFactory::AddPovYilSchedule(NewPage<Elements::SPovYilScheduleData>(*pDoc, dwID));
    if (missing(ET_POVYIL_WEATHER))
        CElementFactory::AddPovYilWeather(NewPage<Elements::SPovYilWeatherData>(*pDoc, dwID));
    if (missing(ET_POVYIL_CONFIG_BASIC))
        CElementFactory::AddPovYilConfigBasic(NewPage<Elements::SPovYilConfigBasicData>(*pDoc, dwID));
    if (missing(ET_POVYIL_DIP_SWITCHES))
        CElementFactory::AddPovYilDipSwitches(NewPage<Elements::SPovYilDipSwitchesData>(*pDoc, dwID));
    if (missing(ET_POVYIL_ALERT_DELAYS))
        CElementFactory::AddPovYilAlertDelays(NewPage<Elements::SPovYilAlertDelaysData>(*pDoc, dwID));
    if (missing(ET_POVYIL_ALERTS))
        CElementFactory::AddPovYilAlerts(NewPage<Elements::SPovYilAlertsData>(*pDoc, dwID));
    if (missing(ET_POVYIL_EMAIL))
        CElementFactory::AddPovYilEmail(NewPage<Elements::SPovYilEmailData>(*pDoc, dwID));
    if (missing(ET_POVYIL_NETWORK))
        CElementFactory::AddPovYilNetwork(NewPage<Elements::SPovYilNetworkData>(*pDoc, dwID));
    if (missing(ET_POVYIL_DATE_TIME))
        CElementFactory::AddPovYilDateTime(NewPage<Elements::SPovYilDateTimeData>(*pDoc, dwID));
    // Pages added through the factory are then ordered by element type value.
    SortChildren(dwID);
}

void CLeftView::CreateMissingWebRelaySchedule(uint32_t dwID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Does nothing unless the element is a web relay with no web-relay schedule child; the
    // schedule it adds is named Schedule and marked changed.
    if (!pDoc || pDoc->GetElementType(dwID) != ET_WEB_RELAY || CountChildrenOfType(dwID, ET_SCHEDULE_WEB_RELAY) != 0)
        return;
    Elements::SScheduleWebRelayData schedule(pDoc->NewElementID());
    schedule.strName = QStringLiteral("Schedule");
    schedule.bChanged = 1;
    schedule.dwParentID = dwID;
    CElementFactory::AddScheduleWebRelay(schedule, dwID);
}

void CLeftView::SortChildren(uint32_t dwID)
{
    // Takes every child row out, sorts by element type value and appends the rows back. The sort
    // is stable, so children of one type keep the name order InsertItem gave them. Taking and
    // appending rows fires the remove and insert signals, which drop the moved items from the
    // index and add them again.
    HTREEITEM hItem = FindItem(dwID);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!hItem || !pDoc)
        return;
    QList<QList<QStandardItem*>> rows;
    while (hItem->rowCount() > 0)
        rows.append(hItem->takeRow(0));
    std::stable_sort(rows.begin(), rows.end(), [&](const QList<QStandardItem*>& a, const QList<QStandardItem*>& b) {
        return pDoc->GetElementType(GetItemID(a.first())) < pDoc->GetElementType(GetItemID(b.first()));
    });
    for (const auto& row : rows)
        hItem->appendRow(row);
}

void CLeftView::AddCustomImage(const QString& strPath)
{
    // A file that doesn't load as an image is ignored. The key is the file name without its
    // folder, so a later file with the same name takes the key over. The image is scaled to fit 16
    // by 16, keeping its aspect ratio.
    const QImage image = LoadImageFile(strPath);
    if (image.isNull())
        return;
    m_imageNames[QFileInfo(strPath).fileName()] = static_cast<int>(m_images.size());
    m_images.emplace_back(QPixmap::fromImage(
        image.scaled(kImageSize, kImageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    viewport()->update();
}

// ---------------------------------------------------------------- queries

uint32_t CLeftView::GetSelectedID() const
{
    return GetItemID(ItemOf(currentIndex()));
}

uint32_t CLeftView::GetParentItemID(HTREEITEM hItem) const
{
    // A null item or a top-level item gives 0 and a log line.
    if (!hItem || !hItem->parent()) {
        TraceLog(4, u"CLeftView::GetParentItemID()  supplied hItem has no parent");
        return 0;
    }
    return GetItemID(hItem->parent());
}

uint32_t CLeftView::GetParentID(uint32_t dwID) const
{
    // Uses the tree's parent, not the document's; an unknown id or a top-level item gives 0.
    HTREEITEM hItem = FindItem(dwID);
    return hItem && hItem->parent() ? GetItemID(hItem->parent()) : 0;
}

uint32_t CLeftView::GetRootItemID(uint32_t dwID) const
{
    // An id with no item gives 0, since TopLevelOf and GetItemID both pass null through.
    return GetItemID(TopLevelOf(FindItem(dwID)));
}

bool CLeftView::IsSameRootAsSelection(uint32_t dwID) const
{
    HTREEITEM hSelected = ItemOf(currentIndex());
    HTREEITEM hItem = FindItem(dwID);
    // False when nothing is selected or the id has no item.
    return hSelected && hItem && TopLevelOf(hSelected) == TopLevelOf(hItem);
}

uint32_t CLeftView::GetOwningPovYil(uint32_t dwID) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // The item found carries the id asked for: every reply asks, and most
    // replies are a thermostat's own.
    uint32_t dwItem = dwID;
    // Checks the item itself, then each ancestor in turn; past the top the item is null and the
    // result is 0.
    for (HTREEITEM hItem = pDoc ? FindItem(dwID) : nullptr; hItem; hItem = hItem->parent(), dwItem = GetItemID(hItem))
        if (pDoc->GetElementType(dwItem) == ET_POVYIL)
            return dwItem;
    return 0;
}

uint32_t CLeftView::GetOwningController(uint32_t dwID) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return 0;
    // Only schedules and thermostats have an owning controller. The nearest ancestor that is a KAZ
    // or DAX controller or a web relay wins; otherwise the result is 0.
    const uint32_t dwType = pDoc->GetElementType(dwID);
    if (dwType != ET_SCHEDULE && dwType != ET_THERMOSTAT)
        return 0;
    HTREEITEM hItem = FindItem(dwID);
    for (hItem = hItem ? hItem->parent() : nullptr; hItem; hItem = hItem->parent()) {
        const uint32_t dwAncestorType = pDoc->GetElementType(GetItemID(hItem));
        if (dwAncestorType == ET_CONTROLLER_KAZ || dwAncestorType == ET_CONTROLLER_DAX || dwAncestorType == ET_WEB_RELAY)
            return GetItemID(hItem);
    }
    return 0;
}

int CLeftView::GetControllerThermostats(uint32_t dwControllerID, std::vector<uint32_t>& ids) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Only a KAZ controller's direct thermostat children are listed. Ids are appended without
    // clearing, and the count returned is the number this call added.
    if (!pDoc || pDoc->GetElementType(dwControllerID) != ET_CONTROLLER_KAZ)
        return 0;
    HTREEITEM hItem = FindItem(dwControllerID);
    int nCount = 0;
    for (int row = 0; hItem && row < hItem->rowCount(); ++row) {
        const uint32_t dwChildID = GetItemID(hItem->child(row));
        if (pDoc->ElementExists(dwChildID) && pDoc->GetElementType(dwChildID) == ET_THERMOSTAT) {
            ids.push_back(dwChildID);
            ++nCount;
        }
    }
    return nCount;
}

int CLeftView::CountChildrenOfType(uint32_t dwID, uint32_t dwMask) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    HTREEITEM hItem = FindItem(dwID);
    int nCount = 0;
    // The mask is tested bit by bit, so several types can be counted in one call; an unknown id
    // counts 0.
    for (int row = 0; pDoc && hItem && row < hItem->rowCount(); ++row) {
        const uint32_t dwChildID = GetItemID(hItem->child(row));
        if (pDoc->ElementExists(dwChildID) && (pDoc->GetElementType(dwChildID) & dwMask) != 0)
            ++nCount;
    }
    return nCount;
}

int CLeftView::GetDescendantControllersAndRelays(uint32_t dwID, std::vector<uint32_t>& ids) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    int nCount = 0;
    // Walks every level below the item, not the item itself, appending KAZ controllers and
    // controller relays depth-first; the count covers only this call's additions.
    std::function<void(QStandardItem*)> walk = [&](QStandardItem* pParent) {
        for (int row = 0; row < pParent->rowCount(); ++row) {
            QStandardItem* pChild = pParent->child(row);
            const uint32_t dwType = pDoc->GetElementType(GetItemID(pChild));
            if (dwType == ET_CONTROLLER_KAZ || dwType == ET_CONTROLLER_RELAY) {
                ids.push_back(GetItemID(pChild));
                ++nCount;
            }
            walk(pChild);
        }
    };
    if (HTREEITEM hItem = FindItem(dwID); hItem && pDoc)
        walk(hItem);
    return nCount;
}

bool CLeftView::IsItemExpanded(uint32_t dwID) const
{
    HTREEITEM hItem = FindItem(dwID);
    return hItem && isExpanded(IndexOf(hItem));
}

std::vector<uint32_t> CLeftView::GetChildIDs(uint32_t dwID) const
{
    std::vector<uint32_t> ids;
    // Id 0 lists the top-level items; an unknown id gives an empty list.
    QStandardItem* pParent = dwID == 0 ? m_pModel->invisibleRootItem() : FindItem(dwID);
    for (int row = 0; pParent && row < pParent->rowCount(); ++row)
        ids.push_back(GetItemID(pParent->child(row)));
    return ids;
}

// ---------------------------------------------------------------- selection and expansion

void CLeftView::SelectItemByID(uint32_t dwID)
{
    // Setting the current index runs OnCurrentChanged, so the right view follows as it would for a
    // click; an unknown id changes nothing.
    if (HTREEITEM hItem = FindItem(dwID)) {
        setCurrentIndex(IndexOf(hItem));
        scrollTo(IndexOf(hItem));
    }
}

void CLeftView::ShowInTree(uint32_t dwID)
{
    SelectItemByID(dwID);
}

void CLeftView::SetExpanded(HTREEITEM hItem, bool bExpand, bool bRecursive)
{
    // A counter rather than a flag tells OnItemExpandedOrCollapsed to ignore the signals fired
    // here, and it stays right when calls nest. A null item applies to every top-level item, and
    // bRecursive carries the change to all descendants.
    ++m_nProgrammatic;
    std::function<void(QStandardItem*)> apply = [&](QStandardItem* pItem) {
        setExpanded(IndexOf(pItem), bExpand);
        if (!bRecursive)
            return;
        for (int row = 0; row < pItem->rowCount(); ++row)
            apply(pItem->child(row));
    };
    if (hItem) {
        apply(hItem);
    } else {
        QStandardItem* pRoot = m_pModel->invisibleRootItem();
        for (int row = 0; row < pRoot->rowCount(); ++row)
            apply(pRoot->child(row));
    }
    --m_nProgrammatic;
}

void CLeftView::ExpandItemByID(uint32_t dwID)
{
    if (HTREEITEM hItem = FindItem(dwID))
        SetExpanded(hItem, true, false);
}

void CLeftView::CollapseItemByID(uint32_t dwID)
{
    if (HTREEITEM hItem = FindItem(dwID))
        SetExpanded(hItem, false, false);
}

void CLeftView::ExpandAll(HTREEITEM hItem)
{
    SetExpanded(hItem, true, true);
}

void CLeftView::CollapseAll(HTREEITEM hItem)
{
    SetExpanded(hItem, false, true);
}

void CLeftView::OnItemExpandedOrCollapsed()
{
    // The project file keeps the expanded state; only the user's changes count.
    if (m_nProgrammatic != 0 || m_bDeletingAll)
        return;
    if (CJovDoc* pDoc = CJovDoc::GetDoc())
        pDoc->SetModifiedFlag();
}

// ---------------------------------------------------------------- display

QIcon CLeftView::GetImage(int nIndex) const
{
    // An index of -1, or one past the list, gives a null icon, which data() turns into no
    // decoration.
    if (nIndex < 0 || nIndex >= static_cast<int>(m_images.size()))
        return {};
    return m_images[static_cast<size_t>(nIndex)];
}

// Returns an index into m_images, or -1 for no image.
int CLeftView::GetElementImage(uint32_t dwID, uint32_t dwParentID) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return -1;
    switch (pDoc->GetElementType(dwID)) {
    case ET_CONTROLLER_KAZ:
    case ET_CONTROLLER_DAX: return 18;
    case ET_CONTROLLER_RELAY:
    case ET_WEB_RELAY: return 15;
    case ET_THERMOSTAT: return 2;
    case ET_SCHEDULE: {
        const Elements::SScheduleData* pSchedule = pDoc->GetScheduleData(dwID);
        const bool bChanged = pSchedule && pSchedule->bChanged;
        // A schedule under a KAZ controller uses one pair of images and other schedules another,
        // each pair split by the changed flag; a non-KAZ schedule whose kind is outside 1 to 6
        // gets no image.
        if (pDoc->GetElementType(dwParentID) == ET_CONTROLLER_KAZ)
            return bChanged ? 22 : 16;
        if (pSchedule && pSchedule->nKind >= 1 && pSchedule->nKind <= 6)
            return bChanged ? 23 : 17;
        return -1;
    }
    case ET_SCHEDULE_WEB_RELAY: return 13;
    case ET_LOCATION: return 7;
    case ET_POVYIL: return 10;
    case ET_POVYIL_SCHEDULE: return 13;
    case ET_POVYIL_VACATION:
    case ET_POVYIL_EVENT: return 11;
    case ET_POVYIL_WEATHER: return 12;
    case ET_POVYIL_ALERTS: return 0;
    case ET_POVYIL_ALERT_DELAYS: return 1;
    case ET_POVYIL_CONFIG_BASIC: return 2;
    case ET_POVYIL_DATE_TIME: return 3;
    case ET_POVYIL_EMAIL: return 5;
    case ET_POVYIL_NETWORK: return 8;
    case ET_POVYIL_DIP_SWITCHES: return 4;
    case ET_POVYIL_GRAPH: return 6;
    case ET_POVYIL_REMOTE: return 9;
    case ET_POVYIL_RELAY: return 14;
    case ET_CUSTOM_URL: {
        const Elements::SCustomUrlData* pUrl = pDoc->GetCustomUrlData(dwID);
        if (!pUrl)
            return -1;
        // A custom URL looks up its image by file name among the named and custom images; an
        // unknown name gives -1.
        const auto it = m_imageNames.find(pUrl->GetImageFileName());
        return it == m_imageNames.end() ? -1 : it->second;
    }
    default: return -1;
    }
}

// Chooses the right-hand page number for an element: 0 shows none, and -1 leaves the current view
// as it is.
int CLeftView::GetRightViewIndex(uint32_t dwID, uint32_t dwParentID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return 0;
    const uint32_t dwType = pDoc->GetElementType(dwID);
    if (dwType & (ET_POVYIL | ET_POVYIL_SCHEDULE | ET_POVYIL_VACATION | ET_POVYIL_EVENT | ET_POVYIL_WEATHER |
                  ET_POVYIL_ALERTS | ET_POVYIL_ALERT_DELAYS | ET_POVYIL_CONFIG_BASIC | ET_POVYIL_DATE_TIME |
                  ET_POVYIL_EMAIL | ET_POVYIL_NETWORK | ET_POVYIL_DIP_SWITCHES | ET_POVYIL_GRAPH | ET_POVYIL_REMOTE |
                  ET_POVYIL_RELAY)) {
        // A page's thermostat is its document parent.
        const Elements::SPovYilData* pPovYil = pDoc->GetPovYilData(pDoc->GetParentID(dwID));
        // The dip switch page comes from the thermostat's ET_POVYIL_DIP_SWITCHES child; it is null
        // when the thermostat is not found.
        const Elements::SPovYilDipSwitchesData* pDip =
            pPovYil ? pDoc->GetPovYilDipSwitchesData(pDoc->GetChild(pPovYil->dwID, ET_POVYIL_DIP_SWITCHES)) : nullptr;
        return GetPovYilViewIndex(dwType, pPovYil, pDip);
    }
    switch (dwType) {
    case ET_CONTROLLER_KAZ: return 1;
    case ET_CONTROLLER_RELAY: return 2;
    case ET_THERMOSTAT: return 3;
    case ET_SCHEDULE: {
        // A plain schedule's page depends on its tree parent: a KAZ controller or a thermostat
        // gives 4, a controller relay 5.
        const uint32_t dwParentType = pDoc->GetElementType(dwParentID);
        if (dwParentType == ET_CONTROLLER_KAZ || dwParentType == ET_THERMOSTAT)
            return 4;
        if (dwParentType == ET_CONTROLLER_RELAY)
            return 5;
        TraceLog(4, u"%S()  parent of dwID = %#x is not controller, stat, or relay", "CLeftView::OnTvnSelchanged", dwID);
        return -1;
    }
    case ET_SCHEDULE_WEB_RELAY: return 5;
    case ET_WEB_RELAY: return 6;
    case ET_LOCATION: return 7;
    case ET_CUSTOM_URL: return 31;
    default: return 0;
    }
}

// ---------------------------------------------------------------- selection notices

void CLeftView::OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Qt has already moved the current item, so the edit question can't keep the old selection. It
    // only decides whether the old view's edits are written before the new page shows.
    if (m_bDeletingAll)
        return;
    OnTvnSelchanging(ItemOf(previous));
    OnTvnSelchanged(ItemOf(current));
}

void CLeftView::OnTvnSelchanging(HTREEITEM hOld)
{
    // Asks only when the old element still exists and the active right view reports unapplied
    // edits. Yes writes the view into the document and redraws the frame; No leaves the edits
    // unapplied.
    if (!hOld)
        return;
    const uint32_t dwID = GetItemID(hOld);
    CRightView* pView = m_pFrame ? m_pFrame->GetActiveRightView() : nullptr;
    if (!pView) {
        TraceLog(4, u"CLeftView::OnTvnSelchanging()  unable to get active right view for dwID = %#x", dwID);
        return;
    }
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || !pDoc->ElementExists(dwID) || !pView->IsViewDirty())
        return;
    const int nAnswer = plat::MessageBox(
        this,
        plat::Format(u"You have made changes to \"%s\", do you wish you apply the changes ?",
                     pDoc->GetElementName(dwID)),
        QStringLiteral("Change Notification"), plat::MB_YESNO | plat::MB_ICONQUESTION);
    if (nAnswer == plat::IDYES) {
        pView->UpdateStructures();
        m_pFrame->RedrawAll();
    }
}

void CLeftView::OnTvnSelchanged(HTREEITEM hNew)
{
    if (m_bDeletingAll)
        return;
    const uint32_t dwID = GetItemID(hNew);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // No item, no document or an unknown element shows page 0. Otherwise the page from
    // GetRightViewIndex is sent with the element id, except that page 0 carries id 0 and -1 sends
    // nothing.
    if (dwID == 0 || !pDoc) {
        SendShowRightView(0, 0);
        return;
    }
    if (!pDoc->ElementExists(dwID)) {
        TraceLog(4, u"CLeftView::OnTvnSelchanged()  unable to get element for dwID = %#x", dwID);
        SendShowRightView(0, 0);
        return;
    }
    const uint32_t dwParentID = hNew->parent() ? GetItemID(hNew->parent()) : 0;
    const int nIndex = GetRightViewIndex(dwID, dwParentID);
    if (nIndex >= 0)
        SendShowRightView(nIndex, nIndex == 0 ? 0 : dwID);

    const uint32_t dwType = pDoc->GetElementType(dwID);
    // With highlight filtering on, picking a schedule or thermostat shows its owning controller's
    // thermostats in the stat bar; only a KAZ controller yields any.
    if (g_bFilterStatsOnHighlight && (dwType == ET_SCHEDULE || dwType == ET_THERMOSTAT) && m_pFrame) {
        const uint32_t dwControllerID = GetOwningController(dwID);
        if (dwControllerID != 0) {
            std::vector<uint32_t> stats;
            GetControllerThermostats(dwControllerID, stats);
            m_pFrame->GetStatBar()->ShowControllerThermostats(dwControllerID, stats);
        }
    }
}

void CLeftView::SendShowRightView(int nIndex, uint32_t dwID)
{
    if (m_pFrame)
        plat::SendMessage(m_pFrame->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, static_cast<plat::WPARAM>(nIndex), dwID);
}
