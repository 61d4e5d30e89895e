/*
 * A widget that plots time series against a date-time x range and a fixed or automatic y range.
 * paintEvent checks the series for plottable data and computes a scale from the ranges, the
 * series, the widget size and the margins. DrawAxes then draws the title, frame, ticks and grid,
 * and DrawSeries draws the lines clipped to the inside of the frame. Without data only the frame
 * and "No data collected" are painted. Setters only store state; resizeEvent requests a repaint.
 */
#include "views/CLinePlot.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QTime>

#include "platform/DlgItem.h"
#include "platform/Time.h"

namespace {

// All three bytes are equal, so any channel order in ColourOf gives the same grey.
constexpr plat::COLORREF kPlotBackground = 0xF5F5F5;
constexpr plat::COLORREF kGridColour = 0xDCDCDC;
// DrawTitle centres the title in the band from 0 to nTop, so a titled plot needs the larger top
// margin.
constexpr int kTitledTopMargin = 25;
constexpr int kPlainTopMargin = 10;

QFont AxisFont(int nPixels)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(nPixels);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Text whose top-left corner is at the point, as the device-context text call places it.
void TextOut(QPainter& painter, int x, int y, const QString& strText)
{
    painter.drawText(QRect(x, y, 1000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, strText);
}

} // namespace

CLinePlot::CLinePlot(QWidget* pParent) : QWidget(pParent)
{
    // Every pixel is painted, so the background is never erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Plot"));
}

bool CLinePlot::Create(const QRect& rect, QWidget* pParent, int nID)
{
    // Without a parent the call fails and the widget is left unchanged.
    if (!pParent)
        return false;
    setParent(pParent);
    plat::SetDlgCtrlID(this, nID);
    setGeometry(rect);
    show();
    return true;
}

void CLinePlot::SetTitle(const QString& strTitle)
{
    m_strTitle = strTitle;
    m_margins.nTop = m_strTitle.isEmpty() ? kPlainTopMargin : kTitledTopMargin;
}

void CLinePlot::SetAutoYRange()
{
    m_bAutoY = true;
    m_nYMin = 0;
    m_nYMax = 0;
}

void CLinePlot::SetXRange(const plat::COleDateTime& xMin, const plat::COleDateTime& xMax)
{
    const bool bMinValid = xMin.GetStatus() == plat::COleDateTime::valid;
    const bool bMaxValid = xMax.GetStatus() == plat::COleDateTime::valid;
    // Two null ends leave the range as it was.
    if (xMin.GetStatus() == plat::COleDateTime::null && xMax.GetStatus() == plat::COleDateTime::null)
        return;
    // Two valid ends less than half a second apart, or reversed, are also ignored; 0.000005 days
    // is 0.432 s. Any other combination, including a single invalid end, is stored.
    if (bMinValid && bMaxValid && (xMax.m_dt - xMin.m_dt) * 86400.0 < 0.5)
        return;
    m_xMin = xMin;
    m_xMax = xMax;
}

void CLinePlot::RemoveAllSeries()
{
    m_series.clear();
}

void CLinePlot::AddSeries(const CPlotData& series)
{
    if (!series.IsEmpty())
        m_series.push_back(series);
}

QString CLinePlot::FormatAxisTime(const plat::COleDateTime& time, bool bDate)
{
    plat::SYSTEMTIME st;
    // A date-time that cannot be converted gives an empty label.
    if (!plat::VariantTimeToSystemTime(time.m_dt, st))
        return QString();
    if (bDate)
        return QLocale().toString(QDate(st.wYear, st.wMonth, st.wDay), QLocale::ShortFormat).left(255);
    return QTime(st.wHour, st.wMinute).toString(QStringLiteral("HH:mm"));
}

void CLinePlot::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    // Scale, ticks and plot area all depend on the widget size, so the whole plot is redrawn.
    update();
}

QRect CLinePlot::PlotArea() const
{
    // The frame's inside: the framed rectangle less its 1-pixel outline.
    const int nLeft = m_margins.nLeft + 1;
    const int nTop = m_margins.nTop + 1;
    const int nRight = width() - m_margins.nRight - 1;
    const int nBottom = height() - m_margins.nBottom - 1;
    return QRect(QPoint(nLeft, nTop), QPoint(nRight - 1, nBottom - 1));
}

void CLinePlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // WA_OpaquePaintEvent means nothing is erased first, so each paint starts by filling the whole
    // widget.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (HasPlottableData(m_series)) {
        SPlotScale scale;
        // If no scale can be computed, only the window-coloured fill remains.
        if (ComputePlotScale(m_xMin, m_xMax, m_bAutoY, m_nYMin, m_nYMax, m_series, width(), height(), m_margins,
                             scale)) {
            DrawAxes(painter, scale);
            // Lines are drawn only when the plot area is at least one pixel wide.
            if (PlotArea().left() < PlotArea().right() + 1)
                DrawSeries(painter, scale);
        }
        return;
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    DrawFrame(painter);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("No data collected"));
}

void CLinePlot::DrawTitle(QPainter& painter) const
{
    if (m_strTitle.isEmpty())
        return;
    painter.save();
    painter.setFont(AxisFont(14));
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, width(), m_margins.nTop), Qt::AlignCenter | Qt::TextSingleLine, m_strTitle);
    painter.restore();
}

