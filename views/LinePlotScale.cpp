/*
 * Turns a time range, a value range and a client size into an SPlotScale, then maps times and
 * values to pixels and spreads axis ticks over 15-pixel slots. ComputePlotScale must succeed
 * before the mapping and slot functions read the scale. Times are day-based doubles, so every span
 * passes through TotalSecondsBetween.
 */
#include "views/LinePlotScale.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "views/CPlotData.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr int kTickSlot = 15;

bool IsValid(const plat::COleDateTime& t)
{
    return t.GetStatus() == plat::COleDateTime::valid;
}

} // namespace

int TotalSecondsBetween(const plat::COleDateTime& a, const plat::COleDateTime& b)
{
    // m_dt counts days. For example, 0.5 days gives 43200000 ms and 43200 s; trunc cuts toward
    // zero, so -1.5 s becomes -1.
    const double fMilliseconds = std::round((b.m_dt - a.m_dt) * kSecondsPerDay * 1000.0);
    const double fSeconds = std::trunc(fMilliseconds / 1000.0);
    return int(std::clamp(fSeconds, double(INT_MIN), double(INT_MAX)));
}

bool HasPlottableData(const std::vector<CPlotData>& series)
{
    return std::any_of(series.begin(), series.end(), [](const CPlotData& s) { return s.GetPoints().size() > 1; });
}

bool ComputePlotScale(const plat::COleDateTime& xMin, const plat::COleDateTime& xMax, bool bAutoY, int nYMin,
                      int nYMax, const std::vector<CPlotData>& series, int nClientWidth, int nClientHeight,
                      const SPlotMargins& margins, SPlotScale& scale)
{
    if (bAutoY) {
        bool bAny = false;
        for (const CPlotData& s : series) {
            for (const SPoint& p : s.GetPoints()) {
                // The first point seeds both bounds, so under bAutoY the nYMin and nYMax passed in
                // are ignored.
                nYMin = bAny ? std::min(nYMin, p.nValue) : p.nValue;
                nYMax = bAny ? std::max(nYMax, p.nValue) : p.nValue;
                bAny = true;
            }
        }
        // Every early return leaves scale unwritten.
        if (!bAny)
            return false;
        nYMin -= 5;
        nYMax += 5;
    }
    if (!IsValid(xMin) || !IsValid(xMax))
        return false;

    scale.xMin = xMin;
    scale.nXSpanSeconds = TotalSecondsBetween(xMin, xMax);
    scale.nYMin = nYMin;
    scale.nYMax = nYMax;
    scale.nClientWidth = nClientWidth;
    scale.nClientHeight = nClientHeight;
    scale.margins = margins;
    // A plot narrower or lower than its margins divides by zero or less; the
    // drawing then has no area and the mapping stays defined.
    const int nWidth = nClientWidth - margins.nRight - margins.nLeft;
    const int nHeight = nClientHeight - margins.nTop - margins.nBottom;
    // For example, a 24-hour span (86400 s) on a 400-pixel client with the default margins 34 and
    // 10 gives 356 pixels, about 242.7 seconds per pixel.
    scale.fSecondsPerPixel = nWidth != 0 ? float(scale.nXSpanSeconds) / float(nWidth) : 0.0f;
    // For example, values 15 to 35 on a 300-pixel client with margins 10 and 50 give 20/240, about
    // 0.083 values per pixel.
    scale.fValuesPerPixel = nHeight != 0 ? float(nYMax - nYMin) / float(nHeight) : 0.0f;
    return true;
}

int XToPixel(const SPlotScale& scale, const plat::COleDateTime& time)
{
    // A zero width or a zero span leaves the scale at zero, and then every time maps to 0 instead
    // of dividing.
    if (scale.fSecondsPerPixel == 0.0f)
        return 0;
    const int s = TotalSecondsBetween(scale.xMin, time);
    if (s == 0)
        return scale.margins.nLeft;
    return int(float(s) / scale.fSecondsPerPixel) + scale.margins.nLeft;
}

int YToPixel(const SPlotScale& scale, int nValue)
{
    if (scale.fValuesPerPixel == 0.0f)
        return 0;
    // Values at or below nYMin sit one pixel above the bottom margin, and values at or above nYMax
    // one pixel below the top margin.
    const int nBottom = scale.nClientHeight - scale.margins.nBottom - 1;
    if (nValue <= scale.nYMin)
        return nBottom;
    if (nValue >= scale.nYMax)
        return scale.margins.nTop + 1;
    // With the scale above, value 25 is 10 over nYMin, about 120 pixels up from row 249.
    return nBottom - int(float(nValue - scale.nYMin) / scale.fValuesPerPixel);
}

int XTickSlots(const SPlotScale& scale)
{
    return (scale.nClientWidth - scale.margins.nRight - scale.margins.nLeft) / kTickSlot;
}

int YTickSlots(const SPlotScale& scale)
{
    return (scale.nClientHeight - scale.margins.nTop - scale.margins.nBottom) / kTickSlot;
}

SXTicks ComputeXTicks(int nSpanSeconds, int nXSlots)
{
    SXTicks ticks;
    const int nMinutes = nSpanSeconds / 60;
    const int nHours = nSpanSeconds / 3600;
    ticks.bDateLabels = nHours > 48;
    if (nXSlots < 1)
        return ticks;
    if (nHours < 2) {
        // Below two hours ticks go by minutes. For example, 90 minutes on 20 slots gives a step of
        // 90/20+1 = 5 and 18 ticks; the +1 keeps the count under the slot count.
        ticks.nMinuteStep = nMinutes / nXSlots + 1;
        ticks.nCount = nMinutes / ticks.nMinuteStep;
    } else if (nHours <= 48) {
        if (nXSlots >= nHours) {
            ticks.nHourStep = 1;
            ticks.nCount = nHours;
        } else {
            ticks.nHourStep = nHours / nXSlots + 1;
            ticks.nCount = nHours / ticks.nHourStep;
        }
    } else {
        const int nDays = nHours / 24;
        // Beyond 48 hours each day gets a tick if the slots allow it. Otherwise the hour step need
        // not be whole days: 72 hours on 2 slots gives a step of 37.
        if (nXSlots >= nDays) {
            ticks.nHourStep = 24;
            ticks.nCount = nDays;
        } else {
            ticks.nHourStep = nHours / nXSlots + 1;
            ticks.nCount = nHours / ticks.nHourStep;
        }
    }
    return ticks;
}

SYTicks ComputeYTicks(int nRange, int nYSlots)
{
    SYTicks ticks;
    // For example, a range of 20 on 16 slots gives a step of 20/16+1 = 2 and 10 ticks; zero or
    // fewer slots leave no ticks.
    if (nYSlots >= nRange) {
        ticks.nStep = 1;
        ticks.nCount = nRange;
    } else if (nYSlots > 0) {
        ticks.nStep = nRange / nYSlots + 1;
        ticks.nCount = nRange / ticks.nStep;
    }
    return ticks;
}

plat::COleDateTime XTickTime(const plat::COleDateTime& xMin, const SXTicks& ticks, int i)
{
    // ComputeXTicks sets only one of the two steps, so summing both gives the tick's minutes. For
    // example, an hour step of 2 at i = 3 gives 360 minutes, 0.25 days.
    const double fMinutes = double(i) * ticks.nHourStep * 60.0 + double(i) * ticks.nMinuteStep;
    return plat::COleDateTime(xMin.m_dt + fMinutes / 1440.0);
}
