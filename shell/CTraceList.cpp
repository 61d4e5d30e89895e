/*
 * Shows trace events in a list view over a model that owns them. A delegate draws the time and
 * source, a rule, then the message in the event's colour. AddEvent can append each line to a log
 * file, trims the oldest rows at the trim index once the limit is reached, keeps the scroll
 * position or follows the tail, and widens a shared row width that only grows. StartLogFile asks
 * for a file and writes the existing lines before disk logging begins. The rest selects rows and
 * searches for errors.
 */
#include "shell/CTraceList.h"

#include <QAbstractListModel>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cerrno>
#include <cstring>
#include <typeinfo>

#include "platform/Cp1252.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "res/StringIds.h"
#include "platform/TraceEvent.h"

// The entries; each row's event is owned here.
class CTraceListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The list is flat: any valid parent has no children.
        return parent.isValid() ? 0 : int(m_events.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const TraceEvent* pEvent = Get(index.row());
        if (!pEvent)
            return {};
        if (role == Qt::DisplayRole)
            return pEvent->GetTimeText() + pEvent->GetSourceText() + pEvent->GetText();
        return {};
    }

    const TraceEvent* Get(int nRow) const
    {
        // Out-of-range rows give null, which the delegate and the search loops test for.
        return nRow >= 0 && nRow < int(m_events.size()) ? m_events[size_t(nRow)].get() : nullptr;
    }

    void Append(std::unique_ptr<TraceEvent> pEvent)
    {
        const int nRow = int(m_events.size());
        beginInsertRows(QModelIndex(), nRow, nRow);
        m_events.push_back(std::move(pEvent));
        endInsertRows();
    }

    void RemoveAt(int nRow)
    {
        beginRemoveRows(QModelIndex(), nRow, nRow);
        m_events.erase(m_events.begin() + nRow);
        endRemoveRows();
    }

    void Clear()
    {
        beginResetModel();
        m_events.clear();
        endResetModel();
    }

private:
    // A deque, so removing at row 0 when trimming does not shift the other entries.
    std::deque<std::unique_ptr<TraceEvent>> m_events;
};

namespace {

QColor ToQColor(plat::COLORREF c)
{
    return QColor(plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c));
}

// Time and source, a vertical rule, then the message in the event's colour.
class CTraceListDelegate : public QStyledItemDelegate
{
public:
    explicit CTraceListDelegate(CTraceList* pList) : QStyledItemDelegate(pList), m_pList(pList) {}

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* pModel = static_cast<const CTraceListModel*>(index.model());
        const TraceEvent* pEvent = pModel->Get(index.row());
        if (!pEvent)
            return;
        const QPalette& pal = option.palette;
        const bool bSelected = option.state & QStyle::State_Selected;
        const bool bFocusList = m_pList->hasFocus();
        QColor background = pal.color(QPalette::Base);
        QColor text = ToQColor(pEvent->GetColor());
        // Selected with the list focused uses the highlight colours, and selected without focus
        // uses the button colours. Otherwise the text is the event's own colour on the base
        // colour.
        if (bSelected && bFocusList) {
            background = pal.color(QPalette::Highlight);
            text = pal.color(QPalette::HighlightedText);
        } else if (bSelected) {
            background = pal.color(QPalette::Button);
            text = pal.color(QPalette::ButtonText);
        }
        const QRect rc = option.rect;
        pPainter->save();
        pPainter->fillRect(rc, background);
        pPainter->setPen(text);
        pPainter->setFont(option.font);
        pPainter->drawText(rc, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           pEvent->GetTimeText() + pEvent->GetSourceText());
        // The rule sits just past the time and source columns, and the message begins 5 px to its
        // right.
        const int x = rc.left() + m_pList->GetTimeColumnWidth() + m_pList->GetSourceColumnWidth();
        pPainter->drawLine(x, rc.top(), x, rc.bottom());
        QRect rcText = rc;
        rcText.setLeft(x + 5);
        pPainter->drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pEvent->GetText());
        if (option.state & QStyle::State_HasFocus) {
            pPainter->setPen(QPen(text, 1, Qt::DotLine));
            pPainter->drawRect(rc.adjusted(0, 0, -1, -1));
        }
        pPainter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const auto* pModel = static_cast<const CTraceListModel*>(index.model());
        const TraceEvent* pEvent = pModel->Get(index.row());
        const int nLines = pEvent ? pEvent->GetLineCount() : 1;
        // Every row is as wide as the widest message seen so far, so the horizontal scroll covers
        // all rows alike.
        return QSize(m_pList->GetHorizontalExtent(), nLines * m_pList->GetLineHeight());
    }

private:
    CTraceList* m_pList;
};

} // namespace

