#pragma once
// A picture control that paints one of the program's bitmaps, its colour key
// transparent, centred or stretched; derived controls draw over it.
#include <QRect>
#include <QWidget>

#include "platform/Color.h"

class QPainter;

class CTransparentStatic : public QWidget
{
public:
    // Drawing flags.
    static constexpr unsigned DRAW_TRANSPARENT = 0x10; // the colour key is not painted
    static constexpr unsigned DRAW_STRETCH = 0x20;     // the bitmap fills the control
    static constexpr unsigned DRAW_CENTRE = 0x40;
    static constexpr unsigned DRAW_DISABLED = 0x80;    // greyed

    explicit CTransparentStatic(QWidget* pParent = nullptr);

    // 0 draws nothing.
    void SetBitmap(unsigned nBitmapID);
    unsigned GetBitmap() const { return m_nBitmapID; }
    void SetColorKey(plat::COLORREF crKey) { m_crColorKey = crKey; }
    plat::COLORREF GetColorKey() const { return m_crColorKey; }
    void SetDrawFlags(unsigned nFlags) { m_nDrawFlags = nFlags; }
    unsigned GetDrawFlags() const { return m_nDrawFlags; }
    void SetFillBackground(bool bFill) { m_bFillBackground = bFill; }
    bool GetFillBackground() const { return m_bFillBackground; }

    // Paints the control into the rectangle.
    void DrawItem(QPainter& painter, const QRect& rcItem);

protected:
    // Called last by DrawItem; nothing here.
    virtual void DrawOverlay(QPainter& painter, const QRect& rcItem);
    void paintEvent(QPaintEvent* pEvent) override;

private:
    unsigned m_nBitmapID = 0;
    plat::COLORREF m_crColorKey = 0xFF00FF;
    unsigned m_nDrawFlags = DRAW_CENTRE | DRAW_TRANSPARENT;
    bool m_bFillBackground = false;
};
