#include "uicore/PovYilLook.h"

#include <QGroupBox>
#include <QPalette>
#include <QWidget>

namespace {

// A colour as a style sheet names it.
QString Css(const QColor& color)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

// A group box's look from the fill and frame its properties hold; the
// selector keeps it off the boxes inside it.
void RestyleBand(QWidget* pBand)
{
    const QString strSelector = QStringLiteral("QGroupBox[objectName=\"%1\"]").arg(pBand->objectName());
    const QColor fill = pBand->property("bandFill").value<QColor>();
    const QColor frame = pBand->property("bandFrame").value<QColor>();
    const int nFrame = pBand->property("bandFrameWidth").toInt();
    // Room above the frame for a caption only: a band inside another one has none.
    const auto* pBox = qobject_cast<QGroupBox*>(pBand);
    const bool bCaption = pBox && !pBox->title().isEmpty();
    QString strStyle = strSelector + (bCaption ? QStringLiteral(" { margin-top: 1.4em; padding-top: 4px;")
                                               : QStringLiteral(" { margin-top: 0px; padding-top: 4px;"));
    if (fill.isValid())
        strStyle += QStringLiteral(" background-color: %1;").arg(Css(fill));
    strStyle += nFrame > 0 && frame.isValid() ? QStringLiteral(" border: %1px solid %2;").arg(nFrame).arg(Css(frame))
                                             : QStringLiteral(" border: none;");
    strStyle += QStringLiteral(" } ") + strSelector
                + QStringLiteral("::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; }");
    pBand->setStyleSheet(strStyle);
}

} // namespace

namespace PovYilLook {

void SetBandColor(QWidget* pBand, const QColor& color)
{
    if (!pBand)
        return;
    if (qobject_cast<QGroupBox*>(pBand)) {
        pBand->setProperty("bandFill", color);
        RestyleBand(pBand);
        return;
    }
    pBand->setAutoFillBackground(true);
    QPalette pal = pBand->palette();
    pal.setColor(QPalette::Window, color);
    pBand->setPalette(pal);
}

void SetBandFrame(QWidget* pBand, const QColor& color, int nWidth)
{
    if (!qobject_cast<QGroupBox*>(pBand))
        return;
    pBand->setProperty("bandFrame", color);
    pBand->setProperty("bandFrameWidth", nWidth);
    RestyleBand(pBand);
}

void SetLabelColors(QWidget* pLabel, const QColor& text, const QColor& background)
{
    if (!pLabel)
        return;
    // Under a band's style sheet the first polish puts the style's palette in
    // place of one set before it.
    pLabel->ensurePolished();
    pLabel->setAutoFillBackground(background.isValid());
    QPalette pal = pLabel->palette();
    pal.setColor(QPalette::WindowText, text);
    if (background.isValid())
        pal.setColor(QPalette::Window, background);
    pLabel->setPalette(pal);
}

} // namespace PovYilLook