// The file is opened for each line and closed when the QFile goes out of scope. A trailing newline
// is dropped and CRLF added. The answer is true only when every byte was written.
bool AppendTraceLine(const QString& strPath, const TraceEvent& event)
{
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QString strLine = event.GetLine();
    if (strLine.endsWith(u'\n'))
        strLine.chop(1);
    QByteArray bytes = plat::ToCp1252(strLine);
    bytes.append("\r\n");
    return file.write(bytes) == bytes.size();
}

CTraceList::CTraceList(QWidget* pParent)
    : QListView(pParent)
    , m_pModel(new CTraceListModel(this))
{
    setModel(m_pModel);
    setItemDelegate(new CTraceListDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
}

CTraceList::~CTraceList() = default;

int CTraceList::GetLineHeight() const
{
    // Measured once and cached. 0 means not measured yet, as for the two widths below.
    if (m_nLineHeight == 0)
        m_nLineHeight = fontMetrics().lineSpacing();
    return m_nLineHeight;
}

int CTraceList::GetTimeColumnWidth() const
{
    if (m_nTimeWidth == 0)
        m_nTimeWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00 00:00:00")) + 5;
    return m_nTimeWidth;
}

int CTraceList::GetSourceColumnWidth() const
{
    if (m_nSourceWidth == 0)
        m_nSourceWidth = fontMetrics().horizontalAdvance(QStringLiteral("0.00.0")) + 10;
    return m_nSourceWidth;
}

int CTraceList::GetCount() const
{
    return m_pModel->rowCount();
}

const TraceEvent* CTraceList::GetEvent(int nIndex) const
{
    return m_pModel->Get(nIndex);
}

int CTraceList::GetTopIndex() const
{
    // With per-item scrolling, the scrollbar's value is the index of the top row.
    return verticalScrollBar()->value();
}

void CTraceList::SetTopIndex(int nIndex)
{
    // The layout is done first, so that the scrollbar's range already counts new rows and the
    // value is not cut to an old maximum.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(std::max(0, nIndex));
}

int CTraceList::GetCaretIndex() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

QList<int> CTraceList::GetSelectedIndexes() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    // selectedIndexes comes in no set order, so the rows are sorted ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool CTraceList::IsRowTopVisible(int nIndex) const
{
    // Rows are taken as one line high. With top 10, a 200 px viewport and 16 px lines, row 22
    // starts at 192 and counts as visible.
    return (nIndex - GetTopIndex()) * GetLineHeight() < viewport()->height();
}

bool CTraceList::IsRowBottomVisible(int nIndex) const
{
    // In the same example, row 22 ends at 208 px, past 200, so its bottom is not visible.
    return (nIndex - GetTopIndex() + 1) * GetLineHeight() <= viewport()->height();
}

void CTraceList::RemoveAt(int nIndex)
{
    m_pModel->RemoveAt(nIndex);
    m_bModified = true;
}

int CTraceList::AddEvent(std::unique_ptr<TraceEvent> pEvent)
{
    if (!pEvent)
        return -1;
    // The file gets the line before any trimming, so the log keeps what the list drops.
    if (m_bDiskLogging)
        AppendTraceLine(m_strLogFile, *pEvent); // failures are dropped: the line is still listed

    // Updates are off, so that trimming and scrolling repaint once at the end rather than at each
    // step.
    setUpdatesEnabled(false);
    const int nTop = GetTopIndex();
    int nRemoved = 0;
    if (m_bLimit) {
        // Trimming stops one short of the maximum to leave room for the new row. With a maximum of
        // 20, a count of 20 and trim index 0, row 0 goes, and the append brings the count back to
        // 20.
        while (GetCount() > 0 && GetCount() >= m_nMaxEntries) {
            RemoveAt(std::min(m_nTrimIndex, GetCount() - 1));
            ++nRemoved;
        }
    }
    const int nCount = GetCount();
    // This tells whether the user is following the tail. An empty list counts as following.
    const bool bLastVisible = nCount == 0 || IsRowTopVisible(nCount - 1);

    // The width is measured before the event is moved into the model, because pEvent is empty
    // after the move.
    const int nTextWidth = fontMetrics().horizontalAdvance(pEvent->GetText());
    m_pModel->Append(std::move(pEvent));
    m_bModified = true;
    const int nIndex = GetCount() - 1;

    executeDelayedItemsLayout();
    // When not following, the top moves up by the removed count to keep the same lines in view,
    // for example from 50 to 49. When following, the list scrolls one row if the new row is cut
    // off.
    if (!bLastVisible && nRemoved > 0)
        SetTopIndex(nTop - nRemoved);
    else if (bLastVisible && !IsRowBottomVisible(nIndex))
        SetTopIndex(GetTopIndex() + 1);

    const int nExtent =
        nTextWidth + GetTimeColumnWidth() + GetSourceColumnWidth() + fontMetrics().averageCharWidth();
    // The extent only grows. Clear resets it.
    if (nExtent > m_nHorizontalExtent) {
        m_nHorizontalExtent = nExtent;
        const int nKeepTop = GetTopIndex();
        // Relaying out resets the scroll position, so the top row is saved before and restored
        // after.
        doItemsLayout(); // the common row width changed
        verticalScrollBar()->setValue(nKeepTop);
    }
    setUpdatesEnabled(true);
    return nIndex;
}

void CTraceList::Clear()
{
    m_pModel->Clear();
    m_nHorizontalExtent = 0;
    m_bModified = true;
    doItemsLayout();
}

void CTraceList::SetMaxEntries(int n)
{
    // The maximum is at least 20 and never below the trim index: n = 5 with trim index 0 gives 20.
    // Setting it also turns the limit on.
    m_nMaxEntries = std::max({n, 20, m_nTrimIndex});
    m_bLimit = true;
}

void CTraceList::SetLimit(bool bOn)
{
    m_bLimit = bOn;
    if (!bOn)
        return;
    setUpdatesEnabled(false);
    // Unlike AddEvent, this trims down to exactly the maximum, since no row is being added.
    while (GetCount() > m_nMaxEntries)
        RemoveAt(std::min(m_nTrimIndex, GetCount() - 1));
    setUpdatesEnabled(true);
}

bool CTraceList::SetDiskLogging(bool bOn)
{
    // An unchanged setting answers the current state: true when logging is already on, false when
    // it is already off.
    if (bOn == m_bDiskLogging)
        return bOn;
    if (!bOn) {
        m_bDiskLogging = false;
        return true;
    }
    // Logging turns on only if a file was chosen and opened.
    m_bDiskLogging = StartLogFile();
    return m_bDiskLogging;
}

bool CTraceList::StartLogFile()
{
    plat::FileDialogParams params;
    params.pParent = this;
    params.bSave = true;
    params.bNoOverwritePrompt = true; // an existing log is appended to, never replaced
    params.strCaption = plat::LoadString(IDS_SAVE_CONSOLE_LOG);
    params.strFilter = plat::LoadString(IDS_LOG_FILE_FILTER);
    params.strDefaultExt = QStringLiteral("log");
    params.strInitialPath = m_strDefaultLogName;
    const QString strPath = plat::GetFileName(params);
    // A cancelled dialog returns false, and logging stays off.
    if (strPath.isEmpty())
        return false;

    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // errno is read at once, before the message box can change it.
        const int nError = errno;
        plat::AfxMessageBox(plat::LoadString(IDS_CONSOLE_LOG_OPEN_FAILED), plat::MB_ICONERROR);
        // Disk logging is still off here, so this error goes into the list only.
        AddEvent(std::make_unique<TraceError>(
            QString(), plat::Format(u"CTraceList::StartLogFile()  unable to open \"%s\": %s (error = %d)", strPath,
                                    file.errorString(), nError)));
        return false;
    }
    QByteArray bytes;
    // The lines already listed are written in one block, in the same form as AppendTraceLine.
    for (int i = 0; i < GetCount(); ++i) {
        QString strLine = GetEvent(i)->GetLine();
        if (strLine.endsWith(u'\n'))
            strLine.chop(1);
        bytes += plat::ToCp1252(strLine);
        bytes += "\r\n";
    }
    file.write(bytes);
    file.close();
    m_strLogFile = strPath;
    // The list's content is now in the file.
    m_bModified = false;
    return true;
}

