/*
 * Stores a style per list item (text colour, background, selected background, font weight) under a
 * custom data role, and a delegate reads that style back to paint each row. Every item added
 * through InsertString gets a style with weight 400. SetItemColour rewrites only the text colour
 * of an existing item. GetItemStyle gives a default style for a row that does not exist.
 */
#include "uicore/CColorListBox.h"

#include <algorithm>

#include <QApplication>
#include <QStyleOptionFocusRect>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Builds the QColor from the three channels that the plat accessors extract, so the result is
// always opaque.
QColor ToColor(plat::COLORREF c)
{
    return QColor(plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c));
}

class ColorItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width is the text's advance plus 4, which leaves room for the 2-pixel left inset that
    // paint uses. The height is the height of "M" plus 3, so it depends only on the font and not
    // on the text.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        return QSize(metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4,
                     metrics.boundingRect(QStringLiteral("M")).height() + 3);
    }

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!index.isValid())
            return;
        // A row that holds no style value reads as a default-constructed ItemStyle: all colours 0
        // and weight 400.
        const auto style = index.data(CColorListBox::kStyleRole).value<CColorListBox::ItemStyle>();
        const bool bSelected = option.state & QStyle::State_Selected;
        const bool bEnabled = option.state & QStyle::State_Enabled;

        pPainter->save();
        // The fill follows the selection state; focus and hover do not change it.
        pPainter->fillRect(option.rect, ToColor(bSelected ? style.clrSelectedBackground : style.clrBackground));

        QColor clrText = ToColor(style.clrText);
        // A selected row ignores the item's own text colour and takes the palette's active
        // window-text colour. A disabled, unselected row takes the disabled text colour.
        if (bSelected)
            clrText = option.palette.color(QPalette::Active, QPalette::WindowText);
        else if (!bEnabled)
            clrText = option.palette.color(QPalette::Disabled, QPalette::Text);
        QFont font = option.font;
        // Clamping keeps the weight inside QFont's 1..1000 range, so a weight of 0 becomes 1 and
        // 1200 becomes 1000.
        font.setWeight(static_cast<QFont::Weight>(std::clamp(style.nWeight, 1, 1000)));
        pPainter->setFont(font);
        pPainter->setPen(clrText);
        const QString strText = index.data(Qt::DisplayRole).toString();
        // The 2-pixel inset keeps the text off the left edge. The text is drawn on one line,
        // centred vertically, with tabs expanded.
        pPainter->drawText(option.rect.adjusted(2, 0, 0, 0),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs, strText);

        // The painter is restored before the focus frame, so the style draws the frame with the
        // painter's original font and pen.
        pPainter->restore();

        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Assigning through the base QStyleOption copies the rect, state, palette and
            // direction into the focus option.
            focus.QStyleOption::operator=(option);
            // The frame gets the same fill the row was painted with, so the style can choose a
            // frame colour that shows against it.
            focus.backgroundColor = ToColor(bSelected ? style.clrSelectedBackground : style.clrBackground);
            const QWidget* pWidget = option.widget;
            // Without a widget in the option, the application's style draws the frame.
            QStyle* pStyle = pWidget ? pWidget->style() : QApplication::style();
            pStyle->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, pPainter, pWidget);
        }
    }
};

} // namespace

CColorListBox::CColorListBox(QWidget* pParent) : QListWidget(pParent)
{
    // The list is the delegate's parent, so the list deletes it.
    setItemDelegate(new ColorItemDelegate(this));
    setUniformItemSizes(true);
}

int CColorListBox::AddString(const QString& strText, plat::COLORREF clrText, plat::COLORREF clrBackground,
                             plat::COLORREF clrSelectedBackground)
{
    return InsertString(count(), strText, clrText, clrBackground, clrSelectedBackground);
}

int CColorListBox::InsertString(int nIndex, const QString& strText, plat::COLORREF clrText,
                                plat::COLORREF clrBackground, plat::COLORREF clrSelectedBackground)
{
    // A negative index or one past the end appends the item; with 3 items, an index of 7 becomes
    // 3.
    if (nIndex < 0 || nIndex > count())
        nIndex = count();
    auto* pItem = new QListWidgetItem(strText);
    pItem->setData(kStyleRole, QVariant::fromValue(ItemStyle{clrText, clrBackground, clrSelectedBackground, 400}));
    // The style is set before insertion, so the item is never painted without one.
    insertItem(nIndex, pItem);
    // Sorting may have placed the item elsewhere.
    return row(pItem);
}

void CColorListBox::SetItemColour(int nIndex, plat::COLORREF clrText)
{
    // A negative index is rejected here; an index past the last row makes item() return null.
    QListWidgetItem* pItem = nIndex >= 0 ? item(nIndex) : nullptr;
    if (pItem == nullptr)
        return;
    ItemStyle style = pItem->data(kStyleRole).value<ItemStyle>();
    // An unchanged colour returns before any repaint.
    if (style.clrText == clrText)
        return;
    style.clrText = clrText;
    pItem->setData(kStyleRole, QVariant::fromValue(style));
    // repaint() draws the viewport at once, rather than queuing the redraw as update() would.
    viewport()->repaint();
}

CColorListBox::ItemStyle CColorListBox::GetItemStyle(int nIndex) const
{
    const QListWidgetItem* pItem = nIndex >= 0 ? item(nIndex) : nullptr;
    // An out-of-range row gives a default ItemStyle, which cannot be told apart from an item whose
    // stored style is also the default.
    return pItem ? pItem->data(kStyleRole).value<ItemStyle>() : ItemStyle();
}
