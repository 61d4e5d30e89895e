// The alarm pop-up and the alarm history dialog, driven as the user would.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>

#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "common/TestDates.h"
#include "common/UiActions.h"
#include "dialogs/CAlarmDlg.h"
#include "dialogs/CAlarmHistoryDlg.h"
#include "dialogs/TemperatureAlarms.h"
#include "platform/DlgItem.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/MessageTarget.h"
#include "uicore/WindowMessages.h"

namespace {

// Stands for the thermostat table: the pop-up's parent, which hears the snooze.
class SnoozeSink : public QWidget, public plat::MessageTarget
{
public:
    // Records every message it is sent and answers 0, so a test can read afterwards what the
    // pop-up told its parent, in order.
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        seen.push_back({msg, wParam, lParam});
        return 0;
    }
    struct Seen
    {
        plat::UINT msg;
        plat::WPARAM wParam;
        plat::LPARAM lParam;
    };
    // Filled only by WindowProc; the pop-up test expects exactly one entry per case.
    std::vector<Seen> seen;
};

} // namespace

// Each case picks a remind entry by index and closes the pop-up either by Cancel or by its close
// box. Either way the parent must hear the indoor or outdoor snooze message once, with the alarm
// id in wParam and the snooze in seconds in lParam. Index 3 gives 1800, index 1 gives 300, and
// index 0, "never", gives 0.
TEST(AlarmPopup, ShowsTheAlarmAndPostsTheChosenSnooze)
{
    struct Case { bool bIndoor; int nChoice; plat::UINT msg; plat::LPARAM nSeconds; bool bCloseBox; };
    const Case cases[] = {
        {true, 3, WMU_SNOOZE_INDOOR_ALARM, 1800, false},   // "in 30 minutes"
        {true, 0, WMU_SNOOZE_INDOOR_ALARM, 0, true},       // "never", by the close box
        {false, 1, WMU_SNOOZE_OUTDOOR_ALARM, 300, false},
    };
    for (const Case& c : cases) {
        SnoozeSink sink;
        // A QPointer, since the pop-up is expected to delete itself once closed; after the
        // deferred deletes have run, the test reads it as null.
        QPointer<CAlarmDlg> pDlg = new CAlarmDlg(&sink);
        pDlg->m_dwID = 0x2A;
        pDlg->m_strControllerName = QStringLiteral("Plant");
        pDlg->m_tAlarm = test::Secs(2024, 1, 15, 6, 5, 0);
        pDlg->m_strStatName = QStringLiteral("Lobby");
        pDlg->m_bIndoor = c.bIndoor;
        pDlg->m_nTemperature = -4;
        pDlg->show();
        EXPECT_EQ(pDlg->GetDlgItemText(CAlarmDlg::IDC_LINE_CONTROLLER), QStringLiteral("At Plant"));
        EXPECT_TRUE(pDlg->GetDlgItemText(CAlarmDlg::IDC_LINE_TIME).startsWith(QStringLiteral("on ")));
        EXPECT_EQ(pDlg->GetDlgItemText(CAlarmDlg::IDC_LINE_READING),
                  c.bIndoor ? QStringLiteral("Lobby Indoor Temperature is -4 degrees")
                            : QStringLiteral("Lobby Outdoor Temperature is -4 degrees"));
        // Before any choice the combo shows "never", the entry at index 0 among its five.
        EXPECT_EQ(pDlg->GetDlgItemText(CAlarmDlg::IDC_REMIND), QStringLiteral("never"));
        EXPECT_EQ(static_cast<QComboBox*>(pDlg->GetDlgItem(CAlarmDlg::IDC_REMIND))->count(), 5);

        ASSERT_TRUE(test::Choose(pDlg, CAlarmDlg::IDC_REMIND, c.nChoice));
        if (c.bCloseBox)
            pDlg->close();
        else
            ASSERT_TRUE(test::Click(pDlg, plat::IDCANCEL));
        // The snooze reaches the sink only once events are processed, so the test pumps until it
        // has arrived.
        EXPECT_TRUE(test::PumpUntil([&] { return !sink.seen.empty(); }));
        // Runs the pending deferred deletes now; the test expects the pop-up to be gone after
        // them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pDlg.isNull());
        ASSERT_EQ(sink.seen.size(), 1u);
        EXPECT_EQ(sink.seen[0].msg, c.msg);
        EXPECT_EQ(sink.seen[0].wParam, 0x2Au);
        EXPECT_EQ(sink.seen[0].lParam, c.nSeconds);
    }
}

