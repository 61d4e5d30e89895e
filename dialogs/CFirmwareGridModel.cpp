/*
 * Table model for a firmware grid over elements of type ET_POVYIL, one row per element. Fill
 * rebuilds the rows with name and location. The version and result cells stay empty until SetText
 * fills them by element id, and the name column carries each row's checkbox. Changes go through
 * SetChecked and SetText, which emit dataChanged only when a value really changes.
 */
#include "dialogs/CFirmwareGridModel.h"

#include "model/CJovDoc.h"
#include "model/ElementTypes.h"

namespace {

// Indexed by column, so the order must follow EColumn; the array size ties it to COL_COUNT.
const char16_t* const kHeaders[CFirmwareGridModel::COL_COUNT] = {
    u"Name", u"Location", u"fwversion", u"htmlversion", u"stackversion", u"wifiversion", u"Result"};

} // namespace

CFirmwareGridModel::CFirmwareGridModel(QObject* pParent)
    : QAbstractTableModel(pParent)
{
}

void CFirmwareGridModel::Fill(const CJovDoc& doc)
{
    // A full reset also drops every check mark and every version and result text.
    beginResetModel();
    m_rows.clear();
    std::vector<std::uint32_t> ids;
    doc.GetElementsByType(ET_POVYIL, ids);
    for (std::uint32_t dwID : ids) {
        SRow row;
        row.dwID = dwID;
        row.texts[COL_NAME] = doc.GetElementName(dwID);
        row.texts[COL_LOCATION] = doc.GetParentName(dwID);
        m_rows.push_back(std::move(row));
    }
    endResetModel();
}

int CFirmwareGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CFirmwareGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : COL_COUNT;
}

QVariant CFirmwareGridModel::data(const QModelIndex& index, int role) const
{
    // isValid already rules out negative rows; the other checks cover indexes from a model state
    // before the last reset.
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= COL_COUNT)
        return QVariant();
    const SRow& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return row.texts[std::size_t(index.column())];
    case Qt::CheckStateRole:
        return index.column() == COL_NAME ? QVariant(row.bChecked ? Qt::Checked : Qt::Unchecked) : QVariant();
    // Lets a view recover the element id of any cell.
    case ElementIdRole: return QVariant::fromValue(row.dwID);
    default: return QVariant();
    }
}

bool CFirmwareGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != COL_NAME ||
        index.row() >= int(m_rows.size()))
        return false;
    // Returns true even when the state was unchanged, in which case no signal is emitted.
    SetChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags CFirmwareGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the name cell can be checked.
    if (index.column() == COL_NAME)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant CFirmwareGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= COL_COUNT)
        return QVariant();
    return QString::fromUtf16(kHeaders[section]);
}

void CFirmwareGridModel::SetAllChecked(bool bChecked)
{
    // Emits one dataChanged for each row whose state actually changes.
    for (int i = 0; i < int(m_rows.size()); ++i)
        SetChecked(i, bChecked);
}

bool CFirmwareGridModel::IsChecked(int nRow) const
{
    return nRow >= 0 && nRow < int(m_rows.size()) && m_rows[std::size_t(nRow)].bChecked;
}

void CFirmwareGridModel::SetChecked(int nRow, bool bChecked)
{
    // Out-of-range rows and unchanged states are ignored without a signal.
    if (nRow < 0 || nRow >= int(m_rows.size()) || m_rows[std::size_t(nRow)].bChecked == bChecked)
        return;
    m_rows[std::size_t(nRow)].bChecked = bChecked;
    const QModelIndex i = index(nRow, COL_NAME);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

std::vector<std::uint32_t> CFirmwareGridModel::CheckedIds() const
{
    std::vector<std::uint32_t> ids;
    // Ids come in row order, which is the order from Fill.
    for (const SRow& row : m_rows) {
        if (row.bChecked)
            ids.push_back(row.dwID);
    }
    return ids;
}

int CFirmwareGridModel::RowOf(std::uint32_t dwID) const
{
    // Linear scan; the first row with the id wins, and -1 means none.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].dwID == dwID)
            return int(i);
    }
    return -1;
}

std::uint32_t CFirmwareGridModel::IdOf(int nRow) const
{
    // 0 stands for an out-of-range row.
    return nRow >= 0 && nRow < int(m_rows.size()) ? m_rows[std::size_t(nRow)].dwID : 0;
}

QString CFirmwareGridModel::Text(std::uint32_t dwID, EColumn column) const
{
    const int nRow = RowOf(dwID);
    // An unknown id gives an empty string.
    return nRow < 0 ? QString() : m_rows[std::size_t(nRow)].texts[column];
}

void CFirmwareGridModel::SetText(std::uint32_t dwID, EColumn column, const QString& strText)
{
    const int nRow = RowOf(dwID);
    // Unknown ids and identical text are ignored, so no repaint is signalled.
    if (nRow < 0 || m_rows[std::size_t(nRow)].texts[column] == strText)
        return;
    m_rows[std::size_t(nRow)].texts[column] = strText;
    const QModelIndex i = index(nRow, column);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

QStringList CFirmwareGridModel::RowTexts(std::uint32_t dwID) const
{
    const int nRow = RowOf(dwID);
    if (nRow < 0)
        return QStringList();
    const SRow& row = m_rows[std::size_t(nRow)];
    // All seven cells in column order; an empty list for an unknown id.
    return QStringList(row.texts.begin(), row.texts.end());
}

void CFirmwareGridModel::ClearResults()
{
    // Clears only the result column; each row is looked up again by id, so the cost grows with the
    // square of the row count.
    for (const SRow& row : m_rows)
        SetText(row.dwID, COL_RESULT, QString());
}
