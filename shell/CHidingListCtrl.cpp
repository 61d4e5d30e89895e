/*
 * Table view over its own model, which holds only the shown columns and each row's item value and
 * asks the view's virtual methods for every cell. Hiding a column moves its description into
 * m_hidden and removes it from the model; showing it again restores it at its old display
 * position. Profile loading and saving go through those same calls. Lookups of rows by value use
 * an index that the model rebuilds whenever rows shift. RedrawItems requests are merged and sent
 * on a zero-length timer, and sorting reorders the model's values.
 */
#include "shell/CHidingListCtrl.h"

#include "platform/Format.h"
#include "platform/PopupMenu.h"
#include "platform/CJovSettings.h"
#include "platform/StringTable.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMenu>
#include <algorithm>
#include <unordered_map>

// The list's rows and shown columns; every cell is asked of the list.
class CHidingListModel : public QAbstractTableModel
{
public:
    // A shown column: its key, its heading and one of the LVCFMT_ formats.
    struct SColumn
    {
        int nKey;
        QString strHeading;
        int nFormat;
    };

    explicit CHidingListModel(CHidingListCtrl* pList)
        : QAbstractTableModel(pList)
        , m_pList(pList)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The table is flat, so only the invisible root has rows or columns.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
            return {};
        const std::uintptr_t nData = m_rows[static_cast<size_t>(index.row())];
        const SColumn& column = m_columns[static_cast<size_t>(index.column())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            // The text comes from the column's key, not its index, so reordering or hiding columns
            // never changes which text a cell shows.
            return m_pList->GetItemText(nData, column.nKey);
        case Qt::DecorationRole:
            // Only logical column 0 shows the row's image; an image index outside the list gives
            // no decoration.
            if (index.column() == 0) {
                const QPixmap image = m_pList->GetImage(m_pList->GetItemImage(nData));
                if (!image.isNull())
                    return image;
            }
            return {};
        case Qt::BackgroundRole: {
            const QColor colour = m_pList->OnGetCellBkColor(nData, column.nKey);
            // An invalid colour, which is the default, leaves the view's own background.
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Alignment(column.nFormat));
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return {};
        const SColumn& column = m_columns[static_cast<size_t>(section)];
        if (role == Qt::DisplayRole)
            return column.strHeading;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Alignment(column.nFormat));
        return {};
    }

    static Qt::Alignment Alignment(int nFormat)
    {
        // Any other format, such as 5, aligns left; text is always centred vertically.
        const Qt::Alignment h = nFormat == CHidingListCtrl::LVCFMT_RIGHT    ? Qt::AlignRight
                                : nFormat == CHidingListCtrl::LVCFMT_CENTER ? Qt::AlignHCenter
                                                                            : Qt::AlignLeft;
        return h | Qt::AlignVCenter;
    }

    void InsertColumn(int nIndex, const SColumn& column)
    {
        beginInsertColumns({}, nIndex, nIndex);
        m_columns.insert(m_columns.begin() + nIndex, column);
        endInsertColumns();
    }

    void RemoveColumn(int nIndex)
    {
        beginRemoveColumns({}, nIndex, nIndex);
        m_columns.erase(m_columns.begin() + nIndex);
        endRemoveColumns();
    }

    void InsertRow(int nRow, std::uintptr_t nData)
    {
        beginInsertRows({}, nRow, nRow);
        m_rows.insert(m_rows.begin() + nRow, nData);
        // Appending moves no earlier row, so only the new value is indexed, and try_emplace keeps
        // an earlier row holding the same value as the one FindRow returns. An insertion before
        // the end shifts rows, so the whole index is rebuilt.
        if (nRow + 1 == rowCount())
            m_rowOf.try_emplace(nData, nRow);
        else
            IndexRows();
        endInsertRows();
    }

    void RemoveRow(int nRow)
    {
        beginRemoveRows({}, nRow, nRow);
        m_rows.erase(m_rows.begin() + nRow);
        // Every later row moves up one place, so the index is rebuilt.
        IndexRows();
        endRemoveRows();
    }

    void Clear()
    {
        // Columns are kept; only rows are cleared.
        beginResetModel();
        m_rows.clear();
        m_rowOf.clear();
        endResetModel();
    }

    // The first row holding the value; -1 when none does.
    int FindRow(std::uintptr_t nData) const
    {
        const auto it = m_rowOf.find(nData);
        return it == m_rowOf.end() ? -1 : it->second;
    }

    void ClearColumns()
    {
        beginResetModel();
        m_columns.clear();
        endResetModel();
    }

    void Reorder(const std::vector<std::uintptr_t>& rows)
    {
        emit layoutAboutToBeChanged();
        m_rows = rows;
        IndexRows();
        emit layoutChanged();
    }

    void CellsChanged(int nFirstRow, int nLastRow, int nFirstColumn, int nLastColumn)
    {
        // An empty range, such as a list with no shown columns where the last column is -1, emits
        // nothing.
        if (nFirstRow > nLastRow || nFirstColumn > nLastColumn)
            return;
        emit dataChanged(index(nFirstRow, nFirstColumn), index(nLastRow, nLastColumn));
    }

    // The list that supplies cell contents; it is also the model's parent.
    CHidingListCtrl* m_pList;
    // Shown columns, by logical index.
    std::vector<SColumn> m_columns;
    // Each row's item value, in display order.
    std::vector<std::uintptr_t> m_rows;

