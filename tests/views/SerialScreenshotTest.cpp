// Pictures of the serial controller and relay module views and of every page
// of the controller, thermostat and relay module wizards with their dialogs,
// taken from the whole program with a simulated KAZ controller on a
// pseudo-terminal; every button of them is pressed once.
// Runs only when CORVANE_SERIAL_SHOTS names a folder, for example under Xvfb:
//   CORVANE_SERIAL_SHOTS=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x1000x24"
//   build/test/tests/test_views --gtest_filter='SerialScreenshot*'
#include "views/SerialViewTestSupport.h"

#include "comm/ControllerMessages.h"
#include "common/UiActions.h"
#include "common/WizardActions.h"
#include "dialogs/CCtrlWizard.h"
#include "dialogs/CCtrlWizardPage5ConfigModem.h"
#include "dialogs/CRelayWizard.h"
#include "dialogs/CRelayWizardPage4SelectIconDlg.h"
#include "dialogs/CStatWizard.h"
#include "model/CJovDocHost.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/SThermostatData.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/Time.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "uicore/WindowMessages.h"
#include "sim/KazDevices.h"
#include "views/CRightViewKAZ.h"
#include "views/CRightViewRelay.h"
#include "views/ViewTimers.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWizard>

#include <cstdio>

namespace {

using test::Press;

// COM port number of the master controller; kCom + 1 is mapped to the same pseudo-terminal as
// well, so either port number reaches the one simulated device.
constexpr int kCom = 3;

// Fixture for the screenshot run: the running program from SerialViewTest plus helpers that let
// the UI settle and write a widget to a PNG in the chosen folder.
class SerialScreenshotTest : public test::SerialViewTest
{
protected:
    // Pumps events, runs the application's idle handler once, then pumps again, so that timers and
    // idle-driven updates reach the screen before a picture is taken.
    void Settle()
    {
        test::PumpFor(150);
        m_pApp->OnIdle(0);
        test::PumpFor(100);
    }
    // Settles first so pending layout and repaints land in the picture. A failed save is only an
    // expectation tagged with the name, so the rest of the pictures are still taken.
    void Save(QWidget* pWidget, const QString& strName)
    {
        Settle();
        EXPECT_TRUE(pWidget->grab().save(m_strFolder + u'/' + strName + QStringLiteral(".png"))) << qPrintable(strName);
    }

    // Filled from CORVANE_SERIAL_SHOTS at the start of the test; an empty value skips the test.
    QString m_strFolder;
};

} // namespace

