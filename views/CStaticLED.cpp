/*
 * Paints a lamp from its stored state: green when On, white for any other state except NoReading,
 * which paints nothing.
 */
#include "views/CStaticLED.h"

#include <QPainter>

CStaticLED::CStaticLED(QWidget* pParent) : QWidget(pParent) {}

void CStaticLED::SetState(int nState)
{
    // An unchanged state returns early, so repeated identical readings schedule no repaint.
    if (nState == m_nState)
        return;
    m_nState = nState;
    update();
}

void CStaticLED::paintEvent(QPaintEvent*)
{
    if (m_nState == NoReading)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(m_nState == On ? QColor(0x00, 0xFF, 0x00) : QColor(Qt::white));
    painter.drawEllipse(QRectF(0, 0, width() - 2, height() - 2));
}