void CLinePlot::DrawFrame(QPainter& painter) const
{
    const int nLeft = m_margins.nLeft;
    const int nTop = m_margins.nTop;
    const int nRight = width() - m_margins.nRight;
    const int nBottom = height() - m_margins.nBottom;
    if (nRight - nLeft < 1 || nBottom - nTop < 1)
        return;
    // A 1-pixel outline covers width + 1 columns, so one is taken off to end at the right and
    // bottom margins.
    painter.drawRect(QRect(nLeft, nTop, nRight - nLeft - 1, nBottom - nTop - 1));
}

void CLinePlot::DrawAxes(QPainter& painter, const SPlotScale& scale) const
{
    const QColor clrWindow = palette().color(QPalette::Base);
    // The whole widget is refilled with the Base colour, over the Window fill from paintEvent, so
    // title and margins sit on Base.
    painter.fillRect(rect(), clrWindow);
    DrawTitle(painter);
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(CLinePlot::ColourOf(kPlotBackground));
    DrawFrame(painter);

    // The tick counts come from the span and from how many labels fit in the slots the scale
    // allows.
    const SXTicks xTicks = ComputeXTicks(scale.nXSpanSeconds, XTickSlots(scale));
    const SYTicks yTicks = ComputeYTicks(scale.nYMax - scale.nYMin, YTickSlots(scale));
    const QPen tickPen(Qt::black, 1);
    const QPen gridPen(CLinePlot::ColourOf(kGridColour), 1);
    const int nAxisY = height() - m_margins.nBottom;
    const int nAxisX = m_margins.nLeft;
    painter.setBackground(clrWindow);

    if (m_bShowXLabels) {
        const QFont font = AxisFont(10);
        for (int i = 0; i < xTicks.nCount; ++i) {
            const plat::COleDateTime time = XTickTime(scale.xMin, xTicks, i);
            const int x = XToPixel(scale, time);
            painter.setPen(tickPen);
            painter.drawLine(x, nAxisY - 2, x, nAxisY + 2);
            if (m_bGrid && i > 0) {
                painter.setPen(gridPen);
                painter.drawLine(x, m_margins.nTop + 2, x, nAxisY - 2);
            }
            // The labels run downwards at 60 degrees below the axis.
            painter.save();
            painter.setPen(Qt::black);
            painter.setFont(font);
            // The origin moves just right of and below the tick. In Qt's downward y axis a
            // positive angle turns clockwise, so labels slope down and to the right.
            painter.translate(x + 4, nAxisY + 2);
            painter.rotate(60.0);
            TextOut(painter, 0, 0, FormatAxisTime(time, xTicks.bDateLabels));
            painter.restore();
        }
    }
    if (m_bShowYLabels) {
        painter.setFont(AxisFont(10));
        for (int j = 0; j < yTicks.nCount; ++j) {
            // Ticks step up from nYMin, so a minimum of 60 with step 5 gives 60, 65, 70 and so on.
            const int nValue = scale.nYMin + j * yTicks.nStep;
            const int y = YToPixel(scale, nValue);
            painter.setPen(tickPen);
            painter.drawLine(nAxisX - 2, y, nAxisX + 2, y);
            if (m_bGrid && j > 0) {
                painter.setPen(gridPen);
                painter.drawLine(nAxisX + 1, y, width() - m_margins.nRight - 2, y);
            }
            painter.setPen(Qt::black);
            // Labels start 20 pixels left of the axis and 4 pixels up, to sit roughly level with
            // their tick.
            TextOut(painter, nAxisX - 20, y - 4, QString::number(nValue));
        }
    }
    painter.restore();
}

void CLinePlot::DrawSeries(QPainter& painter, const SPlotScale& scale) const
{
    painter.save();
    painter.setClipRect(PlotArea());
    for (const CPlotData& series : m_series) {
        const QColor clr = CLinePlot::ColourOf(series.GetColour());
        painter.setBrush(clr);
        // Each series starts with a 2-pixel pen, whatever width the previous series ended with.
        int nWidth = 2;
        painter.setPen(QPen(clr, nWidth));
        QPoint ptLast;
        bool bFirst = true;
        for (const SPoint& point : series.GetPoints()) {
            const QPoint pt(XToPixel(scale, point.time), YToPixel(scale, point.nValue));
            // The first point only sets the start; segments join consecutive points in their
            // stored order.
            if (!bFirst)
                painter.drawLine(ptLast, pt);
            bFirst = false;
            ptLast = pt;
            if (m_bMarkers)
                painter.drawEllipse(QRect(QPoint(pt.x() - 4, pt.y() - 4), QPoint(pt.x() + 3, pt.y() + 3)));
            // A point's width applies to the segments after it, not to the one ending at it;
            // widths other than 1, 2, 4 or 6 are ignored and the current width is kept.
            if (point.nWidth != nWidth && (point.nWidth == 1 || point.nWidth == 2 || point.nWidth == 4 ||
                                           point.nWidth == 6)) {
                nWidth = point.nWidth;
                painter.setPen(QPen(clr, nWidth));
            }
        }
    }
    painter.restore();
}

QColor CLinePlot::ColourOf(plat::COLORREF clr)
{
    return QColor(plat::GetRValue(clr), plat::GetGValue(clr), plat::GetBValue(clr));
}
