// Trend files read from a temporary data folder: records, the month walk,
// the series a thermostat's records give, and the CSV export's bytes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "common/QtPrinters.h"
#include "common/TestDates.h"
#include "common/TraceCapture.h"
#include "views/CLinePlot.h"
#include "views/TrendFile.h"
#include "views/TrendPlot.h"

using test::Ole;
using test::Secs;

namespace {

// Builds a record for element wID with the fixed setpoints 75/80/68/62 and the given indoor,
// outdoor, mode and stage bytes.
STrendRecord Rec(uint16_t wID, int64_t t, int nIndoor, int nOutdoor, uint8_t bMode = 0x10, uint8_t bStage = 0)
{
    STrendRecord r;
    r.wElementID = wID;
    r.dwTime = uint32_t(t);
    r.nIndoor = int8_t(nIndoor);
    r.nOutdoor = int8_t(nOutdoor);
    r.bMode = bMode;
    r.nCoolDay = 75;
    r.nCoolNight = 80;
    r.nHeatDay = 68;
    r.nHeatNight = 62;
    r.bStage = bStage;
    return r;
}

// A record with only its time set. The reader treats it as a break that starts new series.
STrendRecord Gap(int64_t t)
{
    STrendRecord r;
    r.dwTime = uint32_t(t);
    return r;
}

// Truncates the file and writes each record's bytes, then the raw tail. The tail lets a test leave
// a partial record at the end.
void WriteRecords(const QString& strPath, std::initializer_list<STrendRecord> records, const QByteArray& tail = {})
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const STrendRecord& r : records)
        file.write(r.ToBytes());
    file.write(tail);
}

// "value@minute" per point, minutes counted from the base time, and the
// series' name; a compact picture of what the reader produced.
QStringList Describe(const std::vector<CPlotData>& series, const plat::COleDateTime& base)
{
    // Minutes come from the OLE day difference times 1440, rounded, so one-minute steps show as 0,
    // 1, 2 and so on.
    QStringList out;
    for (const CPlotData& s : series) {
        QStringList points;
        for (const SPoint& p : s.GetPoints())
            points << QStringLiteral("%1@%2w%3")
                          .arg(p.nValue)
                          .arg(qRound((p.time.m_dt - base.m_dt) * 1440.0))
                          .arg(p.nWidth);
        out << s.GetName() + QStringLiteral(": ") + points.join(u' ');
    }
    return out;
}

class TrendFileTest : public ::testing::Test
{
protected:
    // The temporary folder is removed with the fixture, so every test starts with no trend files.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& strName) const { return m_dir.filePath(strName); }

