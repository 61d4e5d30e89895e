// The thermostat graph dialog: its defaults, the enabling of the range
// controls, re-plots from trend files, the export, and closing as hiding.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimeEdit>

#include "common/QtPrinters.h"
#include "common/TestDates.h"
#include "common/UiActions.h"
#include "platform/DlgItem.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "views/CLinePlot.h"
#include "views/CRightViewStatGraphDlg.h"
#include "views/TrendFile.h"

using test::Ole;
using test::Secs;
using D = CRightViewStatGraphDlg;

namespace {

// Fixture writing one trend file in a temporary folder. Its name is the base path plus a
// year-month suffix and .dat; no file exists under the legacy base path.
class StatGraphDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_strBase = m_dir.filePath(QStringLiteral("Plant"));
        m_strLegacy = m_dir.filePath(QStringLiteral("old-Plant"));
        // Two thermostats in March 2024: 7 with three readings around a gap.
        QFile file(m_strBase + QStringLiteral(".2024-03.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const auto& [wID, t, nIndoor] : std::initializer_list<std::tuple<uint16_t, int64_t, int>>{
                 {7, Secs(2024, 3, 5, 8, 0), 70}, {7, Secs(2024, 3, 5, 9, 0), 71}, {8, Secs(2024, 3, 5, 9, 30), 60},
                 {0, Secs(2024, 3, 5, 9, 59), 0}, {7, Secs(2024, 3, 5, 10, 0), 72}, {7, Secs(2024, 3, 5, 11, 0), 73}}) {
            // Outdoor and setpoint values are the same in every record; only indoor changes
            // between readings.
            STrendRecord r;
            r.wElementID = wID;
            r.dwTime = uint32_t(t);
            r.nIndoor = int8_t(nIndoor);
            r.nOutdoor = 40;
            r.nCoolDay = 75;
            r.nHeatDay = 68;
            // The file is closed when it leaves scope at the end of SetUp, before any test reads
            // it.
            file.write(r.ToBytes());
        }
    }

    QTemporaryDir m_dir;
    QString m_strBase;
    QString m_strLegacy;
};

// Whether the dialog's item nID is enabled.
bool Enabled(const D& dlg, int nID)
{
    return dlg.GetDlgItem(nID)->isEnabled();
}

} // namespace

