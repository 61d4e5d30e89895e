#include "ippages/settings/CDipSwitchArt.h"

#include <QPainter>

CDipSwitchArt::CDipSwitchArt(QWidget* pParent) : QWidget(pParent)
{
    setFixedSize(40, 20);
}

void CDipSwitchArt::SetState(int nState)
{
    if (nState == m_nState)
        return;
    m_nState = nState;
    update();
}

void CDipSwitchArt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Square pixels, as a switch block is printed.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect rc = rect();
    // What lies under the switch: the page's white place for it.
    p.fillRect(rc, Qt::white);
    if (m_nState == Left || m_nState == Right) {
        p.fillRect(rc, Qt::black);
        p.setPen(QPen(Qt::white, 3));
        const int nMiddle = rc.height() / 2;
        const int nCentre = rc.width() / 2;
        const QPoint tip = m_nState == Left ? QPoint(rc.left() + 4, nMiddle) : QPoint(rc.right() - 4, nMiddle);
        const QPoint tail = m_nState == Left ? QPoint(rc.right() - 4, nMiddle) : QPoint(rc.left() + 4, nMiddle);
        p.drawLine(tip, QPoint(nCentre, rc.top() + 4));
        p.drawLine(tip, QPoint(nCentre, rc.bottom() - 4));
        p.drawLine(tail, tip);
    }
    // The outline of the switch's place, as the page draws it.
    p.setPen(QPen(QColor(192, 192, 192), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rc.adjusted(0, 0, -1, -1));
}