void CTraceList::SelectOnly(int nIndex)
{
    const QModelIndex index = m_pModel->index(nIndex);
    // The row becomes the only selected row and the current one.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void CTraceList::GoToFirst()
{
    if (GetCount() == 0)
        return;
    SelectOnly(0);
    SetTopIndex(0);
}

void CTraceList::GoToLast()
{
    if (GetCount() == 0)
        return;
    const int nLast = GetCount() - 1;
    SelectOnly(nLast);
    SetTopIndex(nLast);
}

namespace {

bool IsExactlyError(const TraceEvent* pEvent)
{
    // Only exact TraceError objects count. A type derived from it does not.
    return pEvent && typeid(*pEvent) == typeid(TraceError);
}

} // namespace

bool CTraceList::GoToNextError()
{
    const int nCaret = GetCaretIndex();
    for (int i = nCaret + 1; i < GetCount(); ++i) {
        if (IsExactlyError(GetEvent(i))) {
            SelectOnly(i);
            // The error is shown with up to three rows above it: row 10 puts row 7 at the top, and
            // rows 0 to 3 are placed at the top themselves.
            SetTopIndex(i < 4 ? i : i - 3);
            return true;
        }
    }
    return false;
}

bool CTraceList::GoToPrevError()
{
    const int nCaret = GetCaretIndex();
    // With no current row, the search starts from the last row.
    for (int i = (nCaret < 0 ? GetCount() : nCaret) - 1; i >= 0; --i) {
        if (IsExactlyError(GetEvent(i))) {
            SelectOnly(i);
            SetTopIndex(i < 4 ? i : i - 3);
            return true;
        }
    }
    return false;
}