TEST_F(StatGraphDlgTest, StartsOnAllDataWithIndoorChosen)
{
    D dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Thermostat Graph"));
    EXPECT_EQ(dlg.IsDlgButtonChecked(D::IDC_ALL_DATA), plat::BST_CHECKED);
    // Only the first legend entry starts selected; the order of the four flags follows the
    // legend's items.
    EXPECT_EQ(dlg.GetLegendSelection(), (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(dlg.GetDlgItemText(D::IDC_RANGE), QStringLiteral("Day"));
    EXPECT_FALSE(Enabled(dlg, D::IDC_RANGE));
    EXPECT_FALSE(Enabled(dlg, D::IDC_FROM_DATE));
    EXPECT_EQ(static_cast<QTimeEdit*>(dlg.GetDlgItem(D::IDC_FROM_TIME))->time(), QTime(0, 0, 0));
    EXPECT_EQ(static_cast<QTimeEdit*>(dlg.GetDlgItem(D::IDC_TO_TIME))->time(), QTime(23, 59, 59));
    EXPECT_EQ(static_cast<QDateEdit*>(dlg.GetDlgItem(D::IDC_TO_DATE))->date(), QDate::currentDate());
    EXPECT_GE(dlg.minimumWidth(), D::kMinWidth);
    EXPECT_GE(dlg.minimumHeight(), D::kMinHeight);

    dlg.show();
    // Choosing Last enables the range box but leaves the time edits disabled; Custom disables the
    // range box and enables dates and times.
    ASSERT_TRUE(test::Click(&dlg, D::IDC_LAST));
    EXPECT_TRUE(Enabled(dlg, D::IDC_RANGE));
    EXPECT_FALSE(Enabled(dlg, D::IDC_TO_TIME));
    ASSERT_TRUE(test::Click(&dlg, D::IDC_CUSTOM));
    EXPECT_FALSE(Enabled(dlg, D::IDC_RANGE));
    EXPECT_TRUE(Enabled(dlg, D::IDC_FROM_DATE));
    EXPECT_TRUE(Enabled(dlg, D::IDC_TO_TIME));
}

TEST_F(StatGraphDlgTest, ReplotsFromTheFilesAsTheChoicesChange)
{
    D dlg;
    dlg.SetBasePaths(m_strBase, m_strLegacy);
    // Replot with no thermostat set yields no series.
    dlg.Replot();
    EXPECT_TRUE(dlg.GetPlot().GetSeries().empty());     // no thermostat yet
    dlg.SetElement(7, QStringLiteral("Lobby"));
    dlg.show();

    dlg.Replot();
    // The gap splits the indoor line; the range is the data's own.
    ASSERT_EQ(dlg.GetPlot().GetSeries().size(), 2u);
    EXPECT_EQ(dlg.GetPlot().GetTitle(), QStringLiteral("Lobby"));
    EXPECT_EQ(dlg.GetPlot().GetXMin(), Ole(2024, 3, 5, 8, 0));
    EXPECT_EQ(dlg.GetPlot().GetXMax(), Ole(2024, 3, 5, 11, 0));

    // Choosing the outdoor series too re-plots at once.
    auto* pLegend = static_cast<QListWidget*>(dlg.GetDlgItem(D::IDC_LEGEND));
    // A change in the legend selection re-plots by itself. Outdoor is split at the same place,
    // giving 2 + 2 = 4 series.
    pLegend->item(TREND_OUTDOOR)->setSelected(true);
    EXPECT_EQ(dlg.GetPlot().GetSeries().size(), 4u);
    ASSERT_TRUE(test::Click(&dlg, D::IDC_DOTS));
    EXPECT_TRUE(dlg.GetPlot().m_bMarkers);

    // Nothing chosen: "No data collected", and the last range stays.
    pLegend->clearSelection();
    EXPECT_TRUE(dlg.GetPlot().GetSeries().empty());
    EXPECT_EQ(dlg.GetPlot().GetXMax(), Ole(2024, 3, 5, 11, 0));

    // The graphing tab's choices reach the dialog without a re-plot.
    dlg.SelectLegendItems({TREND_COOL, TREND_HEAT});
    dlg.SetRangeSelection(4);
    EXPECT_TRUE(dlg.GetPlot().GetSeries().empty());
    EXPECT_EQ(dlg.GetLegendSelection(), (std::array<bool, 4>{false, false, true, true}));
    EXPECT_EQ(dlg.GetDlgItemText(D::IDC_RANGE), QStringLiteral("Week"));

    // A custom range of 5 March 09:00 to 10:00 holds one reading each side of the gap.
    ASSERT_TRUE(test::Click(&dlg, D::IDC_CUSTOM));
    static_cast<QDateEdit*>(dlg.GetDlgItem(D::IDC_FROM_DATE))->setDate(QDate(2024, 3, 5));
    static_cast<QDateEdit*>(dlg.GetDlgItem(D::IDC_TO_DATE))->setDate(QDate(2024, 3, 5));
    static_cast<QTimeEdit*>(dlg.GetDlgItem(D::IDC_FROM_TIME))->setTime(QTime(9, 0));
    static_cast<QTimeEdit*>(dlg.GetDlgItem(D::IDC_TO_TIME))->setTime(QTime(10, 0));
    plat::COleDateTime start, end;
    // GetDateRange joins each date edit with its time edit.
    dlg.GetDateRange(start, end);
    EXPECT_EQ(start, Ole(2024, 3, 5, 9, 0));
    EXPECT_EQ(end, Ole(2024, 3, 5, 10, 0));
    EXPECT_EQ(dlg.GetPlot().GetSeries().size(), 4u);   // cool and heat, before and after the gap
    EXPECT_EQ(dlg.GetPlot().GetXMin(), start);

    // Its start after its end: nothing.
    static_cast<QTimeEdit*>(dlg.GetDlgItem(D::IDC_FROM_TIME))->setTime(QTime(11, 0));
    EXPECT_TRUE(dlg.GetPlot().GetSeries().empty());
}

TEST_F(StatGraphDlgTest, ExportsTheChosenRange)
{
    D dlg;
    dlg.SetBasePaths(m_strBase, m_strLegacy);
    // The name contains a slash, which the export turns into an underscore for the proposed file
    // name.
    dlg.SetElement(7, QStringLiteral("Bay 2/3"));
    dlg.show();

    // An empty answer stands for a cancelled file dialog: one dialog is recorded and no file is
    // written.
    plat::script::PushFileDialogAnswer(QString());
    ASSERT_TRUE(test::Click(&dlg, D::IDC_EXPORT));
    ASSERT_EQ(plat::script::FileDialogs().size(), 1);
    EXPECT_EQ(plat::script::FileDialogs()[0].strInitialPath, QStringLiteral("Bay 2_3"));
    EXPECT_TRUE(plat::script::FileDialogs()[0].strFilter.startsWith(QStringLiteral("csv files (*.csv)|*.csv|")));

    const QString strTarget = m_dir.filePath(QStringLiteral("out.csv"));
    plat::script::PushFileDialogAnswer(strTarget);
    ASSERT_TRUE(test::Click(&dlg, D::IDC_EXPORT));
    QFile file(strTarget);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Thermostat 8's record and the element-0 record are not exported; each line ends in CR LF.
    EXPECT_EQ(file.readAll().count("\r\n"), 5);       // the header and thermostat 7's four records

    // A path inside a folder that does not exist cannot be opened, so the export shows the File
    // Error box, answered by the queued IDOK.
    plat::script::PushFileDialogAnswer(m_dir.filePath(QStringLiteral("no/folder/out.csv")));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&dlg, D::IDC_EXPORT));
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, QStringLiteral("Unable to open file for writing"));
    EXPECT_EQ(plat::script::MessageBoxes()[0].strCaption, QStringLiteral("File Error"));
}

TEST_F(StatGraphDlgTest, ClosingHidesAndKeepsTheChoices)
{
    D dlg;
    dlg.show();
    // The dialog is hidden, not destroyed, on close and on Escape; Enter leaves it open. The Bold
    // check survives both hides.
    ASSERT_TRUE(test::Click(&dlg, D::IDC_BOLD));
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    dlg.show();
    dlg.reject();                      // Escape
    EXPECT_FALSE(dlg.isVisible());
    dlg.show();
    dlg.accept();                      // Enter does nothing
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.IsDlgButtonChecked(D::IDC_BOLD), plat::BST_CHECKED);
}
