// Alarm history files: their names, the list lines they give, the text
// export, and the pop-up's texts and reminder choices.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "common/QtPrinters.h"
#include "common/TestDates.h"
#include "common/TraceCapture.h"
#include "dialogs/TemperatureAlarms.h"
#include "model/TimeTexts.h"

using test::Secs;

namespace {

// Each test gets an empty temporary folder and the US English locale, since list lines are
// formatted with the default locale. TearDown puts back the C locale so that later tests do not
// inherit it.
class AlarmHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QTemporaryDir m_dir;
};

} // namespace

TEST(AlarmHistoryNames, FileAndExportNames)
{
    // The name is folder, thermostat name, the id in lowercase hex, "i" for indoor or "o" for
    // outdoor, then ".dat". For example, 0x2AF indoor gives "2afi" and 0x10 outdoor gives "10o".
    EXPECT_EQ(AlarmHistoryFileName("/data/", "Plant", 0x2AF, true), QStringLiteral("/data/Plant.2afi.dat"));
    EXPECT_EQ(AlarmHistoryFileName("/data/", "Plant", 0x10, false), QStringLiteral("/data/Plant.10o.dat"));
    EXPECT_EQ(AlarmHistoryExportName("Lobby", true), QStringLiteral("Lobby Indoor Alarm History.txt"));
    // A thermostat's name may hold characters no file name can.
    EXPECT_EQ(AlarmHistoryExportName("Bay 2/3: \"East\"?", false),
              QStringLiteral("Bay 2_3_ _East__ Outdoor Alarm History.txt"));
}

TEST_F(AlarmHistoryTest, ReadsWholeRecordsAsSignedDegrees)
{
    const QString strPath = m_dir.filePath("Plant.2afi.dat");
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A record takes five bytes: four for the time and one for the degrees. Two records and a
    // two-byte tail make the 12 bytes checked below.
    file.write(SAlarmHistoryRecord{uint32_t(Secs(2024, 1, 15, 6, 5, 0)), 88}.ToBytes());
    // A stored byte of 200 is a reading of -56 degrees.
    file.write(QByteArray::fromHex("00000000") + char(200));
    file.write("\x01\x02");          // a short tail adds no line
    file.close();
    ASSERT_EQ(QFileInfo(strPath).size(), 12);

    QStringList lines;
    // The last argument is the method name written into the trace line if the file cannot be read.
    ASSERT_TRUE(ReadAlarmHistory(strPath, lines, "CAlarmHistoryDlg::OnInitDialog"));
    ASSERT_EQ(lines.size(), 2);
    // A line is the locale's date and time, two tabs, then the signed degrees.
    EXPECT_EQ(lines[0], FormatLocaleDateTime(Secs(2024, 1, 15, 6, 5, 0)) + QStringLiteral("\t\t88 degrees"));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1/15/24  6:05:00")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\t\t-56 degrees")));

    // Capture covers only the failing read, so exactly one trace line is expected.
    test::TraceCapture trace;
    EXPECT_FALSE(ReadAlarmHistory(m_dir.filePath("none.dat"), lines, "CAlarmHistoryDlg::OnInitDialog"));
    // A failed read empties the list, dropping the two lines from the earlier read.
    EXPECT_TRUE(lines.isEmpty());
    ASSERT_EQ(trace.lines.size(), 1);
    EXPECT_TRUE(trace.lines[0].startsWith("4 CAlarmHistoryDlg::OnInitDialog()  Unable to open file " +
                                          m_dir.filePath("none.dat") + " for reading because \""));
}

TEST_F(AlarmHistoryTest, ExportWritesHeadingAndLinesWithCrLf)
{
    const QStringList lines{"1/15/24  6:05:00 AM\t\t88 degrees", "1/15/24  7:00:00 AM\t\t-2 degrees"};
    // The heading says "Indoor" or "Outdoor" from the flag and ends in a blank before CR LF. An
    // empty line follows, then each line. Every line ends in CR LF.
    EXPECT_EQ(AlarmHistoryExportText("Lobby", false, lines),
              QByteArray("Outdoor Alarm History for thermostat \"Lobby\" \r\n\r\n"
                         "1/15/24  6:05:00 AM\t\t88 degrees\r\n"
                         "1/15/24  7:00:00 AM\t\t-2 degrees\r\n"));

    const QString strTarget = m_dir.filePath("out.txt");
    ASSERT_TRUE(ExportAlarmHistory(strTarget, "Lobby", true, lines, "CAlarmHistoryDlg::OnClickedBtnExport"));
    QFile file(strTarget);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("Indoor Alarm History for thermostat \"Lobby\" \r\n\r\n"));

    test::TraceCapture trace;
    const QString strNowhere = m_dir.filePath("no/such/folder/out.txt");
    // A missing folder is not created: the export fails and writes one trace line naming the path.
    EXPECT_FALSE(ExportAlarmHistory(strNowhere, "Lobby", true, lines, "CAlarmHistoryDlg::OnClickedBtnExport"));
    ASSERT_EQ(trace.lines.size(), 1);
    EXPECT_TRUE(trace.lines[0].startsWith("4 CAlarmHistoryDlg::OnClickedBtnExport()  Unable to open file " +
                                          strNowhere + " for writing because \""));
}

TEST(AlarmPopup, TextsAndReminderChoices)
{
    // This test has no fixture, so it sets the locale itself and restores C after the date check.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(AlarmPopupControllerLine("Plant Room"), QStringLiteral("At Plant Room"));
    EXPECT_TRUE(AlarmPopupTimeLine(Secs(2024, 1, 15, 18, 0, 0)).startsWith(QStringLiteral("on 1/15/24  6:00:00")));
    EXPECT_EQ(AlarmPopupReadingLine("Lobby", false, -7), QStringLiteral("Lobby Outdoor Temperature is -7 degrees"));
    EXPECT_EQ(AlarmPopupReadingLine("Lobby", true, 91), QStringLiteral("Lobby Indoor Temperature is 91 degrees"));
    QLocale::setDefault(QLocale::c());

    QStringList texts;
    QList<int> minutes;
    // Each snooze choice pairs a text with minutes; "never" goes with 0.
    for (const SAlarmSnoozeChoice& c : kAlarmSnoozeChoices) {
        texts << QString::fromUtf16(c.pszText);
        minutes << c.nMinutes;
    }
    EXPECT_EQ(texts, (QStringList{"never", "in 5 minutes", "in 10 minutes", "in 30 minutes", "in 60 minutes"}));
    EXPECT_EQ(minutes, (QList<int>{0, 5, 10, 30, 60}));
}
