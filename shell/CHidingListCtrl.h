#pragma once
// A report list whose columns the user hides and shows from the header's
// context menu, and whose column widths, order and visibility live in the
// profile. Every column is named by its key, given at insertion (the string
// id of its heading), which survives reordering and hiding. Rows hold an item
// value (an element id); cell texts and images are asked for on demand.
#include <QPixmap>
#include <QString>
#include <QTableView>
#include <QTimer>
#include <cstdint>
#include <vector>

class CHidingListModel;

class CHidingListCtrl : public QTableView
{
public:
    // Which fields of a column description are asked for.
    static constexpr unsigned LVCF_FMT = 0x1;
    static constexpr unsigned LVCF_WIDTH = 0x2;
    static constexpr unsigned LVCF_TEXT = 0x4;
    static constexpr unsigned LVCF_SUBITEM = 0x8;
    static constexpr unsigned LVCF_ORDER = 0x20;
    // Column formats.
    static constexpr int LVCFMT_LEFT = 0;
    static constexpr int LVCFMT_RIGHT = 1;
    static constexpr int LVCFMT_CENTER = 2;
    // The heading buffer of a hidden column.
    static constexpr int HEADING_CAPACITY = 256;
    static constexpr int MIN_COLUMN_WIDTH = 30;
    // Shows every hidden column.
    static constexpr int ALL_COLUMNS = 0x7FFFFFFF;

    struct LVCOLUMN
    {
        unsigned mask = 0;
        int fmt = LVCFMT_LEFT;
        int cx = 0;
        QString strText;
        int cchTextMax = HEADING_CAPACITY;
        int iSubItem = 0;   // the key
        int iOrder = 0;
    };

    explicit CHidingListCtrl(QWidget* pParent = nullptr);
    ~CHidingListCtrl() override;

    // Columns.
    // Appends a left-aligned column headed by the string, keyed by its id.
    int InsertColumn(unsigned nStringID);
    bool GetColumnInfo(int nKey, LVCOLUMN& column, bool bShownOnly) const;
    // Shown and hidden columns.
    int GetColumnCount() const;
    int GetShownColumnCount() const;
    // The shown keys in index order, then the hidden ones in the order hidden.
    void GetColumnKeys(std::vector<int>& keys) const;
    bool ShowColumn(int nKey, bool bShow);
    bool IsColumnVisible(int nKey) const;
    int FindColumn(int nKey) const;
    int GetColumnKey(int nIndex) const;
    void InvalidateCell(int nRow, int nKey);
    void DeleteAllColumns();
    int GetColumnWidth(int nIndex) const;
    void SetColumnWidth(int nIndex, int cx);
    // Shown column indexes by display position.
    std::vector<int> GetColumnOrderArray() const;
    void SetColumnOrderArray(const std::vector<int>& order);

    // The layout in a profile section.
    void LoadColumns(const QString& strSection);
    void SaveColumns(const QString& strSection) const;
    // Deletes the section when its number of columns differs from the list's.
    void CheckSavedLayout(const QString& strSection);

    // Rows.
    int GetItemCount() const;
    int InsertItem(int nRow, std::uintptr_t nData);
    bool DeleteItem(int nRow);
    void DeleteAllItems();
    std::uintptr_t GetItemData(int nRow) const;
    // The first row holding the value; -1 when none does.
    int FindItemByData(std::uintptr_t nData) const;
    // Repainted when the program next waits for events, with every other
    // row asked for until then.
    void RedrawItems(int nFirst, int nLast);

    // Sorting, as a header click does: a second click on the same column
    // reverses the order.
    void Sort(int nColumn, bool bAscending);
    int GetSortColumn() const { return m_nSortColumn; }
    bool IsSortAscending() const { return m_bSortAscending; }

    // Images rows may show in their first cell.
    void SetImageList(const std::vector<QPixmap>& images);
    QPixmap GetImage(int nImage) const;

    // Cells, asked for whenever the list paints.
    virtual QString GetItemText(std::uintptr_t nData, int nKey) const;
    virtual int GetItemImage(std::uintptr_t nData) const;
    virtual QColor OnGetCellBkColor(std::uintptr_t nData, int nKey) const;
    // Negative, 0 or positive as item 1 sorts before, with or after item 2 by
    // the shown column nColumn. The default compares the cell texts, ignoring case.
    virtual int OnCompareItems(std::uintptr_t nData1, std::uintptr_t nData2, int nColumn) const;

    // The header's context menu at a position in the header.
    void OnHeaderContextMenu(const QPoint& ptHeader);

private:
    struct SHiddenColumn
    {
        int nFormat = LVCFMT_LEFT;
        int cx = 0;
        QString strHeading;
        int nKey = 0;
        int nOrder = 0;
    };
    friend class CHidingListModel;

    int InsertShownColumn(int nIndex, int nKey, const QString& strHeading, int nFormat);
    void FlushRedraw();

    CHidingListModel* m_pModel;
    std::vector<SHiddenColumn> m_hidden;
    std::vector<QPixmap> m_images;
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
    QTimer m_redraw;
    int m_nDirtyFirst = -1;
    int m_nDirtyLast = -1;
};