    // Reads all data from 2000 to 2038 and every legend entry for element dwID.
    CTrendReader::SOptions Options(uint32_t dwID) const
    {
        CTrendReader::SOptions options;
        options.dwElementID = dwID;
        options.start = TrendAllDataStart();
        options.end = TrendAllDataEnd();
        options.legend = {true, true, true, true};
        return options;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST(TrendRecord, BytesRoundTripLittleEndianAndSigned)
{
    // Traced through the hex string: the id is 3412 and the time b3a2f165, both little-endian.
    // Then one byte each follows: -12 is f4, -54 is ca, mode 25, setpoints 4b, 50, 44, 3e (75, 80,
    // 68, 62), and stage 22. That makes 14 bytes.
    STrendRecord r = Rec(0x1234, 0x65F1A2B3, -12, -54, 0x25, 0x22);
    const QByteArray bytes = r.ToBytes();
    ASSERT_EQ(bytes.size(), STrendRecord::kSize);
    EXPECT_EQ(bytes.toHex(), QByteArray("3412b3a2f165f4ca254b50443e22"));
    const STrendRecord back = STrendRecord::FromBytes(bytes.constData());
    EXPECT_EQ(back.wElementID, 0x1234);
    EXPECT_EQ(back.dwTime, 0x65F1A2B3u);
    EXPECT_EQ(back.nIndoor, -12);
    EXPECT_EQ(back.nOutdoor, -54);
    EXPECT_EQ(back.bMode, 0x25);
    EXPECT_EQ(back.nHeatNight, 62);
    EXPECT_EQ(back.bStage, 0x22);
}

TEST(TrendMonths, WalkFromTheStartMonthAcrossBoundaries)
{
    using Months = std::vector<std::pair<int, int>>;
    // "1 Hour" at 00:30 on 1 March reads February and March; "Day" at noon
    // on 10 March only March.
    EXPECT_EQ(TrendMonths(Ole(2024, 2, 29, 23, 30), Ole(2024, 3, 1, 0, 30)), (Months{{2024, 2}, {2024, 3}}));
    // The walk runs from the start's month through the end's month inclusive, and is empty when
    // the start is after the end.
    EXPECT_EQ(TrendMonths(Ole(2024, 3, 9, 12), Ole(2024, 3, 10, 12)), (Months{{2024, 3}}));
    EXPECT_EQ(TrendMonths(Ole(2023, 12, 31, 23), Ole(2024, 1, 1, 1)), (Months{{2023, 12}, {2024, 1}}));
    // An end on the first of a month at midnight still reads that month.
    EXPECT_EQ(TrendMonths(Ole(2024, 11, 15), Ole(2025, 1, 1)), (Months{{2024, 11}, {2024, 12}, {2025, 1}}));
    EXPECT_TRUE(TrendMonths(Ole(2024, 3, 2), Ole(2024, 3, 1)).empty());
    // From January 2000 through January 2038 is 38 × 12 + 1 = 457 months.
    EXPECT_EQ(TrendMonths(TrendAllDataStart(), TrendAllDataEnd()).size(), 457u);

    // Each month gives the current folder's file first, then the older folder's. Names take the
    // form base + ".YYYY-MM.dat".
    EXPECT_EQ(TrendFilePaths(QStringLiteral("/d/Plant"), QStringLiteral("/old/Plant"), Ole(2024, 9, 30),
                             Ole(2024, 10, 1)),
              (QStringList{"/d/Plant.2024-09.dat", "/old/Plant.2024-09.dat", "/d/Plant.2024-10.dat",
                           "/old/Plant.2024-10.dat"}));
}

TEST_F(TrendFileTest, GapsSplitSeriesAndFiltersApply)
{
    const int64_t t0 = Secs(2024, 3, 5, 8, 0, 0);
    const plat::COleDateTime base = Ole(2024, 3, 5, 8, 0, 0);
    const QString strPath = Path(QStringLiteral("Plant.2024-03.dat"));
    // Traced: the t0 record plots only setpoints, since its indoor 0 follows no reading and -54
    // means no sensor. At t0+60, mode 0x14 plots the night setpoints 62 and 80. The gap at t0+150
    // closes the first four series and opens four more. Setpoints are drawn 2 wide and
    // temperatures 1.
    WriteRecords(strPath,
                 {
                     Gap(t0 - 60),
                     Rec(7, t0, 0, -54),              // indoor 0 after the start: dropout; no outdoor sensor
                     Rec(7, t0 + 60, 8, -3, 0x14),    // night setpoints; a negative reading is plotted
                     Rec(7, t0 + 60, 50, 50),         // same time again: skipped whole
                     Rec(8, t0 + 90, 99, 99),         // another thermostat
                     Rec(7, t0 + 120, 0, 127),        // 0 after 8 is a reading; 127 is none
                     Gap(t0 + 150),
                     Rec(7, t0 + 180, 71, 0),         // outdoor 0 right after -3 is a reading
                     Rec(7, t0 + 240, 72, 40),
                     Rec(7, t0 + 30, 60, 60),         // earlier than the last: skipped
                 },
                 QByteArray(5, '\x07'));             // a short tail is no record

    CTrendReader reader(Options(7));
    std::vector<CPlotData> series;
    ASSERT_TRUE(reader.ReadFile(strPath, series));
    EXPECT_EQ(Describe(series, base),
              (QStringList{
                  "Heat Set Point: 68@0w2 62@1w2 68@2w2",
                  "Cool Set Point: 75@0w2 80@1w2 75@2w2",
                  "Outdoor Temperature: -3@1w1",
                  "Indoor Temperature: 8@1w1 0@2w1",
                  "Heat Set Point: 68@3w2 68@4w2",
                  "Cool Set Point: 75@3w2 75@4w2",
                  "Outdoor Temperature: 0@3w1 40@4w1",
                  "Indoor Temperature: 71@3w1 72@4w1",
              }));
    // Earliest and Latest cover only plotted records, from 8:00 to 8:04. The gap at 7:59 and the
    // skipped records are left out.
    EXPECT_EQ(reader.Earliest(), base);
    EXPECT_EQ(reader.Latest(), Ole(2024, 3, 5, 8, 4, 0));
}

TEST_F(TrendFileTest, ChosenSeriesRangeAndWidths)
{
    const int64_t t0 = Secs(2024, 3, 5, 8, 0, 0);
    const plat::COleDateTime base = Ole(2024, 3, 5, 8, 0, 0);
    const QString strPath = Path(QStringLiteral("Plant.2024-03.dat"));
    WriteRecords(strPath, {
                              Rec(7, t0, 70, 30, 0x10, 0x21),       // cooling, one stage
                              Rec(7, t0 + 60, 70, 30, 0x10, 0x22),  // two stages
                              Rec(7, t0 + 120, 70, 30, 0x20, 0x11), // heating, one stage
                              Rec(7, t0 + 180, 70, 30, 0x20, 0x13), // three stages: normal width
                              Rec(7, t0 + 240, 70, 30, 0x10, 0x00),
                          });
    CTrendReader::SOptions options = Options(7);
    // With bBoldEnergized, the energized setpoint widens. Stage 0x22 (cooling, two stages) gives
    // cool width 6, and 0x11 (heating, one) gives heat width 4. 0x13 (three stages) stays at 2.
    // The minutes 0 and 4 fall outside the inclusive 8:01–8:03 bounds.
    options.legend = {false, false, true, true};
    options.bBoldEnergized = true;
    options.start = Ole(2024, 3, 5, 8, 1, 0);   // inclusive bounds
    options.end = Ole(2024, 3, 5, 8, 3, 0);
    CTrendReader reader(options);
    std::vector<CPlotData> series;
    ASSERT_TRUE(reader.ReadFile(strPath, series));
    EXPECT_EQ(Describe(series, base),
              (QStringList{"Heat Set Point: 68@1w2 68@2w4 68@3w2", "Cool Set Point: 75@1w6 75@2w2 75@3w2"}));

    // The graphing tab draws every line 2 pixels wide.
    options.legend = {true, true, false, false};
    options.bBoldEnergized = false;
    // Turning bThinTemperatures off draws the temperatures at the setpoints' width of 2.
    options.bThinTemperatures = false;
    CTrendReader tab(options);
    series.clear();
    ASSERT_TRUE(tab.ReadFile(strPath, series));
    EXPECT_EQ(Describe(series, base),
              (QStringList{"Outdoor Temperature: 30@1w2 30@2w2 30@3w2", "Indoor Temperature: 70@1w2 70@2w2 70@3w2"}));

    // Nothing chosen: no series and no bounds.
    options.legend = {false, false, false, false};
    CTrendReader none(options);
    series.clear();
    ASSERT_TRUE(none.ReadFile(strPath, series));
    EXPECT_TRUE(series.empty());
    // With no series read, Latest stays at its starting value, the all-data start.
    EXPECT_EQ(none.Latest(), TrendAllDataStart());
}

TEST_F(TrendFileTest, IdsBeyondSixteenBitsAndMissingFiles)
{
    const int64_t t0 = Secs(2024, 3, 5, 8, 0, 0);
    const QString strPath = Path(QStringLiteral("Plant.2024-03.dat"));
    WriteRecords(strPath, {Rec(7, t0, 70, 30), Rec(7, t0 + 60, 71, 31)});

    // The files keep 16 bits of the id: thermostat 0x10007 owns none of them.
    std::vector<CPlotData> series;
    // The reader compares the full 32-bit id, while the file holds 7 in 16 bits, so 0x10007
    // matches no record.
    CTrendReader wide(Options(0x10007));
    ASSERT_TRUE(wide.ReadFile(strPath, series));
    EXPECT_TRUE(series.empty());

    test::TraceCapture trace;
    CTrendReader reader(Options(7));
    // A missing month file returns false without a trace line.
    EXPECT_FALSE(reader.ReadFile(Path(QStringLiteral("Plant.2024-04.dat")), series));
    EXPECT_TRUE(trace.lines.isEmpty());     // most months have no file
}

TEST_F(TrendFileTest, UnreadableFileIsLogged)
{
    const int64_t t0 = Secs(2024, 3, 5, 8, 0, 0);
    test::TraceCapture trace;
    CTrendReader reader(Options(7));
    std::vector<CPlotData> series;
    const QString strLocked = Path(QStringLiteral("Locked.2024-03.dat"));
    WriteRecords(strLocked, {Rec(7, t0, 70, 30)});
    // With all permissions removed, the open must fail. The test skips if the process can still
    // read the file.
    QFile::setPermissions(strLocked, QFileDevice::Permissions());
    if (QFile(strLocked).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_FALSE(reader.ReadFile(strLocked, series));
    ASSERT_EQ(trace.lines.size(), 1);
    EXPECT_TRUE(trace.lines[0].startsWith("4 CTrendReader::ReadFile()  Unable to open file " + strLocked +
                                          " for reading because \""));
}

TEST_F(TrendFileTest, CsvExportBytes)
{
    // US English gives the "3/5/24 08:00:00" date form in the expected bytes. The C locale is
    // restored at the end so later tests are not affected.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int64_t t0 = Secs(2024, 3, 5, 8, 0, 0);
    const QString strMarch = Path(QStringLiteral("Plant.2024-03.dat"));
    const QString strLegacy = Path(QStringLiteral("old.2024-03.dat"));
    // Traced: the gap and the other thermostat's record give no rows. The 0x15 record gives COOL
    // and NIGHT with stage 0x21 as COOL, 1. Unlike the reader, the export keeps a record at a
    // repeated time. The 6 March record lies past the end.
    WriteRecords(strMarch, {
                               Gap(t0 - 1),
                               Rec(7, t0, 70, -54, 0x15, 0x21),         // no outdoor sensor: empty field
                               Rec(7, t0, 71, -3, 0x80, 0x00),          // same time: exported too
                               Rec(8, t0 + 30, 1, 1),                   // another thermostat
                               Rec(7, t0 + 60, -2, 12, 0x44, 0x12),
                               Rec(7, t0 + 120, 72, 12, 0x31, 0x03),    // an unknown mode nibble
                               Rec(7, Secs(2024, 3, 6), 5, 5),          // after the end
                           });
    // The legacy file's row comes last, at 08:01:30: rows follow file order, not time order. The
    // missing April file is skipped.
    WriteRecords(strLegacy, {Rec(7, t0 + 90, 69, 10, 0x00, 0x00)});
    const QStringList files{strMarch, strLegacy, Path(QStringLiteral("Plant.2024-04.dat"))};
    const QString strTarget = Path(QStringLiteral("Lobby.csv"));

    ASSERT_TRUE(TrendCsv::Export(strTarget, files, 7, Ole(2024, 3, 5), Ole(2024, 3, 5, 23, 59, 59), "Test"));
    QFile file(strTarget);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray("date-time, indoor temp, outdoor temp, device mode, day/night, cool day setpoint, cool night "
                         "setpoint, heat day setpoint, heat night setpoint, active stage, stages on\r\n"
                         "3/5/24 08:00:00,70,,COOL,NIGHT,75,80,68,62,COOL,1\r\n"
                         "3/5/24 08:00:00,71,-3,EMHEAT,DAY,75,80,68,62,,0\r\n"
                         "3/5/24 08:01:00,-2,12,AUTO,NIGHT,75,80,68,62,HEAT,2\r\n"
                         "3/5/24 08:02:00,72,12,,DAY,75,80,68,62,,3\r\n"
                         "3/5/24 08:01:30,69,10,OFF,DAY,75,80,68,62,,0\r\n"));
    file.close();

    // A range that ends before it starts leaves the file empty, header and all.
    ASSERT_TRUE(TrendCsv::Export(strTarget, files, 7, Ole(2024, 3, 6), Ole(2024, 3, 5), "Test"));
    EXPECT_EQ(QFileInfo(strTarget).size(), 0);

    test::TraceCapture trace;
    const QString strNowhere = Path(QStringLiteral("missing/folder/Lobby.csv"));
    // A folder that does not exist makes the open fail. The returned false comes with one trace
    // line prefixed by the source name passed in.
    EXPECT_FALSE(TrendCsv::Export(strNowhere, files, 7, Ole(2024, 3, 5), Ole(2024, 3, 6), "Dlg::Export"));
    ASSERT_EQ(trace.lines.size(), 1);
    EXPECT_TRUE(trace.lines[0].startsWith("4 Dlg::Export()  Unable to open file " + strNowhere +
                                          " for writing because \""));
    QLocale::setDefault(QLocale::c());
}

TEST_F(TrendFileTest, PlotReadsBothFoldersMonthByMonth)
{
    QDir().mkpath(Path("old"));
    const QString strBase = Path("Plant");
    const QString strLegacy = Path("old/Plant");
    WriteRecords(strBase + ".2024-02.dat", {Rec(7, Secs(2024, 2, 29, 23, 0), 70, 30), Rec(7, Secs(2024, 2, 29, 23, 45), 71, 31)});
    WriteRecords(strLegacy + ".2024-02.dat", {Rec(7, Secs(2024, 2, 10), 60, 20)});
    WriteRecords(strBase + ".2024-03.dat", {Rec(7, Secs(2024, 3, 1, 0, 15), 72, 32)});

    CLinePlot plot;
    STrendPlotRequest request;
    request.dwElementID = 7;
    request.strBase = strBase;
    request.strLegacyBase = strLegacy;
    request.legend = {true, false, false, false};
    request.start = TrendAllDataStart();
    request.end = TrendAllDataEnd();
    request.bAllData = true;
    // With bAllData, the X range is taken from the data, from the legacy 10 February point through
    // the 1 March 00:15 point.
    PlotTrend(plot, request);
    // One series per file read, in the order of the walk: the month's file,
    // then the older folder's.
    ASSERT_EQ(plot.GetSeries().size(), 3u);
    EXPECT_EQ(plot.GetSeries()[0].GetPoints().size(), 2u);
    EXPECT_EQ(plot.GetSeries()[1].GetPoints()[0].nValue, 60);
    EXPECT_EQ(plot.GetSeries()[2].GetPoints()[0].nValue, 72);
    EXPECT_EQ(plot.GetXMin(), Ole(2024, 2, 10));
    EXPECT_EQ(plot.GetXMax(), Ole(2024, 3, 1, 0, 15));

    // Nothing chosen: no series, and the range found before stays.
    request.legend = {false, false, false, false};
    // With nothing chosen, no series is made and the earlier X range stays.
    PlotTrend(plot, request);
    EXPECT_TRUE(plot.GetSeries().empty());
    EXPECT_EQ(plot.GetXMin(), Ole(2024, 2, 10));

    // The last hour at 00:30 on 1 March reaches back into February's file.
    request.legend = {true, false, false, false};
    request.bAllData = false;
    // The hour back from 00:30 begins at 23:30 on 29 February. February's base file gives only the
    // 23:45 point. The legacy file's 10 February point falls outside and makes no series, which
    // leaves 2.
    TrendLastRange(Ole(2024, 3, 1, 0, 30), 1, request.start, request.end);
    PlotTrend(plot, request);
    ASSERT_EQ(plot.GetSeries().size(), 2u);
    EXPECT_EQ(plot.GetSeries()[0].GetPoints().size(), 1u);    // 23:45 only
    EXPECT_NEAR(plot.GetXMin().m_dt, Ole(2024, 2, 29, 23, 30).m_dt, 1e-9);
    EXPECT_EQ(plot.GetXMax(), Ole(2024, 3, 1, 0, 30));

    // A start after the end reads nothing and keeps the range.
    request.start = Ole(2024, 3, 2);
    request.end = Ole(2024, 3, 1);
    PlotTrend(plot, request);
    EXPECT_TRUE(plot.GetSeries().empty());
    EXPECT_EQ(plot.GetXMax(), Ole(2024, 3, 1, 0, 30));
}

TEST(TrendRange, LastSpansByItemData)
{
    // Item data 1–7 select these entries in order. 0 and any value past 7 give an empty span.
    EXPECT_EQ(TrendRangeTexts(), (QStringList{"1 Hour", "6 Hours", "12 Hours", "Day", "Week", "Month", "Year"}));
    const plat::COleDateTime now = Ole(2024, 3, 10, 12, 0);
    // Month is 30 days back: 10 March less 30 days is 9 February in 2024. Year is 365 days back,
    // which across 29 February lands on 11 March 2023.
    const std::pair<int, plat::COleDateTime> cases[] = {
        {1, Ole(2024, 3, 10, 11, 0)}, {2, Ole(2024, 3, 10, 6, 0)}, {3, Ole(2024, 3, 10, 0, 0)},
        {4, Ole(2024, 3, 9, 12, 0)},  {5, Ole(2024, 3, 3, 12, 0)}, {6, Ole(2024, 2, 9, 12, 0)},
        {7, Ole(2023, 3, 11, 12, 0)}, {0, now},                   {8, now},
    };
    for (const auto& [nData, expected] : cases) {
        plat::COleDateTime start, end;
        TrendLastRange(now, nData, start, end);
        EXPECT_EQ(end, now);
        EXPECT_NEAR(start.m_dt, expected.m_dt, 1e-9) << nData;
    }
}

TEST(TrendRange, DialogChoices)
{
    const plat::COleDateTime now = Ole(2024, 3, 10, 12, 0);
    plat::COleDateTime start, end;
    STrendRangeChoice choice;
    // A default choice leaves both dates null.
    TrendDateRange(choice, now, start, end);
    EXPECT_EQ(start.GetStatus(), plat::COleDateTime::null);
    EXPECT_EQ(end.GetStatus(), plat::COleDateTime::null);

    choice.mode = ETrendRangeMode::AllData;
    TrendDateRange(choice, now, start, end);
    EXPECT_EQ(start, Ole(2000, 1, 1));
    EXPECT_EQ(end, Ole(2038, 1, 1));

    choice.mode = ETrendRangeMode::Last;
    choice.nItemData = 5;
    TrendDateRange(choice, now, start, end);
    EXPECT_NEAR(start.m_dt, Ole(2024, 3, 3, 12, 0).m_dt, 1e-9);
    EXPECT_EQ(end, now);

    // The dates' own times and the times' dates play no part; seconds are dropped.
    choice.mode = ETrendRangeMode::Custom;
    choice.fromDate = Ole(2024, 2, 1, 17, 3, 9);
    choice.fromTime = Ole(2020, 7, 7, 6, 30, 59);
    choice.toDate = Ole(2024, 2, 3);
    choice.toTime = Ole(2024, 3, 10, 23, 59, 59);
    TrendDateRange(choice, now, start, end);
    EXPECT_EQ(start, Ole(2024, 2, 1, 6, 30, 0));
    EXPECT_EQ(end, Ole(2024, 2, 3, 23, 59, 0));
}