// The whole run is one test because every step depends on the documents, views and simulator state
// left by the step before. Each modal dialog is scripted by an action pushed before the call that
// opens it. An action pushed inside another action queues the dialog that the outer dialog opens
// next.
TEST_F(SerialScreenshotTest, ViewsWizardsAndDialogs)
{
    m_strFolder = qEnvironmentVariable("CORVANE_SERIAL_SHOTS");
    if (m_strFolder.isEmpty())
        GTEST_SKIP() << "CORVANE_SERIAL_SHOTS is not set";
    // mkpath also creates missing parent folders; its result is not checked here, since a folder
    // that cannot be made shows up as failed saves.
    QDir().mkpath(m_strFolder);

    sim::KazControllerDevice device;
    {
        // The simulator's KAZ state is guarded by its mutex; the block releases the lock before
        // Start.
        std::lock_guard lock(device.Kaz().Mutex());
        device.Kaz().Unit(64).relayModule = true;
    }
    ASSERT_TRUE(device.Start());
    // Both port numbers point at the pseudo-terminal's path, which only exists after Start
    // succeeded.
    settings::ComPortDevice.Write(kCom, QString::fromStdString(device.PtyPath()));
    settings::ComPortDevice.Write(kCom + 1, QString::fromStdString(device.PtyPath()));
    CMainFrame* pFrame = Frame();
    // Keeps the modem test in the modem dialog short, since that test gets no answer from the
    // simulator.
    settings::ModemTestTimeout.Write(500);
    CJovDoc* pDoc = Doc();

    // Master controller: network address 1 on a serial line at kCom, with a time zone and a modem
    // phone number so that page 5 and its modem dialog have values to show.
    Elements::SControllerKazData kaz(pDoc->NewElementID());
    kaz.strName = QStringLiteral("Plant Room");
    kaz.nModel = 2;
    kaz.wNetworkAddress = 1;
    kaz.wConnectionKind = CONN_KIND_SERIAL;
    kaz.nComPort = kCom;
    kaz.strTimeZone = QStringLiteral("(UTC-05:00) Eastern Time (US & Canada)");
    kaz.modem.strPhone = QStringLiteral("1 (555) 010-2030");
    ASSERT_TRUE(CElementFactory::AddControllerKaz(kaz));
    // The slave has no connection of its own and names the master as line owner. Its address 3 is
    // the one the new-controller wizard later tries, in order to show the address-in-use case.
    Elements::SControllerKazData slave(pDoc->NewElementID());
    slave.strName = QStringLiteral("Annex");
    slave.nModel = 2;
    slave.wNetworkAddress = 3;
    slave.dwLineOwnerID = kaz.dwID;
    slave.wConnectionKind = CONN_KIND_NONE;
    ASSERT_TRUE(CElementFactory::AddControllerKaz(slave));
    // Two thermostats at addresses 1 and 2 on the master. Their limits are the document's setpoint
    // bounds, converted to the internal temperature form.
    for (int nAddress : {1, 2}) {
        Elements::SThermostatData stat(pDoc->NewElementID());
        stat.strName = nAddress == 1 ? QStringLiteral("Lobby") : QStringLiteral("Hall");
        stat.dwParentID = kaz.dwID;
        stat.nAddress = nAddress;
        stat.strModel = QStringLiteral("GE11-BAXO");
        stat.fCoolMin = pDoc->GetInternalTemperature(pDoc->GetCoolSetpointMin());
        stat.fCoolMax = pDoc->GetInternalTemperature(pDoc->GetCoolSetpointMax());
        stat.fHeatMin = pDoc->GetInternalTemperature(pDoc->GetHeatSetpointMin());
        stat.fHeatMax = pDoc->GetInternalTemperature(pDoc->GetHeatSetpointMax());
        ASSERT_TRUE(CElementFactory::AddThermostat(stat));
    }
    Elements::SControllerRelayData relay(pDoc->NewElementID());
    // Defaults come first, so every field not set below keeps the wizard's default value.
    CRelayWizard::SetDefaults(relay);
    relay.strName = QStringLiteral("Pumps");
    relay.dwParentID = kaz.dwID;
    relay.strRelayNames[0] = QStringLiteral("Boiler pump");
    relay.strStateNames[0] = QStringLiteral("Running");
    relay.strStateNames[1] = QStringLiteral("Stopped");
    relay.nStateIcons[0] = 9;
    relay.nStateIcons[1] = 10;
    relay.nStateIcons[2] = 5;
    relay.nStateIcons[3] = 6;
    relay.status.nRelayStates[0] = 0;
    relay.status.nRelayStates[1] = 1;
    relay.status.nRelayStates[2] = 0;
    relay.status.nRelayStates[3] = -1;
    // The module goes in through the document, and its tree item is inserted by hand under the
    // master so that the left view can select it later.
    ASSERT_TRUE(pDoc->AddControllerRelay(relay));
    pDoc->GetHost()->InsertTreeItem(relay.dwID, kaz.dwID);

    // Leaving offline mode lets the controller's thread open the port. GoOnlineKaz then waits for
    // the port-open log line and marks the controller answering.
    pFrame->SetWorkOffline(false);
    ASSERT_TRUE(GoOnlineKaz(kaz.dwID, kCom));
    Elements::SControllerKazData* pKaz = pDoc->GetControllerKazData(kaz.dwID);
    // ORs further validity bits into the mask that GoOnlineKaz set to 0x21, so that the view fills
    // these status fields.
    pKaz->status.nValidMask |= 0x04 | 0x08 | 0x10 | 0x40;
    pKaz->status.bSchedulerRunning = 1;
    pKaz->status.nOutdoorBroadcast = 2;
    // Next schedule three hours ahead: 3 * 3600 seconds.
    pKaz->status.tNextSchedule = plat::Now() + 3 * 3600;
    // A fixed frame size gives every frame picture the same dimensions.
    pFrame->resize(1250, 900);
    pFrame->show();

    // The serial controller view: master, then slave.
    pFrame->GetLeftView()->SelectItemByID(kaz.dwID);
    Settle();
    // The cast confirms that selecting the master produced a KAZ view; a null result ends the
    // test.
    auto* pKazView = dynamic_cast<CRightViewKAZ*>(pFrame->GetActiveRightView());
    ASSERT_NE(pKazView, nullptr);
    // A full update plus one firing of the device-clock timer gives the view its clock and status
    // text before the first picture.
    pKazView->UpdateView(true);
    EXPECT_TRUE(pKazView->FireTimer(TIMER_DEVICE_CLOCK));
    Save(pFrame, QStringLiteral("01-kaz-view-master"));
    pFrame->GetLeftView()->SelectItemByID(slave.dwID);
    Save(pFrame, QStringLiteral("02-kaz-view-slave"));
    // Back on the master, so that the view whose Edit button is clicked below shows the master.
    pFrame->GetLeftView()->SelectItemByID(kaz.dwID);
    Settle();

    // Edit: pages 1 and 5, each connection kind, the modem dialog and its test.
    plat::script::PushModalAction([&](QDialog& d) {
        auto& w = static_cast<CCtrlWizard&>(d);
        w.resize(640, 480);
        Save(&w, QStringLiteral("03-ctrl-edit-page1"));
        // In edit mode a single Next goes from page 1 to page 5.
        Press(w, QWizard::NextButton);
        EXPECT_TRUE(test::Click(w.m_pPage5, CCtrlWizardPage5::IDC_SERIAL));
        Save(&w, QStringLiteral("04-ctrl-page5-serial"));
        EXPECT_TRUE(test::Click(w.m_pPage5, CCtrlWizardPage5::IDC_ETHERNET));
        // The address item is cast to the IP address control to fill its four fields.
        static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(w.m_pPage5, CCtrlWizardPage5::IDC_ADDRESS))
            ->SetFields({"192", "168", "1", "20"});
        Save(&w, QStringLiteral("05-ctrl-page5-ethernet"));
        EXPECT_TRUE(test::Click(w.m_pPage5, CCtrlWizardPage5::IDC_MODEM));
        Save(&w, QStringLiteral("06-ctrl-page5-modem"));
        // Script for the modem dialog, which the Configure Modem click below opens.
        plat::script::PushModalAction([&](QDialog& m) {
            Save(&m, QStringLiteral("07-configure-modem"));
            // Each option is clicked once; pulse and tone are clicked in that order, so tone ends
            // up chosen.
            for (int nID : {CCtrlWizardPage5ConfigModem::IDC_APPEND_SCANNER, CCtrlWizardPage5ConfigModem::IDC_OUTSIDE_LINE,
                            CCtrlWizardPage5ConfigModem::IDC_CALL_WAITING, CCtrlWizardPage5ConfigModem::IDC_PULSE,
                            CCtrlWizardPage5ConfigModem::IDC_TONE})
                EXPECT_TRUE(test::Click(&m, nID)) << nID;
            // The controller answers no AT command.
            plat::script::PushMessageBoxAnswer(plat::IDOK);
            // The test waits up to ModemTestTimeout, and the message box it shows is answered by
            // the IDOK queued just before.
            EXPECT_TRUE(test::Click(&m, CCtrlWizardPage5ConfigModem::IDC_TEST_MODEM));
            Save(&m, QStringLiteral("08-configure-modem-after"));
            EXPECT_TRUE(test::Click(&m, plat::IDOK));
            return m.result();
        });
        EXPECT_TRUE(test::Click(w.m_pPage5, CCtrlWizardPage5::IDC_CONFIGURE_MODEM));
        // Going Back and then rejecting cancels the edit instead of finishing it.
        Press(w, QWizard::BackButton);
        w.reject();
        return d.result();
    });
    ASSERT_TRUE(test::Click(pKazView->GetForm(), CRightViewKAZ::IDC_EDIT));

    // A new slave from scratch: pages 1 to 4.
    plat::script::PushModalAction([&](QDialog& d) {
        auto& w = static_cast<CCtrlWizard&>(d);
        w.resize(640, 480);
        test::Type(w.m_pPage1, CCtrlWizardPage1::IDC_NAME, QStringLiteral("Workshop"));
        Save(&w, QStringLiteral("09-ctrl-new-page1"));
        Press(w, QWizard::NextButton);
        Save(&w, QStringLiteral("10-ctrl-page2-model"));
        Press(w, QWizard::NextButton);
        EXPECT_TRUE(test::Click(w.m_pPage3, CCtrlWizardPage3::IDC_SLAVE));
        Save(&w, QStringLiteral("11-ctrl-page3-role"));
        Press(w, QWizard::NextButton);
        test::Type(w.m_pPage4, CCtrlWizardPage4::IDC_ADDRESS, QStringLiteral("3"));
        Press(w, QWizard::FinishButton);   // 3 is the annex's
        // This picture shows page 4 after Finish with the annex's address; Finish did not close
        // the wizard.
        Save(&w, QStringLiteral("12-ctrl-page4-address-in-use"));
        // One step of the spin turns 3 into 4, an address that neither the master (1) nor the
        // annex (3) uses, so the second Finish completes.
        EXPECT_TRUE(test::Step(w.m_pPage4, CCtrlWizardPage4::IDC_ADDRESS_SPIN, +1));
        Press(w, QWizard::FinishButton);
        return d.result();
    });
    // SetupNewController returns the new element's id, or 0 when no controller was created.
    const uint32_t dwWorkshop = CElementFactory::SetupNewController(0);
    EXPECT_NE(dwWorkshop, 0u);

    // The thermostat wizard on the master: advanced limits, a range, a name.
    plat::script::PushModalAction([&](QDialog& d) {
        auto& w = static_cast<CStatWizard&>(d);
        w.resize(640, 420);
        EXPECT_TRUE(test::Click(w.m_pPage1, CStatWizardPage1::IDC_HP32));
        Save(&w, QStringLiteral("13-stat-page1"));
        // Script for the advanced-limits dialog opened by the Advanced click below; the typed 70
        // is captured before Factory Defaults is clicked.
        plat::script::PushModalAction([&](QDialog& a) {
            test::Type(&a, CStatWizardPage1AdvancedDlg::IDC_COOL_MIN, QStringLiteral("70"));
            Save(&a, QStringLiteral("14-stat-advanced"));
            EXPECT_TRUE(test::Click(&a, CStatWizardPage1AdvancedDlg::IDC_FACTORY_DEFAULTS));
            EXPECT_TRUE(test::Click(&a, plat::IDOK));
            return a.result();
        });
        EXPECT_TRUE(test::Click(w.m_pPage1, CStatWizardPage1::IDC_ADVANCED));
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_TRUE(test::Click(w.m_pPage1, CStatWizardPage1::IDC_MORE_INFO));   // no address set up
        Press(w, QWizard::NextButton);
        // A range from 3 to 5 starts past Lobby and Hall, which hold addresses 1 and 2.
        EXPECT_TRUE(test::Click(w.m_pPage2, CStatWizardPage2::IDC_RANGE));
        test::Type(w.m_pPage2, CStatWizardPage2::IDC_FIRST, QStringLiteral("3"));
        test::Type(w.m_pPage2, CStatWizardPage2::IDC_LAST, QStringLiteral("5"));
        Save(&w, QStringLiteral("15-stat-page2"));
        Press(w, QWizard::NextButton);
        test::Type(w.m_pPage3, CStatWizardPage3::IDC_NAME, QStringLiteral("Office"));
        Save(&w, QStringLiteral("16-stat-page3"));
        Press(w, QWizard::FinishButton);
        return d.result();
    });
    CElementFactory::SetupNewThermostat(kaz.dwID);
    // Selecting the master again shows it together with the thermostats just added.
    pFrame->GetLeftView()->SelectItemByID(kaz.dwID);
    Save(pFrame, QStringLiteral("17-kaz-view-after"));

    // The relay module view: each toggle once, then Edit.
    pFrame->GetLeftView()->SelectItemByID(relay.dwID);
    Settle();
    auto* pRelayView = dynamic_cast<CRightViewRelay*>(pFrame->GetActiveRightView());
    ASSERT_NE(pRelayView, nullptr);
    Save(pFrame, QStringLiteral("18-relay-view"));
    // Relays 1 to 3 are toggled in turn. Each toggle must be enabled again before the next click,
    // so no two relay commands are outstanding at once.
    for (int r = 1; r <= 3; ++r) {
        ASSERT_TRUE(test::Click(pRelayView->GetForm(), CRightViewRelay::ToggleID(r)));
        EXPECT_TRUE(test::PumpUntil([&] { return pRelayView->GetDlgItem(CRightViewRelay::ToggleID(r))->isEnabled(); }));
    }
    // Script for the relay edit wizard that the Edit click below opens.
    plat::script::PushModalAction([&](QDialog& d) {
        auto& w = static_cast<CRelayWizard&>(d);
        w.resize(700, 520);
        Save(&w, QStringLiteral("19-relay-edit-page1"));
        // In edit mode one Next leads from page 1 to page 3.
        Press(w, QWizard::NextButton);
        test::Type(w.m_pPage3, CRelayWizardPage3::IDC_RELAY2_ON, QStringLiteral("Open"));
        Save(&w, QStringLiteral("20-relay-page3"));
        // Copy is clicked after typing, so the typed name is part of what is copied.
        EXPECT_TRUE(test::Click(w.m_pPage3, CRelayWizardPage3::IDC_COPY));
        Press(w, QWizard::NextButton);
        Save(&w, QStringLiteral("21-relay-page4"));
        plat::script::PushModalAction([&](QDialog& p) {
            Save(&p, QStringLiteral("22-relay-icon-picker"));
            // The radio at offset 6 from the first, that is the seventh icon.
            EXPECT_TRUE(test::Click(&p, CRelayWizardPage4SelectIconDlg::IDC_FIRST_RADIO + 6));
            EXPECT_TRUE(test::Click(&p, plat::IDOK));
            return p.result();
        });
        // The first icon button of page 4 opens the picker scripted just above.
        EXPECT_TRUE(test::Click(w.m_pPage4, CRelayWizardPage4::ButtonID(0)));
        EXPECT_TRUE(test::Click(w.m_pPage4, CRelayWizardPage4::IDC_COPY));
        Save(&w, QStringLiteral("23-relay-page4-copied"));
        Press(w, QWizard::FinishButton);
        return d.result();
    });
    ASSERT_TRUE(test::Click(pRelayView->GetForm(), CRightViewRelay::IDC_EDIT));
    Save(pFrame, QStringLiteral("24-relay-view-after"));

    // The address page, which only a wizard outside edit mode shows.
    CRelayWizard fresh(pFrame);
    fresh.m_relay.strName = QStringLiteral("New module");
    plat::script::PushModalAction([&](QDialog& d) {
        auto& w = static_cast<CRelayWizard&>(d);
        w.resize(700, 520);
        Save(&w, QStringLiteral("25-relay-new-page1"));
        Press(w, QWizard::NextButton);
        Save(&w, QStringLiteral("26-relay-page2"));
        w.reject();
        return d.result();
    });
    // DoModal runs the action queued just before.
    fresh.DoModal();

    // Every message box shown and every frame the simulator received is printed, so the run's log
    // can be read next to the pictures.
    for (const plat::ShownMessageBox& box : plat::script::MessageBoxes())
        std::printf("box: [%s] %s\n", qPrintable(box.strCaption), qPrintable(QString(box.strText).replace(u'\n', u' ')));
    for (const std::string& frame : device.Kaz().Frames())
        std::printf("frame: %s\n", frame.c_str());
}
