#pragma once
// A child window that draws line graphs of values over time. It knows
// nothing of thermostats: its owners hand it copies of their series, set the
// time range and repaint it.
#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/COleDateTime.h"
#include "views/CPlotData.h"
#include "views/LinePlotScale.h"

class CLinePlot : public QWidget
{
public:
    static constexpr int IDC_PLOT = 1690;

    explicit CLinePlot(QWidget* pParent = nullptr);

    // Places the window in its parent with the control id.
    bool Create(const QRect& rect, QWidget* pParent, int nID);

    // An empty title gives back the narrow top margin.
    void SetTitle(const QString& strTitle);
    const QString& GetTitle() const { return m_strTitle; }
    void SetAutoYRange();
    // Refused when the maximum is not at least half a second after the
    // minimum (two null values count as equal).
    void SetXRange(const plat::COleDateTime& xMin, const plat::COleDateTime& xMax);
    const plat::COleDateTime& GetXMin() const { return m_xMin; }
    const plat::COleDateTime& GetXMax() const { return m_xMax; }
    void RemoveAllSeries();
    // Keeps a copy; a series without points is ignored.
    void AddSeries(const CPlotData& series);
    const std::vector<CPlotData>& GetSeries() const { return m_series; }

    // A colour of the plot's records as Qt has it.
    static QColor ColourOf(plat::COLORREF clr);
    // The label of an X tick: a short date, or a 24-hour time without seconds.
    static QString FormatAxisTime(const plat::COleDateTime& time, bool bDate);

    // Set by the owners after creation.
    bool m_bShowXLabels = true;
    bool m_bShowYLabels = true;
    bool m_bGrid = true;
    bool m_bMarkers = false;
    SPlotMargins m_margins;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void DrawTitle(QPainter& painter) const;
    // The framed rectangle with the painter's pen and brush.
    void DrawFrame(QPainter& painter) const;
    void DrawAxes(QPainter& painter, const SPlotScale& scale) const;
    void DrawSeries(QPainter& painter, const SPlotScale& scale) const;
    QRect PlotArea() const;

    bool m_bAutoY = false;
    QString m_strTitle;
    std::vector<CPlotData> m_series;
    int m_nYMin = -1;
    int m_nYMax = -1;
    plat::COleDateTime m_xMin{0.0, plat::COleDateTime::null};
    plat::COleDateTime m_xMax{0.0, plat::COleDateTime::null};
};