private:
    // Rows are found by value for every reply of a thousand devices.
    void IndexRows()
    {
        m_rowOf.clear();
        // Walking from the last row down lets the lowest row win for a repeated value: rows 2 and
        // 7 both holding 42 index 42 as row 2.
        for (int nRow = rowCount() - 1; nRow >= 0; --nRow)
            m_rowOf[m_rows[static_cast<size_t>(nRow)]] = nRow;
    }

    // Item value to the first row holding it; every row change keeps it in step with m_rows.
    std::unordered_map<std::uintptr_t, int> m_rowOf;
};

CHidingListCtrl::CHidingListCtrl(QWidget* pParent)
    : QTableView(pParent)
    , m_pModel(new CHidingListModel(this))
{
    // A single-shot, zero-interval timer fires once control returns to the event loop, which lets
    // RedrawItems calls merge.
    m_redraw.setSingleShot(true);
    m_redraw.setInterval(0);
    connect(&m_redraw, &QTimer::timeout, this, &CHidingListCtrl::FlushRedraw);
    setModel(m_pModel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font's height plus six pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setWordWrap(false);
    QHeaderView* pHeader = horizontalHeader();
    pHeader->setMinimumSectionSize(MIN_COLUMN_WIDTH);
    pHeader->setStretchLastSection(false);
    pHeader->setSectionsClickable(true);
    pHeader->setHighlightSections(false);
    pHeader->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pHeader, &QHeaderView::customContextMenuRequested, this, &CHidingListCtrl::OnHeaderContextMenu);
    connect(pHeader, &QHeaderView::sectionClicked, this, [this](int nColumn) {
        // A click on the sorted column reverses its order; a click on any other column sorts that
        // column ascending.
        Sort(nColumn, nColumn == m_nSortColumn ? !m_bSortAscending : true);
    });
    // A column is never narrower than the minimum, however it is sized.
    connect(pHeader, &QHeaderView::sectionResized, this, [pHeader](int nLogical, int, int nNewSize) {
        // Sections that the header itself hides are left at their size.
        if (nNewSize < MIN_COLUMN_WIDTH && !pHeader->isSectionHidden(nLogical))
            pHeader->resizeSection(nLogical, MIN_COLUMN_WIDTH);
    });
}

CHidingListCtrl::~CHidingListCtrl() = default;

int CHidingListCtrl::InsertShownColumn(int nIndex, int nKey, const QString& strHeading, int nFormat)
{
    // An index outside 0 to the count is pulled into range, so -1 inserts first and a large index
    // appends.
    nIndex = std::clamp(nIndex, 0, GetShownColumnCount());
    m_pModel->InsertColumn(nIndex, {nKey, strHeading, nFormat});
    return nIndex;
}

int CHidingListCtrl::InsertColumn(unsigned nStringID)
{
    // The string id is the key, so two columns made from the same id would share a key and
    // FindColumn would find only the first.
    return InsertShownColumn(GetShownColumnCount(), static_cast<int>(nStringID), plat::LoadString(nStringID),
                             LVCFMT_LEFT);
}

