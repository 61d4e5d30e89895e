// The line plot: its scaling arithmetic number by number, the range and
// series rules of the window, and what a paint puts on the screen.
#include <gtest/gtest.h>

#include <QImage>

#include "views/CLinePlot.h"
#include "views/CStaticLED.h"
#include "views/LinePlotScale.h"
#include "common/TestDates.h"

using test::Ole;

namespace {

CPlotData Series(plat::COLORREF clr, std::initializer_list<std::pair<plat::COleDateTime, int>> points)
{
    CPlotData data(QStringLiteral("s"), clr);
    for (const auto& [time, nValue] : points)
        data.AddPoint(time, nValue, 2);
    return data;
}

bool ImageHolds(const QImage& image, QColor clr)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == clr)
                return true;
    return false;
}

} // namespace

TEST(LinePlotScale, XTicksByTimeSpan)
{
    struct Case { int nSpan; int nSlots; int nCount; int nMinuteStep; int nHourStep; bool bDates; };
    const Case cases[] = {
        {30 * 60, 30, 15, 2, 0, false},       // 30 minutes over 450 pixels
        {90 * 60, 30, 22, 4, 0, false},
        {5 * 60, 30, 5, 1, 0, false},
        {24 * 3600, 30, 24, 0, 1, false},     // one tick an hour when they fit
        {24 * 3600, 10, 8, 0, 3, false},
        {48 * 3600, 30, 24, 0, 2, false},     // 48 hours still label times
        {72 * 3600, 30, 3, 0, 24, true},      // over 48 hours: a tick a day, dates
        {72 * 3600, 2, 1, 0, 37, true},
        {30 * 60, 0, 0, 0, 0, false},         // no room for a tick
        {72 * 3600, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        const SXTicks ticks = ComputeXTicks(c.nSpan, c.nSlots);
        SCOPED_TRACE(testing::Message() << "span " << c.nSpan << " slots " << c.nSlots);
        EXPECT_EQ(ticks.nCount, c.nCount);
        EXPECT_EQ(ticks.nMinuteStep, c.nMinuteStep);
        EXPECT_EQ(ticks.nHourStep, c.nHourStep);
        EXPECT_EQ(ticks.bDateLabels, c.bDates);
    }
}

TEST(LinePlotScale, YTicksByRange)
{
    struct Case { int nRange; int nSlots; int nCount; int nStep; };
    const Case cases[] = {
        {50, 10, 8, 6},
        {10, 20, 10, 1},
        {20, 20, 20, 1},
        {0, 5, 0, 1},
        {50, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const SYTicks ticks = ComputeYTicks(c.nRange, c.nSlots);
        SCOPED_TRACE(testing::Message() << "range " << c.nRange << " slots " << c.nSlots);
        EXPECT_EQ(ticks.nCount, c.nCount);
        EXPECT_EQ(ticks.nStep, c.nStep);
    }
}

TEST(LinePlotScale, ScaleAndPixelMapping)
{
    const plat::COleDateTime start = Ole(2024, 3, 1, 10, 0, 0);
    const plat::COleDateTime end = Ole(2024, 3, 1, 10, 30, 0);
    const std::vector<CPlotData> series{Series(0xFF, {{start, 60}, {end, 80}})};
    SPlotScale scale;
    // 450 pixels between the margins, 240 between top and bottom margins.
    ASSERT_TRUE(ComputePlotScale(start, end, true, 0, 0, series, 450 + 34 + 10, 300, SPlotMargins{}, scale));
    EXPECT_EQ(scale.nXSpanSeconds, 1800);
    EXPECT_EQ(scale.nYMin, 55);
    EXPECT_EQ(scale.nYMax, 85);
    EXPECT_FLOAT_EQ(scale.fSecondsPerPixel, 4.0f);
    EXPECT_FLOAT_EQ(scale.fValuesPerPixel, 0.125f);
    EXPECT_EQ(XTickSlots(scale), 30);
    EXPECT_EQ(YTickSlots(scale), 16);

    EXPECT_EQ(XToPixel(scale, start), 34);
    EXPECT_EQ(XToPixel(scale, Ole(2024, 3, 1, 10, 0, 3)), 34);   // under one pixel
    EXPECT_EQ(XToPixel(scale, Ole(2024, 3, 1, 10, 0, 4)), 35);
    EXPECT_EQ(XToPixel(scale, end), 484);
    EXPECT_EQ(XToPixel(scale, Ole(2024, 3, 1, 9, 59, 0)), 34 - 15); // outside: left of the area

    EXPECT_EQ(YToPixel(scale, 55), 249);      // at the minimum: the bottom row
    EXPECT_EQ(YToPixel(scale, 40), 249);      // below it too
    EXPECT_EQ(YToPixel(scale, 85), 11);       // at the maximum: just under the top margin
    EXPECT_EQ(YToPixel(scale, 99), 11);
    EXPECT_EQ(YToPixel(scale, 70), 129);
    EXPECT_EQ(YToPixel(scale, 56), 241);
}

TEST(LinePlotScale, ScaleFailsWithoutPointsOrRange)
{
    const plat::COleDateTime start = Ole(2024, 3, 1);
    const plat::COleDateTime end = Ole(2024, 3, 2);
    const plat::COleDateTime null(0.0, plat::COleDateTime::null);
    const std::vector<CPlotData> series{Series(0xFF, {{start, 1}, {end, 2}})};
    SPlotScale scale;
    EXPECT_FALSE(ComputePlotScale(start, end, true, 0, 0, {}, 400, 300, SPlotMargins{}, scale));
    EXPECT_FALSE(ComputePlotScale(null, end, true, 0, 0, series, 400, 300, SPlotMargins{}, scale));
    EXPECT_FALSE(ComputePlotScale(start, null, true, 0, 0, series, 400, 300, SPlotMargins{}, scale));
    // A fixed Y range needs no points; an empty one maps every value to 0.
    ASSERT_TRUE(ComputePlotScale(start, end, false, -1, -1, {}, 400, 300, SPlotMargins{}, scale));
    EXPECT_EQ(YToPixel(scale, 10), 0);
    // A range of no length maps every time to 0.
    ASSERT_TRUE(ComputePlotScale(start, start, true, 0, 0, series, 400, 300, SPlotMargins{}, scale));
    EXPECT_EQ(XToPixel(scale, end), 0);
}

TEST(LinePlotScale, SpansAreWholeSecondsWithoutRoundingLoss)
{
    // Thirty minutes as a day fraction is not exact in binary.
    EXPECT_EQ(TotalSecondsBetween(Ole(2024, 1, 1, 0, 0, 0), Ole(2024, 1, 1, 0, 30, 0)), 1800);
    EXPECT_EQ(TotalSecondsBetween(Ole(2024, 1, 1, 0, 30, 0), Ole(2024, 1, 1, 0, 0, 0)), -1800);
    EXPECT_EQ(TotalSecondsBetween(Ole(2000, 1, 1), Ole(2038, 1, 1)), 1199232000);
    const SXTicks ticks{3, 10, 1, false};
    EXPECT_EQ(TotalSecondsBetween(Ole(2024, 1, 1), XTickTime(Ole(2024, 1, 1), ticks, 2)), 2 * 3600 + 20 * 60);
}

TEST(LinePlot, RangeTitleAndSeriesRules)
{
    CLinePlot plot;
    const plat::COleDateTime a = Ole(2024, 3, 1, 12, 0, 0);
    const plat::COleDateTime b = Ole(2024, 3, 1, 13, 0, 0);
    const plat::COleDateTime null(0.0, plat::COleDateTime::null);

    plot.SetXRange(null, null);
    EXPECT_EQ(plot.GetXMin().GetStatus(), plat::COleDateTime::null);
    plot.SetXRange(a, b);
    EXPECT_EQ(plot.GetXMin(), a);
    EXPECT_EQ(plot.GetXMax(), b);
    // Refused: the end not after the start, counting half a second as equal.
    plot.SetXRange(b, a);
    plot.SetXRange(b, plat::COleDateTime(b.m_dt + 0.4 / 86400.0));
    EXPECT_EQ(plot.GetXMin(), a);
    plot.SetXRange(b, plat::COleDateTime(b.m_dt + 1.0 / 86400.0));
    EXPECT_EQ(plot.GetXMin(), b);

    EXPECT_EQ(plot.m_margins.nTop, 10);
    plot.SetTitle(QStringLiteral("Lobby"));
    EXPECT_EQ(plot.m_margins.nTop, 25);
    plot.SetTitle(QString());
    EXPECT_EQ(plot.m_margins.nTop, 10);

    plot.AddSeries(CPlotData(QStringLiteral("empty"), 0xFF));
    plot.AddSeries(Series(0xFF, {{a, 1}}));
    ASSERT_EQ(plot.GetSeries().size(), 1u);
    plot.RemoveAllSeries();
    EXPECT_TRUE(plot.GetSeries().empty());
}

TEST(LinePlot, PaintsSeriesOnlyWhenOneHasTwoPoints)
{
    CLinePlot plot;
    plot.resize(400, 300);
    plot.SetAutoYRange();
    const plat::COleDateTime a = Ole(2024, 3, 1, 12, 0, 0);
    const plat::COleDateTime b = Ole(2024, 3, 1, 13, 0, 0);
    plot.SetXRange(a, b);
    const plat::COLORREF clr = plat::RGB(0xEB, 0x7D, 0x64);
    const QColor qclr(0xEB, 0x7D, 0x64);

    // Single points are accepted but nothing is drawable: "No data collected".
    plot.AddSeries(Series(clr, {{a, 70}}));
    EXPECT_FALSE(HasPlottableData(plot.GetSeries()));
    EXPECT_FALSE(ImageHolds(plot.grab().toImage(), qclr));

    plot.AddSeries(Series(clr, {{a, 60}, {b, 80}}));
    EXPECT_TRUE(HasPlottableData(plot.GetSeries()));
    EXPECT_TRUE(ImageHolds(plot.grab().toImage(), qclr));

    // Without a valid range the scale fails: neither frame nor line.
    CLinePlot unranged;
    unranged.resize(400, 300);
    unranged.SetAutoYRange();
    unranged.AddSeries(Series(clr, {{a, 60}, {b, 80}}));
    const QImage image = unranged.grab().toImage();
    EXPECT_FALSE(ImageHolds(image, qclr));
    EXPECT_FALSE(ImageHolds(image, QColor(0xF5, 0xF5, 0xF5)));
}

TEST(LinePlot, AxisLabels)
{
    EXPECT_EQ(CLinePlot::FormatAxisTime(Ole(2024, 3, 1, 7, 5, 59), false), QStringLiteral("07:05"));
    EXPECT_EQ(CLinePlot::FormatAxisTime(Ole(2024, 3, 1, 19, 45, 0), false), QStringLiteral("19:45"));
    EXPECT_FALSE(CLinePlot::FormatAxisTime(Ole(2024, 3, 1), true).isEmpty());
}

TEST(StaticLED, LitDarkOrNotDrawn)
{
    CStaticLED led;
    led.resize(16, 16);
    EXPECT_EQ(led.GetState(), CStaticLED::Off);
    const QColor clrBackground = led.palette().color(QPalette::Window);
    const std::pair<int, QColor> cases[] = {
        {CStaticLED::On, QColor(0x00, 0xFF, 0x00)},
        {CStaticLED::Off, QColor(Qt::white)},
        {CStaticLED::NoReading, clrBackground},
    };
    for (const auto& [nState, clr] : cases) {
        led.SetState(nState);
        EXPECT_EQ(led.GetState(), nState);
        EXPECT_EQ(led.grab().toImage().pixelColor(7, 7), clr) << nState;
    }
}
