// Pictures of the controller and thermostat tables, the clock dialog, the
// thermostat probe, Set All Thermostats and Send Schedules, taken from the
// whole program with a simulated KAZ controller on a pseudo-terminal; every
// button of the dialogs is pressed once. Runs only when CORVANE_SERIAL_SHOTS
// names a folder, for example under Xvfb:
//   CORVANE_SERIAL_SHOTS=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x1000x24"
//   build/test/tests/test_shell --gtest_filter='SerialScreenshot*'
#include "SerialTestSupport.h"

#include <QDir>
#include <QDockWidget>
#include <cstdio>
#include <thread>

#include "common/UiActions.h"
#include "dialogs/CClockSyncDlg.h"
#include "dialogs/CDetectStatsDlg.h"
#include "dialogs/CSendAllThermostatsDlg.h"
#include "dialogs/CSendSchedulesDlg.h"
#include "model/SScheduleData.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"

namespace {

// Adds nothing to SerialTest and only gives these screenshots their own test name.
class SerialScreenshotTest : public stest::SerialTest
{
};

} // namespace

TEST_F(SerialScreenshotTest, TablesAndDialogs)
{
    const QString strFolder = qEnvironmentVariable("CORVANE_SERIAL_SHOTS");
    if (strFolder.isEmpty())
        GTEST_SKIP() << "CORVANE_SERIAL_SHOTS is not set";
    // The result is not checked; a folder that cannot be made shows up as failed saves.
    QDir().mkpath(strFolder);
    // Waits 150 ms for pending paints to finish, then writes the widget as <folder>/<name>.png.
    const auto save = [&](QWidget* pWidget, const QString& strName) {
        test::PumpFor(150);
        EXPECT_TRUE(pWidget->grab().save(strFolder + u'/' + strName + QStringLiteral(".png")));
    };

    ASSERT_NE(StartOnline(), nullptr);
    settings::SchedulerPause.Write(5);
    const uint32_t dwPlant = AddLineOwner(QStringLiteral("Plant Room"));
    SetSimStat(3, [](sim::KazThermostat& t) { t.model = "HP21-BAXO"; });
    AddStat(QStringLiteral("Lobby"), dwPlant, 1);
    const uint32_t dwHall = AddStat(QStringLiteral("Hall"), dwPlant, 2);
    // Gives the program time with the new controller and thermostats before the tables are
    // pictured.
    test::PumpFor(500);
    Frame()->resize(1300, 900);
    // Both dock bars are shown so that their contents are laid out before they are grabbed.
    for (QDockWidget* pBar : {static_cast<QDockWidget*>(&ControllerBar()), static_cast<QDockWidget*>(&StatBar())})
        pBar->show();
    save(&ControllerBar(), QStringLiteral("controller-table"));
    save(&StatBar(), QStringLiteral("thermostat-table"));

    // The clock dialog, interactive: read, Yes, then Close.
    {
        // Gives the controller a time zone for the dialog to show.
        Doc()->GetControllerKazData(dwPlant)->strTimeZone = QStringLiteral("Coordinated Universal Time");
        CClockSyncDlg dlg(Frame());
        dlg.m_dwID = dwPlant;
        // DoModal blocks, so the script must be queued before it. The script drives the open
        // dialog and returns its result as the modal result.
        plat::script::PushModalAction([&](QDialog&) {
            EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsClockRead(); }));
            save(&dlg, QStringLiteral("clock-sync-asking"));
            EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_YES));
            EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsCloseOnly(); }));
            test::PumpFor(300);
            save(&dlg, QStringLiteral("clock-sync-set"));
            // Once the clock has been set the dialog is close-only, so this button closes it.
            EXPECT_TRUE(test::Click(&dlg, CClockSyncDlg::IDC_NO));
            return dlg.result();
        });
        dlg.DoModal();
    }

    // The probe: ready, then finished; Start and Close.
    {
        CDetectStatsDlg dlg(Frame());
        dlg.m_dwControllerID = dwPlant;
        // The model is set before the dialog opens, while the dialog is being prepared.
        Doc()->GetControllerKazData(dwPlant)->nModel = 16;
        plat::script::PushModalAction([&](QDialog&) {
            save(&dlg, QStringLiteral("probe-ready"));
            EXPECT_TRUE(test::Click(&dlg, CDetectStatsDlg::IDC_START));
            // Waits only 30 ms so that the probe is caught while it is still running.
            test::PumpFor(30);
            save(&dlg, QStringLiteral("probe-running"));
            // The probe counts as finished when its Start button has been hidden.
            EXPECT_TRUE(test::PumpUntil([&] { return dlg.GetDlgItem(CDetectStatsDlg::IDC_START)->isHidden(); }));
            save(&dlg, QStringLiteral("probe-finished"));
            EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
            return dlg.result();
        });
        dlg.DoModal();
    }

    // Set All Thermostats: a refused setpoint, then every radio and Send Updates.
    {
        // Marks the Hall online so that the dialog has a thermostat to send to.
        Doc()->GetThermostatData(dwHall)->status.bOnline = 1;
        CSendAllThermostatsDlg dlg(Frame());
        dlg.m_dwControllerID = dwPlant;
        // Answers ahead of time the message box that the refused setpoint of 59 raises.
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        plat::script::PushModalAction([&](QDialog&) {
            save(&dlg, QStringLiteral("set-all-open"));
            test::Type(&dlg, CSendAllThermostatsDlg::IDC_COOL, QStringLiteral("59"));
            EXPECT_TRUE(test::Click(&dlg, CSendAllThermostatsDlg::IDC_SEND));
            save(&dlg, QStringLiteral("set-all-refused"));
            test::Type(&dlg, CSendAllThermostatsDlg::IDC_COOL, QStringLiteral("76"));
            // After 76 is accepted, both spin controls are stepped once, cooling up and heating
            // down.
            EXPECT_TRUE(test::Step(&dlg, CSendAllThermostatsDlg::IDC_COOL_SPIN, +1));
            EXPECT_TRUE(test::Step(&dlg, CSendAllThermostatsDlg::IDC_HEAT_SPIN, -1));
            // Each radio is clicked once, and the control ID is printed if a click fails.
            for (int nID : {CSendAllThermostatsDlg::IDC_NIGHT, CSendAllThermostatsDlg::IDC_DAY,
                            CSendAllThermostatsDlg::IDC_MODE_OFF, CSendAllThermostatsDlg::IDC_MODE_COOL,
                            CSendAllThermostatsDlg::IDC_MODE_HEAT, CSendAllThermostatsDlg::IDC_MODE_EHEAT,
                            CSendAllThermostatsDlg::IDC_MODE_AUTO, CSendAllThermostatsDlg::IDC_FAN_ON,
                            CSendAllThermostatsDlg::IDC_FAN_AUTO})
                EXPECT_TRUE(test::Click(&dlg, nID)) << nID;
            EXPECT_TRUE(test::Click(&dlg, CSendAllThermostatsDlg::IDC_SEND));
            save(&dlg, QStringLiteral("set-all-sending"));
            // After Send Updates the dialog closes by itself; the test waits for that before
            // returning.
            EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsClosed(); }));
            return dlg.result();
        });
        dlg.DoModal();
    }

    // Send Schedules: both choices, Go, and Close after the download.
    {
        auto pSchedule = std::make_unique<Elements::SScheduleData>(Doc()->NewElementID());
        const uint32_t dwSchedule = pSchedule->dwID;
        pSchedule->strName = QStringLiteral("Weekdays");
        pSchedule->bEnabled = 1;
        pSchedule->nKind = 2;
        for (int i = 0; i < 4; ++i) {
            Elements::SScheduleItem item;
            item.nEvent = i;
            item.bEnabled = 1;
            item.nDays = 0x3E;
            // The events are 0.125 of a day apart, that is 3 hours, starting at a quarter of the
            // day: 06:00, 09:00, 12:00 and 15:00.
            item.dtTime = plat::COleDateTime(45446.25 + i * 0.125);
            item.nFlags = 0x40;
            // The setpoints are converted into the document's internal temperature units before
            // they are stored.
            item.fCool = Doc()->GetInternalTemperature(76);
            item.fHeat = Doc()->GetInternalTemperature(68);
            pSchedule->items.push_back(item);
        }
        ASSERT_TRUE(Doc()->AddElement(std::move(pSchedule)));
        ASSERT_TRUE(Doc()->AttachSchedule(dwPlant, dwSchedule));
        // Each frame the simulated controller sees is delayed by 10 ms, so the download is still
        // running when the picture is taken 60 ms after Go.
        m_device.Kaz().SetFrameHook([](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
        CSendSchedulesDlg dlg(Frame());
        // Answers ahead of time a message box that the download raises.
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        plat::script::PushModalAction([&](QDialog&) {
            EXPECT_TRUE(test::Click(&dlg, CSendSchedulesDlg::IDC_SEND_CHANGED));
            EXPECT_TRUE(test::Click(&dlg, CSendSchedulesDlg::IDC_SEND_ALL));
            save(&dlg, QStringLiteral("send-schedules-open"));
            EXPECT_TRUE(test::Click(&dlg, CSendSchedulesDlg::IDC_GO));
            test::PumpFor(60);
            save(&dlg, QStringLiteral("send-schedules-running"));
            EXPECT_TRUE(test::PumpUntil([&] { return dlg.IsDone(); }));
            save(&dlg, QStringLiteral("send-schedules-done"));
            EXPECT_TRUE(test::Click(&dlg, plat::IDCANCEL));
            return dlg.result();
        });
        dlg.DoModal();
        // The hook is removed so that later traffic on the simulated controller is not slowed.
        m_device.Kaz().SetFrameHook(nullptr);
    }
    // Lists on standard output every message box the run showed, with its caption and text.
    for (const plat::ShownMessageBox& box : plat::script::MessageBoxes())
        std::printf("box: %s | %s\n", qPrintable(box.strCaption), qPrintable(box.strText));
}
