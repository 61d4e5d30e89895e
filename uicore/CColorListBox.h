#pragma once
#include "platform/Color.h"

#include <QListWidget>

// A list whose items each carry their own text and background colours and
// font weight (400 normal, 700 bold, as QFont::Weight counts).
class CColorListBox : public QListWidget
{
    Q_OBJECT
public:
    struct ItemStyle
    {
        plat::COLORREF clrText = 0;
        plat::COLORREF clrBackground = 0;
        plat::COLORREF clrSelectedBackground = 0;
        int nWeight = 400;
    };

    explicit CColorListBox(QWidget* pParent = nullptr);

    // Adds at the end (at the sorted place when sorting is on); returns the index.
    int AddString(const QString& strText, plat::COLORREF clrText, plat::COLORREF clrBackground,
                  plat::COLORREF clrSelectedBackground);
    // Inserts at the index (the end when the index is past it); returns the index used.
    int InsertString(int nIndex, const QString& strText, plat::COLORREF clrText, plat::COLORREF clrBackground,
                     plat::COLORREF clrSelectedBackground);
    // Changes an item's text colour and repaints at once; nothing for an index
    // past the last item or an unchanged colour.
    void SetItemColour(int nIndex, plat::COLORREF clrText);

    ItemStyle GetItemStyle(int nIndex) const;

    static constexpr int kStyleRole = Qt::UserRole + 0x434C;
};

Q_DECLARE_METATYPE(CColorListBox::ItemStyle)