bool CHidingListCtrl::GetColumnInfo(int nKey, LVCOLUMN& column, bool bShownOnly) const
{
    // A shown column answers from the model and the header; a hidden one answers from the values
    // kept when it was hidden.
    const int nIndex = FindColumn(nKey);
    if (nIndex >= 0) {
        const auto& shown = m_pModel->m_columns[static_cast<size_t>(nIndex)];
        if (column.mask & LVCF_FMT)
            column.fmt = shown.nFormat;
        if (column.mask & LVCF_WIDTH)
            column.cx = GetColumnWidth(nIndex);
        if (column.mask & LVCF_TEXT)
            column.strText = shown.strHeading.left(qMax(column.cchTextMax - 1, 0));
        if (column.mask & LVCF_SUBITEM)
            column.iSubItem = shown.nKey;
        if (column.mask & LVCF_ORDER)
            column.iOrder = horizontalHeader()->visualIndex(nIndex);
        return true;
    }
    // With bShownOnly set, a hidden key reports false, just as an unknown key does.
    if (bShownOnly)
        return false;
    for (const SHiddenColumn& hidden : m_hidden) {
        if (hidden.nKey != nKey)
            continue;
        if (column.mask & LVCF_FMT)
            column.fmt = hidden.nFormat;
        if (column.mask & LVCF_WIDTH)
            column.cx = hidden.cx;
        if (column.mask & LVCF_TEXT)
            column.strText = hidden.strHeading.left(qMax(column.cchTextMax - 1, 0));
        if (column.mask & LVCF_SUBITEM)
            column.iSubItem = hidden.nKey;
        if (column.mask & LVCF_ORDER)
            column.iOrder = hidden.nOrder;
        return true;
    }
    return false;
}

int CHidingListCtrl::GetColumnCount() const
{
    return GetShownColumnCount() + static_cast<int>(m_hidden.size());
}

int CHidingListCtrl::GetShownColumnCount() const
{
    return m_pModel->columnCount();
}

void CHidingListCtrl::GetColumnKeys(std::vector<int>& keys) const
{
    for (const auto& column : m_pModel->m_columns)
        keys.push_back(column.nKey);
    for (const SHiddenColumn& hidden : m_hidden)
        keys.push_back(hidden.nKey);
}

bool CHidingListCtrl::ShowColumn(int nKey, bool bShow)
{
    if (!bShow) {
        const int nIndex = FindColumn(nKey);
        if (nIndex < 0)
            return false;
        const auto& shown = m_pModel->m_columns[static_cast<size_t>(nIndex)];
        SHiddenColumn hidden;
        hidden.nFormat = shown.nFormat;
        // Width, display position and heading (cut to HEADING_CAPACITY - 1) are captured now,
        // because the model and header forget them on removal.
        hidden.cx = GetColumnWidth(nIndex);
        hidden.strHeading = shown.strHeading.left(HEADING_CAPACITY - 1);
        hidden.nKey = shown.nKey;
        hidden.nOrder = horizontalHeader()->visualIndex(nIndex);
        m_hidden.push_back(hidden);
        // Columns after the removed one shift down one index, so the sort column follows them;
        // hiding the sorted column itself leaves no sort column.
        if (m_nSortColumn == nIndex)
            m_nSortColumn = -1;
        else if (m_nSortColumn > nIndex)
            --m_nSortColumn;
        m_pModel->RemoveColumn(nIndex);
        return true;
    }
    bool bShown = false;
    // Walking backward restores the most recently hidden column first, and erasing at i leaves the
    // entries still to visit, before i, in place. ALL_COLUMNS matches every entry.
    for (size_t i = m_hidden.size(); i-- > 0;) {
        if (nKey != ALL_COLUMNS && m_hidden[i].nKey != nKey)
            continue;
        const SHiddenColumn hidden = m_hidden[i];
        m_hidden.erase(m_hidden.begin() + static_cast<std::ptrdiff_t>(i));
        // Inserted beyond the last column, then moved back to its display position.
        const int nIndex = InsertShownColumn(GetShownColumnCount(), hidden.nKey, hidden.strHeading, hidden.nFormat);
        SetColumnWidth(nIndex, hidden.cx);
        QHeaderView* pHeader = horizontalHeader();
        // Example: with four columns shown, a column hidden at display position 1 is appended as
        // index 4 and then moved from its visual position to 1. A saved position beyond the end is
        // clamped to the last position.
        const int nTarget = std::clamp(hidden.nOrder, 0, GetShownColumnCount() - 1);
        pHeader->moveSection(pHeader->visualIndex(nIndex), nTarget);
        bShown = true;
    }
    // False when no hidden column matched, including when the key is already shown.
    return bShown;
}

