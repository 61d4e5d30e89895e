#pragma once
// One of a thermostat's front lamps as a swatch: filled with its colour
// (white while dark) inside a thin grey outline.
#include <QColor>
#include <QWidget>

class CLEDArt : public QWidget
{
public:
    explicit CLEDArt(QWidget* pParent = nullptr);

    void SetColor(const QColor& color);
    QColor GetColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    QSize sizeHint() const override { return QSize(22, 14); }

private:
    QColor m_color = Qt::white;
};
