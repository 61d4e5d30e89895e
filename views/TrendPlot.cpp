/*
 * Turns a range choice of the graph dialog into start and end times, and fills a CLinePlot and its
 * legend from the trend files. TrendDateRange maps the choice to a range. PlotTrend reads every
 * month file of that range through one CTrendReader and sets the plot's X range. FillTrendLegend
 * sets up the list whose selection becomes the request's legend.
 */
#include "views/TrendPlot.h"

#include "platform/Time.h"
#include "uicore/CColorListBox.h"
#include "views/CLinePlot.h"

namespace {

// The date of one value with the hour and minute of another, seconds 0.
plat::COleDateTime DateWithTime(const plat::COleDateTime& date, const plat::COleDateTime& time)
{
    // Example: a date value on any day and a time value reading 14:30:45 give that day at
    // 14:30:00. Either conversion failing gives an invalid value.
    plat::SYSTEMTIME stDate;
    plat::SYSTEMTIME stTime;
    double fResult = 0.0;
    if (!plat::VariantTimeToSystemTime(date.m_dt, stDate) || !plat::VariantTimeToSystemTime(time.m_dt, stTime))
        return plat::COleDateTime(0.0, plat::COleDateTime::invalid);
    stDate.wHour = stTime.wHour;
    stDate.wMinute = stTime.wMinute;
    stDate.wSecond = 0;
    stDate.wMilliseconds = 0;
    if (!plat::SystemTimeToVariantTime(stDate, fResult))
        return plat::COleDateTime(0.0, plat::COleDateTime::invalid);
    return plat::COleDateTime(fResult);
}

plat::COLORREF FromQColor(const QColor& clr)
{
    // The alpha channel is dropped; only red, green and blue reach the COLORREF.
    return plat::RGB(uint8_t(clr.red()), uint8_t(clr.green()), uint8_t(clr.blue()));
}

} // namespace

QStringList TrendRangeTexts()
{
    // Item i of this list has item data i + 1, which TrendSpanDays maps to days. Example: "6
    // Hours" is data 2, which is 0.25 days.
    return {QStringLiteral("1 Hour"), QStringLiteral("6 Hours"), QStringLiteral("12 Hours"), QStringLiteral("Day"),
            QStringLiteral("Week"), QStringLiteral("Month"), QStringLiteral("Year")};
}

double TrendSpanDays(int nItemData)
{
    switch (nItemData) {
    case 1: return 1.0 / 24.0;
    case 2: return 6.0 / 24.0;
    case 3: return 12.0 / 24.0;
    case 4: return 1.0;
    case 5: return 7.0;
    case 6: return 30.0;
    case 7: return 365.0;
    default: return 0.0;
    }
}

void TrendLastRange(const plat::COleDateTime& now, int nItemData, plat::COleDateTime& start, plat::COleDateTime& end)
{
    end = now;
    // Example: a span of 0.25 days with now at noon gives a start of 06:00 on the same day.
    start = plat::COleDateTime(now.m_dt - TrendSpanDays(nItemData));
}

void TrendDateRange(const STrendRangeChoice& choice, const plat::COleDateTime& now, plat::COleDateTime& start,
                    plat::COleDateTime& end)
{
    switch (choice.mode) {
    case ETrendRangeMode::AllData:
        start = TrendAllDataStart();
        end = TrendAllDataEnd();
        break;
    case ETrendRangeMode::Last:
        TrendLastRange(now, choice.nItemData, start, end);
        break;
    case ETrendRangeMode::Custom:
        start = DateWithTime(choice.fromDate, choice.fromTime);
        end = DateWithTime(choice.toDate, choice.toTime);
        break;
    case ETrendRangeMode::None:
        // Both are null, a status distinct from the invalid value DateWithTime returns on failure.
        start = plat::COleDateTime(0.0, plat::COleDateTime::null);
        end = plat::COleDateTime(0.0, plat::COleDateTime::null);
        break;
    }
}

void PlotTrend(CLinePlot& plot, const STrendPlotRequest& request)
{
    plot.RemoveAllSeries();
    CTrendReader::SOptions options;
    options.dwElementID = request.dwElementID;
    options.start = request.start;
    options.end = request.end;
    options.legend = request.legend;
    options.bBoldEnergized = request.bBoldEnergized;
    options.bThinTemperatures = request.bThinTemperatures;
    options.pszCaller = request.pszCaller;
    CTrendReader reader(options);
    std::vector<CPlotData> series;
    // One reader serves every file, so Earliest and Latest cover all of them. Each file appends
    // its own series, so two months can give up to eight plot series. The result of ReadFile is
    // not checked, so a missing month simply adds nothing.
    for (const QString& strPath : TrendFilePaths(request.strBase, request.strLegacyBase, request.start, request.end))
        reader.ReadFile(strPath, series);
    for (const CPlotData& s : series)
        plot.AddSeries(s);

    // Example: with all data chosen and a single record found, Latest is not later than Earliest,
    // so the plot keeps its current range.
    if (!request.bAllData)
        plot.SetXRange(request.start, request.end);
    else if (!plot.GetSeries().empty() && reader.Latest().m_dt > reader.Earliest().m_dt)
        plot.SetXRange(reader.Earliest(), reader.Latest());
    plot.update();
}

void FillTrendLegend(CColorListBox& legend)
{
    // The blocker stops the list from emitting signals while it is cleared and refilled and while
    // indoor is selected.
    const QSignalBlocker block(&legend);
    legend.clear();
    legend.setSelectionMode(QAbstractItemView::MultiSelection);
    const QPalette palette = legend.palette();
    for (const STrendSeriesInfo& series : kTrendSeries)
        legend.AddString(QString::fromUtf16(series.pszName), series.clr, FromQColor(palette.color(QPalette::Base)),
                         FromQColor(palette.color(QPalette::Highlight)));
    // The height is four rows plus both frame edges and 4 pixels, so all four series show without
    // scrolling.
    legend.setFixedHeight(legend.sizeHintForRow(0) * TREND_SERIES_COUNT + 2 * legend.frameWidth() + 4);
    legend.item(TREND_INDOOR)->setSelected(true);
}