bool CHidingListCtrl::IsColumnVisible(int nKey) const
{
    // Any key not among the hidden ones counts as visible, even one the list never had.
    return std::none_of(m_hidden.begin(), m_hidden.end(), [nKey](const SHiddenColumn& h) { return h.nKey == nKey; });
}

int CHidingListCtrl::FindColumn(int nKey) const
{
    const auto& columns = m_pModel->m_columns;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].nKey == nKey)
            return static_cast<int>(i);
    // Returns -1 for hidden or unknown keys, because only shown columns have indexes.
    return -1;
}

int CHidingListCtrl::GetColumnKey(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetShownColumnCount())
        return 0;
    return m_pModel->m_columns[static_cast<size_t>(nIndex)].nKey;
}

void CHidingListCtrl::InvalidateCell(int nRow, int nKey)
{
    const int nColumn = FindColumn(nKey);
    // A hidden or unknown column, or a row out of range, requests no repaint.
    if (nRow < 0 || nRow >= GetItemCount() || nColumn < 0)
        return;
    m_pModel->CellsChanged(nRow, nRow, nColumn, nColumn);
}

void CHidingListCtrl::DeleteAllColumns()
{
    // Rows are kept; the sort column is reset because no column remains.
    m_hidden.clear();
    m_nSortColumn = -1;
    m_pModel->ClearColumns();
}

int CHidingListCtrl::GetColumnWidth(int nIndex) const
{
    return horizontalHeader()->sectionSize(nIndex);
}

void CHidingListCtrl::SetColumnWidth(int nIndex, int cx)
{
    if (nIndex >= 0 && nIndex < GetShownColumnCount())
        horizontalHeader()->resizeSection(nIndex, qMax(cx, 0));
}

std::vector<int> CHidingListCtrl::GetColumnOrderArray() const
{
    std::vector<int> order;
    const QHeaderView* pHeader = horizontalHeader();
    // Entry v is the logical index shown at display position v.
    for (int nVisual = 0; nVisual < GetShownColumnCount(); ++nVisual)
        order.push_back(pHeader->logicalIndex(nVisual));
    return order;
}

void CHidingListCtrl::SetColumnOrderArray(const std::vector<int>& order)
{
    const int n = GetShownColumnCount();
    // A column named twice or not at all keeps the first place it gets,
    // the rest follow in index order.
    std::vector<int> placed;
    // Example: with n = 3, the order {2, 2, 5} places 2, skips the repeat and the out-of-range 5,
    // then fills in 0 and 1, giving {2, 0, 1}.
    std::vector<bool> used(static_cast<size_t>(n), false);
    for (int nIndex : order) {
        if (nIndex >= 0 && nIndex < n && !used[static_cast<size_t>(nIndex)]) {
            used[static_cast<size_t>(nIndex)] = true;
            placed.push_back(nIndex);
        }
    }
    for (int i = 0; i < n; ++i)
        if (!used[static_cast<size_t>(i)])
            placed.push_back(i);
    QHeaderView* pHeader = horizontalHeader();
    // Each column is moved to position v in turn. A move only shifts positions v and later, so the
    // columns already placed stay where they are.
    for (int nVisual = 0; nVisual < n; ++nVisual)
        pHeader->moveSection(pHeader->visualIndex(placed[static_cast<size_t>(nVisual)]), nVisual);
}

namespace {

QString Entry(int nKey, const char16_t* pszName)
{
    // Example: key 123 with "cx" gives "item00123_cx", one entry per column per field.
    return plat::Format(u"item%05u_%s", static_cast<unsigned>(nKey), pszName);
}

} // namespace

void CHidingListCtrl::CheckSavedLayout(const QString& strSection)
{
    const plat::SettingsSection section(strSection);
    const QStringList entries = section.Keys();
    // SaveColumns writes one iOrder entry per column, shown or hidden, so counting those entries
    // gives the number of columns the section was saved for.
    const auto nOrders = std::count_if(entries.begin(), entries.end(),
                                       [](const QString& s) { return s.contains(QStringLiteral("iOrder")); });
    // On a mismatch the whole section is removed, and LoadColumns then falls back to width 100,
    // every column shown and index order.
    if (nOrders != GetColumnCount())
        section.Remove();
}

