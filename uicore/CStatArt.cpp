/*
 * Writes another control's text over the bitmap that the base class paints. DrawOverlay, which
 * DrawItem calls last, gets the text from the parent by the buddy id, removes degree signs, and
 * centres the text in bold 32-pixel Arial within a fixed fraction of the item rectangle.
 */
#include "uicore/CStatArt.h"

#include <QPainter>

#include "platform/DlgItem.h"

CStatArt::CStatArt(int nBuddyID, QWidget* pParent) : CTransparentStatic(pParent), m_nBuddyID(nBuddyID)
{
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPixelSize(32);
    m_font.setWeight(QFont::Bold);
}

QString CStatArt::GetOverlayText() const
{
    // Without a parent widget there is no buddy, and the overlay is empty.
    QString strText = parentWidget() ? plat::GetDlgItemText(parentWidget(), m_nBuddyID) : QString();
    // U+00B0 is removed, so "72°" shows as "72".
    strText.remove(QChar(0x00B0));
    return strText;
}

QRect CStatArt::GetOverlayRect(const QRect& rcItem)
{
    const int nWidth = rcItem.width();
    const int nHeight = rcItem.height();
    const int nLeft = rcItem.left() + int(nWidth * 0.40);
    const int nRight = rcItem.left() + int(nWidth * 0.63);
    const int nTop = rcItem.top() + int(nHeight * 0.30);
    const int nBottom = rcItem.top() + int(nHeight * 0.45);
    // QRect built from two points includes both corners, hence the -1. A 200x100 rectangle at the
    // origin gives x from 80 to 125 and y from 30 to 44.
    return QRect(QPoint(nLeft, nTop), QPoint(nRight - 1, nBottom - 1));
}

void CStatArt::DrawOverlay(QPainter& painter, const QRect& rcItem)
{
    painter.save();
    painter.setFont(m_font);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(GetOverlayRect(rcItem), Qt::AlignCenter | Qt::TextSingleLine, GetOverlayText());
    painter.restore();
}
