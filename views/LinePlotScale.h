#pragma once
// The arithmetic of the line plot: scale, pixel mapping and axis ticks, apart
// from any drawing so that it can be checked number by number.
#include <vector>

#include "platform/COleDateTime.h"

class CPlotData;

struct SPlotMargins
{
    int nLeft = 34;
    int nRight = 10;
    int nTop = 10;
    int nBottom = 50;
};

// The result of one scaling step, for one client size.
struct SPlotScale
{
    plat::COleDateTime xMin{0.0, plat::COleDateTime::null};
    int nXSpanSeconds = 0;
    int nYMin = -1;
    int nYMax = -1;
    float fSecondsPerPixel = 0.0f;
    float fValuesPerPixel = 0.0f;
    int nClientWidth = 0;
    int nClientHeight = 0;
    SPlotMargins margins;
};

// Whole seconds from a to b (negative when b is earlier), truncated; the days
// are first rounded to the millisecond so that a span of exactly 30 minutes
// is not read as 1799.999 seconds.
int TotalSecondsBetween(const plat::COleDateTime& a, const plat::COleDateTime& b);

// At least one series holds more than one point.
bool HasPlottableData(const std::vector<CPlotData>& series);

// The scaling step. With bAutoY the Y range is the smallest and largest value
// of all points, widened by 5 each way; otherwise nYMin and nYMax as given.
// Fails without points (auto Y) or without a valid X range.
bool ComputePlotScale(const plat::COleDateTime& xMin, const plat::COleDateTime& xMax, bool bAutoY, int nYMin,
                      int nYMax, const std::vector<CPlotData>& series, int nClientWidth, int nClientHeight,
                      const SPlotMargins& margins, SPlotScale& scale);

int XToPixel(const SPlotScale& scale, const plat::COleDateTime& time);
int YToPixel(const SPlotScale& scale, int nValue);

struct SXTicks
{
    int nCount = 0;
    int nMinuteStep = 0;
    int nHourStep = 0;
    bool bDateLabels = false;   // spans over 48 hours label dates, others times
};

struct SYTicks
{
    int nCount = 0;
    int nStep = 0;
};

// One tick slot is 15 pixels of the axis.
int XTickSlots(const SPlotScale& scale);
int YTickSlots(const SPlotScale& scale);
SXTicks ComputeXTicks(int nSpanSeconds, int nXSlots);
SYTicks ComputeYTicks(int nRange, int nYSlots);
// The time of X tick i.
plat::COleDateTime XTickTime(const plat::COleDateTime& xMin, const SXTicks& ticks, int i);