void CHidingListCtrl::LoadColumns(const QString& strSection)
{
    CheckSavedLayout(strSection);
    // The section is read once; an absent or unreadable value takes its default.
    const std::map<QString, int> saved = plat::SettingsSection(strSection).ReadInts();
    auto value = [&saved](int nKey, const char16_t* pszName, int nDefault) {
        const auto it = saved.find(Entry(nKey, pszName));
        return it == saved.end() ? nDefault : it->second;
    };
    // Updates are off, so the sizing, hiding and moving paint once at the end.
    setUpdatesEnabled(false);
    // Walking from the last index keeps lower indexes valid while hiding removes columns and
    // shifts later ones down.
    for (int nIndex = GetShownColumnCount() - 1; nIndex >= 0; --nIndex) {
        const int nKey = GetColumnKey(nIndex);
        SetColumnWidth(nIndex, value(nKey, u"cx", 100));
        if (value(nKey, u"bVisible", 1) != 1)
            ShowColumn(nKey, false);
    }
    const int n = GetShownColumnCount();
    std::vector<int> order(static_cast<size_t>(n), 0);
    for (int nIndex = 0; nIndex < n; ++nIndex) {
        // The saved iOrder is a display position, and order maps positions to indexes: saved
        // positions 2, 0, 1 for indexes 0, 1, 2 give {1, 2, 0}. An out-of-range position is
        // skipped and its slot stays 0, which SetColumnOrderArray treats as a repeat.
        const int nPos = value(GetColumnKey(nIndex), u"iOrder", nIndex);
        if (nPos >= 0 && nPos < n)
            order[static_cast<size_t>(nPos)] = nIndex;
    }
    SetColumnOrderArray(order);
    setUpdatesEnabled(true);
}

void CHidingListCtrl::SaveColumns(const QString& strSection) const
{
    std::vector<int> keys;
    GetColumnKeys(keys);
    std::vector<std::pair<QString, int>> values;
    for (int nKey : keys) {
        LVCOLUMN column;
        column.mask = LVCF_WIDTH | LVCF_ORDER;
        // A hidden column reports the width and position it had when it was hidden.
        GetColumnInfo(nKey, column, false);
        values.emplace_back(Entry(nKey, u"cx"), column.cx);
        values.emplace_back(Entry(nKey, u"iOrder"), column.iOrder);
        values.emplace_back(Entry(nKey, u"bVisible"), IsColumnVisible(nKey) ? 1 : 0);
    }
    plat::SettingsSection(strSection).WriteInts(values);
}

int CHidingListCtrl::GetItemCount() const
{
    return m_pModel->rowCount();
}

int CHidingListCtrl::InsertItem(int nRow, std::uintptr_t nData)
{
    // Example: with three rows, -5 inserts at row 0 and 1000 appends as row 3; the row actually
    // used is returned.
    nRow = std::clamp(nRow, 0, GetItemCount());
    m_pModel->InsertRow(nRow, nData);
    return nRow;
}

bool CHidingListCtrl::DeleteItem(int nRow)
{
    if (nRow < 0 || nRow >= GetItemCount())
        return false;
    m_pModel->RemoveRow(nRow);
    return true;
}

void CHidingListCtrl::DeleteAllItems()
{
    m_pModel->Clear();
}

std::uintptr_t CHidingListCtrl::GetItemData(int nRow) const
{
    if (nRow < 0 || nRow >= GetItemCount())
        return 0;
    return m_pModel->m_rows[static_cast<size_t>(nRow)];
}

int CHidingListCtrl::FindItemByData(std::uintptr_t nData) const
{
    return m_pModel->FindRow(nData);
}

void CHidingListCtrl::RedrawItems(int nFirst, int nLast)
{
    nFirst = qMax(nFirst, 0);
    // The range is clamped to existing rows, and a range lying wholly outside them is dropped.
    nLast = qMin(nLast, GetItemCount() - 1);
    if (nFirst > nLast)
        return;
    // Rows changed by a burst of replies are repainted once, together.
    m_nDirtyFirst = m_nDirtyFirst < 0 ? nFirst : qMin(m_nDirtyFirst, nFirst);
    m_nDirtyLast = qMax(m_nDirtyLast, nLast);
    // Example: RedrawItems(5, 5) followed by RedrawItems(2, 3) before the timer fires repaints
    // rows 2 to 5 once.
    if (!m_redraw.isActive())
        m_redraw.start();
}