TEST(AlarmHistoryDialog, ListsTheFileAndExportsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The history file is named from the folder (with its trailing slash), the controller name,
    // the id and the indoor flag, which is false here as for this outdoor dialog.
    const QString strPath = AlarmHistoryFileName(dir.path() + u'/', QStringLiteral("Plant"), 0x2A, false);
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two raw records, listed in order; each list line must end with its reading, whether it is
    // negative or above 100.
    file.write(SAlarmHistoryRecord{uint32_t(test::Secs(2024, 1, 15, 6, 5, 0)), -12}.ToBytes());
    file.write(SAlarmHistoryRecord{uint32_t(test::Secs(2024, 1, 16, 7, 0, 0)), 101}.ToBytes());
    file.close();

    CAlarmHistoryDlg dlg;
    dlg.m_strPath = strPath;
    dlg.m_strStatName = QStringLiteral("Bay 2/3");
    dlg.m_bIndoor = 0;
    dlg.show();
    auto* pList = static_cast<QListWidget*>(dlg.GetDlgItem(CAlarmHistoryDlg::IDC_LIST));
    ASSERT_EQ(pList->count(), 2);
    EXPECT_TRUE(pList->item(0)->text().endsWith(QStringLiteral("\t\t-12 degrees")));
    EXPECT_TRUE(pList->item(1)->text().endsWith(QStringLiteral("\t\t101 degrees")));

    // Cancelled: nothing written, nothing said.
    plat::script::PushFileDialogAnswer(QString());
    ASSERT_TRUE(test::Click(&dlg, CAlarmHistoryDlg::IDC_EXPORT));
    ASSERT_EQ(plat::script::FileDialogs().size(), 1);
    EXPECT_TRUE(plat::script::FileDialogs()[0].bSave);
    // The suggested name turns the slash of "Bay 2/3" into an underscore and says Outdoor because
    // m_bIndoor is 0. The exported heading keeps the slash.
    EXPECT_EQ(plat::script::FileDialogs()[0].strInitialPath, QStringLiteral("Bay 2_3 Outdoor Alarm History.txt"));

    const QString strTarget = dir.filePath(QStringLiteral("export.txt"));
    plat::script::PushFileDialogAnswer(strTarget);
    ASSERT_TRUE(test::Click(&dlg, CAlarmHistoryDlg::IDC_EXPORT));
    QFile exported(strTarget);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray text = exported.readAll();
    // The export uses CRLF line ends and opens with a heading that holds the quoted name, followed
    // by a blank line.
    EXPECT_TRUE(text.startsWith("Outdoor Alarm History for thermostat \"Bay 2/3\" \r\n\r\n"));
    EXPECT_TRUE(text.endsWith("\t\t101 degrees\r\n"));
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());

    // Opening fails because the folder does not exist; the OK answer for the warning box is queued
    // before the click.
    plat::script::PushFileDialogAnswer(dir.filePath(QStringLiteral("no/such/folder/export.txt")));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&dlg, CAlarmHistoryDlg::IDC_EXPORT));
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, QStringLiteral("Unable to open file for writing"));
    EXPECT_EQ(plat::script::MessageBoxes()[0].strCaption, QStringLiteral("File Error"));
    EXPECT_EQ(plat::script::MessageBoxes()[0].nType & plat::MB_ICONMASK, plat::MB_ICONWARNING);

    // A missing file gives an empty list.
    CAlarmHistoryDlg empty;
    empty.m_strPath = dir.filePath(QStringLiteral("none.dat"));
    empty.show();
    EXPECT_EQ(static_cast<QListWidget*>(empty.GetDlgItem(CAlarmHistoryDlg::IDC_LIST))->count(), 0);
}
