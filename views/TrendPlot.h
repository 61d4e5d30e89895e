#pragma once
// Fills a line plot with one thermostat's trend data: the shared re-plot of
// the graph dialog and the graphing tab.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "platform/COleDateTime.h"
#include "views/TrendFile.h"

class CColorListBox;
class CLinePlot;

// The "Show the last" list: texts in order, their item data 1 to 7, and the
// span of a data value in days (0 for none).
QStringList TrendRangeTexts();
double TrendSpanDays(int nItemData);
// End now, start the span earlier; no span: both now.
void TrendLastRange(const plat::COleDateTime& now, int nItemData, plat::COleDateTime& start,
                    plat::COleDateTime& end);

// The graph dialog's three ways to choose a range.
enum class ETrendRangeMode { None, AllData, Last, Custom };
struct STrendRangeChoice
{
    ETrendRangeMode mode = ETrendRangeMode::None;
    int nItemData = 0;               // "Show the last": the chosen item's data
    plat::COleDateTime fromDate;     // "Show a custom date range": the four pickers
    plat::COleDateTime fromTime;
    plat::COleDateTime toDate;
    plat::COleDateTime toTime;
};
// Start and end of the choice: all data 2000 to 2038; the last span up to
// now; the custom dates with their times' hours and minutes. No mode leaves
// both null.
void TrendDateRange(const STrendRangeChoice& choice, const plat::COleDateTime& now, plat::COleDateTime& start,
                    plat::COleDateTime& end);

struct STrendPlotRequest
{
    uint32_t dwElementID = 0;
    QString strBase;                 // data folder and project title
    QString strLegacyBase;           // the older data folder and project title
    plat::COleDateTime start;
    plat::COleDateTime end;
    std::array<bool, TREND_SERIES_COUNT> legend{};
    bool bBoldEnergized = false;
    bool bThinTemperatures = true;
    // The range is the data's own: the plot spans what was found, and keeps
    // its range when nothing was.
    bool bAllData = false;
    const char* pszCaller = "CTrendReader::ReadFile";
};

// Fills a legend with the four series, each in its colour, multiple
// selection, and chooses the indoor series.
void FillTrendLegend(CColorListBox& legend);

// Replaces the plot's series with those of the request's range, sets its X
// range and repaints it. A start later than the end reads nothing.
void PlotTrend(CLinePlot& plot, const STrendPlotRequest& request);