void CHidingListCtrl::FlushRedraw()
{
    const int nFirst = m_nDirtyFirst;
    // Rows may have been deleted since the request, so the end is clamped again; if no rows
    // remain, the range is empty and nothing is emitted.
    const int nLast = qMin(m_nDirtyLast, GetItemCount() - 1);
    // Reset before emitting, so a request made during the repaint starts a fresh range.
    m_nDirtyFirst = m_nDirtyLast = -1;
    if (nFirst >= 0)
        m_pModel->CellsChanged(nFirst, nLast, 0, GetShownColumnCount() - 1);
}

void CHidingListCtrl::Sort(int nColumn, bool bAscending)
{
    if (nColumn < 0 || nColumn >= GetShownColumnCount())
        return;
    m_nSortColumn = nColumn;
    m_bSortAscending = bAscending;
    std::vector<std::uintptr_t> rows = m_pModel->m_rows;
    const auto before = [this, nColumn, bAscending](std::uintptr_t a, std::uintptr_t b) {
        const int n = OnCompareItems(a, b, nColumn);
        // Descending uses the reversed comparison, not a negation of ascending, so equal items
        // keep their current order in both directions.
        return bAscending ? n < 0 : n > 0;
    };
    // Sorted again after each row added: the few new rows at the end go
    // into place one by one, as a stable sort would put them.
    constexpr std::ptrdiff_t kFewRows = 8;
    // Rows from the first out-of-order one to the end are reinserted, even if some of them are
    // already in place.
    const auto itFirstOut = std::is_sorted_until(rows.begin(), rows.end(), before);
    if (rows.end() - itFirstOut <= kFewRows) {
        for (auto it = itFirstOut; it != rows.end(); ++it)
            std::rotate(std::upper_bound(rows.begin(), it, *it, before), it, it + 1);
    } else {
        std::stable_sort(rows.begin(), rows.end(), before);
    }
    // Model signals are sent only when the order actually changed.
    if (rows != m_pModel->m_rows)
        m_pModel->Reorder(rows);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(nColumn, bAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CHidingListCtrl::SetImageList(const std::vector<QPixmap>& images)
{
    m_images = images;
    viewport()->update();
}

QPixmap CHidingListCtrl::GetImage(int nImage) const
{
    if (nImage < 0 || nImage >= static_cast<int>(m_images.size()))
        return {};
    return m_images[static_cast<size_t>(nImage)];
}

QString CHidingListCtrl::GetItemText(std::uintptr_t, int) const
{
    // The default cells have empty text, no image (-1) and no background colour.
    return {};
}

int CHidingListCtrl::GetItemImage(std::uintptr_t) const
{
    return -1;
}

QColor CHidingListCtrl::OnGetCellBkColor(std::uintptr_t, int) const
{
    return {};
}

int CHidingListCtrl::OnCompareItems(std::uintptr_t nData1, std::uintptr_t nData2, int nColumn) const
{
    const int nKey = GetColumnKey(nColumn);
    // The column index is mapped to its key before the two texts are requested.
    return GetItemText(nData1, nKey).compare(GetItemText(nData2, nKey), Qt::CaseInsensitive);
}

void CHidingListCtrl::OnHeaderContextMenu(const QPoint& ptHeader)
{
    std::vector<int> keys;
    GetColumnKeys(keys);
    if (keys.empty())
        return;
    QMenu menu(this);
    // One checkable entry per column, shown and hidden, carrying its key as data and checked while
    // the column is shown.
    for (size_t i = 0; i < keys.size(); ++i) {
        LVCOLUMN column;
        column.mask = LVCF_TEXT;
        GetColumnInfo(keys[i], column, false);
        QAction* pAction = menu.addAction(column.strText);
        pAction->setData(keys[i]);
        pAction->setCheckable(true);
        pAction->setChecked(IsColumnVisible(keys[i]));
        // The first listed column can never be hidden.
        pAction->setEnabled(i != 0);
    }
    const int nChosen = plat::TrackPopupMenu(menu, horizontalHeader()->viewport()->mapToGlobal(ptHeader));
    // A result of 0 counts as no choice; any other result is taken as a key, and that column's
    // visibility is toggled.
    if (nChosen != 0)
        ShowColumn(nChosen, !IsColumnVisible(nChosen));
}
