/*
 * Paints one of the program's bitmaps on each paint. The bitmap is loaded by id, its colour-key
 * pixels are optionally cleared, it is optionally greyed, and then it is placed stretched, centred
 * or at the top left. DrawOverlay runs last so that derived controls can draw over it. The setters
 * only store their values; only SetBitmap asks for a repaint.
 */
#include "uicore/CTransparentStatic.h"

#include <QImage>
#include <QIcon>
#include <QPainter>

#include "res/Bitmaps.h"

CTransparentStatic::CTransparentStatic(QWidget* pParent) : QWidget(pParent) {}

void CTransparentStatic::SetBitmap(unsigned nBitmapID)
{
    m_nBitmapID = nBitmapID;
    update();
}

void CTransparentStatic::DrawItem(QPainter& painter, const QRect& rcItem)
{
    // Id 0 returns before the background fill and the overlay, so nothing at all is painted.
    if (m_nBitmapID == 0)
        return;
    QPixmap pixmap = res::LoadBitmap(m_nBitmapID);
    if (m_bFillBackground)
        painter.fillRect(rcItem, palette().color(QPalette::Button));
    if (!pixmap.isNull()) {
        if (m_nDrawFlags & DRAW_TRANSPARENT) {
            const QRgb key = qRgb(plat::GetRValue(m_crColorKey), plat::GetGValue(m_crColorKey),
                                  plat::GetBValue(m_crColorKey));
            // Converting to ARGB32 gives each pixel 32 bits, so the scan line can be walked as
            // QRgb values.
            QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
                // Only fully opaque pixels whose RGB equals the key are made transparent; pixels
                // that are already partly transparent stay as they are.
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(pLine[x]) == 255 && (pLine[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                        pLine[x] = qRgba(0, 0, 0, 0);
            }
            pixmap = QPixmap::fromImage(image);
        }
        if (m_nDrawFlags & DRAW_DISABLED)
            pixmap = QIcon(pixmap).pixmap(pixmap.size(), QIcon::Disabled);
        QRect rcTarget(QPoint(0, 0), pixmap.size());
        // When both flags are set, stretching wins over centring. With neither flag, the bitmap is
        // placed at the top left.
        if (m_nDrawFlags & DRAW_STRETCH)
            rcTarget = rcItem;
        else if (m_nDrawFlags & DRAW_CENTRE)
            rcTarget.moveCenter(rcItem.center());
        else
            rcTarget.moveTopLeft(rcItem.topLeft());
        painter.drawPixmap(rcTarget, pixmap);
    }
    // The overlay is drawn even when the bitmap failed to load.
    DrawOverlay(painter, rcItem);
}

void CTransparentStatic::DrawOverlay(QPainter&, const QRect&) {}

void CTransparentStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawItem(painter, rect());
}
