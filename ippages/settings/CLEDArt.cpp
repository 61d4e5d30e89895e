/*
 * Draws the lamp swatch, repainting only when SetColor gets a different colour.
 */
#include "ippages/settings/CLEDArt.h"

#include <QPainter>

CLEDArt::CLEDArt(QWidget* pParent) : QWidget(pParent)
{
    setFixedSize(sizeHint());
}

void CLEDArt::SetColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void CLEDArt::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    painter.setPen(QPen(QColor(192, 192, 192), 1));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one so the one-pixel outline stays inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
