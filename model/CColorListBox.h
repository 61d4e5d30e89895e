#pragma once
#include <QColor>
#include <QListWidget>

// A list whose items each carry their own text and background colours and
// font weight (400 normal, 700 bold, as QFont::Weight counts).
class CColorListBox : public QListWidget
{
    Q_OBJECT
public:
    struct ItemStyle
    {
        QColor clrText;
        QColor clrBackground;
        QColor clrSelectedBackground;
        int nWeight = 400;
    };

    explicit CColorListBox(QWidget* pParent = nullptr);

    // Adds at the end (at the sorted place when sorting is on); returns the index.
    int AddString(const QString& strText, const QColor& clrText, const QColor& clrBackground,
                  const QColor& clrSelectedBackground);
    // Inserts at the index (the end when the index is past it); returns the index used.
    int InsertString(int nIndex, const QString& strText, const QColor& clrText, const QColor& clrBackground,
                     const QColor& clrSelectedBackground);
    // Changes an item's text colour and repaints at once; nothing for an index
    // past the last item or an unchanged colour.
    void SetItemColour(int nIndex, const QColor& clrText);

    ItemStyle GetItemStyle(int nIndex) const;

    static constexpr int kStyleRole = Qt::UserRole + 0x434C;
};

Q_DECLARE_METATYPE(CColorListBox::ItemStyle)
