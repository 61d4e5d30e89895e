// Pictures of the schedule views and the schedule wizards, taken from the
// whole program with a simulated KAZ controller and a simulated web relay on
// loopback: each schedule is made through its wizard as the tree's menu
// makes it, shown from the tree, and every button of its pages pressed once.
// Runs only when CORVANE_SCHEDULE_SHOTS names a folder, for example under Xvfb:
//   CORVANE_SCHEDULE_SHOTS=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x1000x24"
//   build/test/tests/test_views --gtest_filter='ScheduleScreenshot*'
#include "shell/ShellTestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimeEdit>
#include <QWizard>

#include "comm/CProxy.h"
#include "comm/ControllerMessages.h"
#include "common/UiActions.h"
#include "dialogs/CScheduleWizardDlg.h"
#include "dialogs/CScheduleWizardNameOnlyDlg.h"
#include "dialogs/CScheduleWizardRelay.h"
#include "model/CJovDocHost.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/SScheduleData.h"
#include "model/SScheduleWebRelayData.h"
#include "model/SThermostatData.h"
#include "platform/BalloonTip.h"
#include "platform/CTabCtrlSSL.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "res/StringIds.h"
#include "sim/KazDevices.h"
#include "sim/WebRelaySim.h"
#include "views/CRightViewSchedule.h"
#include "views/CRightViewScheduleRelay.h"
#include "uicore/ScheduleDays.h"
#include "views/WebRelayTestProject.h"

namespace {

using ScheduleScreenshotTest = stest::ShellTest;
using D = CScheduleWizardDlg;
using N = CScheduleWizardNameOnlyDlg;
using R1 = CScheduleWizardRelayPage1;

} // namespace

// The single test makes each pictured schedule through its wizard, then opens it from the tree,
// presses its page buttons, checks the document after Apply and the page after Undo, and saves a
// PNG of the main window at each stage. Later steps use the ids and views that earlier steps
// produced, so the order of the steps must be kept.
TEST_F(ScheduleScreenshotTest, ViewsPagesAndWizards)
{
    const QString strFolder = qEnvironmentVariable("CORVANE_SCHEDULE_SHOTS");
    // An unset or empty variable skips the whole test, so nothing below runs and no folder is
    // made.
    if (strFolder.isEmpty())
        GTEST_SKIP() << "CORVANE_SCHEDULE_SHOTS is not set";
    QDir().mkpath(strFolder);
    const auto save = [&](QWidget* pWidget, const QString& strName) { EXPECT_TRUE(SavePicture(strFolder, pWidget, strName)); };
    // The dialog is sized, shown and its posted events handled before the grab, so the picture
    // shows a laid-out dialog and not a blank one.
    const auto saveDialog = [&](QWidget& d, const QString& strName) {
        d.adjustSize();
        d.show();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(d.grab().save(strFolder + u'/' + strName + QStringLiteral(".png")));
    };

    // The simulated controller is started before the program, so its port is known when
    // BuildNewController below points the document's controller at loopback.
    sim::KazControllerDevice device(sim::LineDevice::Transport::Tcp);
    ASSERT_TRUE(device.Start());
    sim::WebRelaySim relaySim;
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    g_nResponseDelay = 500;
    g_nRetryInterval = 20;
    CJovDoc* pDoc = Doc();
    // Setpoints typed and checked on the thermostat pages below (68, 66, 72, 80) are read in this
    // scale.
    pDoc->SetTemperatureScale(IDS_SCALE_FAHRENHEIT);

    Elements::SControllerKazData kaz(pDoc->NewElementID());
    kaz.strName = QStringLiteral("Plant Room");
    kaz.wNetworkAddress = 1;
    kaz.nModel = 32;
    ASSERT_TRUE(pDoc->AddControllerKaz(kaz));
    pDoc->GetHost()->InsertTreeItem(kaz.dwID, 0);
    Elements::SThermostatData stat(pDoc->NewElementID());
    stat.strName = QStringLiteral("Lobby");
    stat.dwParentID = kaz.dwID;
    stat.nAddress = 1;
    ASSERT_TRUE(pDoc->AddThermostat(stat));
    pDoc->GetHost()->InsertTreeItem(stat.dwID, kaz.dwID);
    Elements::SControllerRelayData module(pDoc->NewElementID());
    module.strName = QStringLiteral("Pumps");
    module.dwParentID = kaz.dwID;
    module.wNetworkAddress = 2;
    // Relay r owns state slots 2r and 2r+1, named On and Off, with icons 2r+1 and 2r+2. For
    // example, relay 0 gets icons 1 and 2, and relay 3 gets icons 7 and 8.
    const char16_t* const kRelays[4] = {u"Boiler", u"Chiller", u"Valve", u"Lights"};
    for (int r = 0; r < 4; ++r) {
        module.strRelayNames[r] = QString::fromUtf16(kRelays[r]);
        module.strStateNames[2 * r] = QStringLiteral("On");
        module.strStateNames[2 * r + 1] = QStringLiteral("Off");
        module.nStateIcons[2 * r] = 2 * r + 1;
        module.nStateIcons[2 * r + 1] = 2 * r + 2;
    }
    ASSERT_TRUE(pDoc->AddControllerRelay(module));
    pDoc->GetHost()->InsertTreeItem(module.dwID, kaz.dwID);
    // Address 1 here matches kaz.wNetworkAddress set above, and the connection is raw TCP to the
    // simulated device's port.
    ASSERT_TRUE(pFrame->GetProxy().BuildNewController(kaz.dwID, 1, CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"),
                                                      device.Port()));
    pFrame->resize(1400, 980);
    pFrame->show();

    // ---- The wizards, as the tree's "New Schedule" runs them.
    // A wired thermostat without a week: the full dialog (no vacation); a blank name is refused.
    plat::script::PushModalAction([&](QDialog& d) {
        // Each pushed action stands in for the user on the next modal dialog, and its returned
        // result becomes the dialog's result.
        saveDialog(d, QStringLiteral("01-wizard-full"));
        EXPECT_FALSE(plat::GetDlgItem(&d, D::IDC_VACATION)->isVisible());
        // A first OK with a blank name only raises the warning balloon and leaves the dialog open,
        // so the name can still be typed below.
        test::Click(&d, plat::IDOK);
        EXPECT_EQ(plat::script::BalloonTips().back().strTitle, QStringLiteral("Warning:  Need Schedule Name"));
        test::Type(&d, D::IDC_NAME, QStringLiteral("Office week"));
        // Six events and then four leaves the week with four items, which is checked after the
        // view opens.
        test::Click(&d, D::IDC_SIX_EVENTS);
        test::Click(&d, D::IDC_FOUR_EVENTS);
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    // SetupNewSchedule runs the queued action and returns the new schedule's id, or 0 when the
    // dialog was cancelled.
    const uint32_t dwWeek = CElementFactory::SetupNewSchedule(stat.dwID, false);
    ASSERT_NE(dwWeek, 0u);
    // With a week: a run once, by name only.
    plat::script::PushModalAction([&](QDialog& d) {
        saveDialog(d, QStringLiteral("02-wizard-name-only"));
        test::Type(&d, N::IDC_NAME, QStringLiteral("Inspection"));
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    const uint32_t dwOnce = CElementFactory::SetupNewSchedule(stat.dwID, false);
    ASSERT_NE(dwOnce, 0u);
    // The controller's vacation, by name only; Cancel first makes nothing.
    plat::script::PushModalAction([&](QDialog& d) {
        test::Click(&d, plat::IDCANCEL);
        return d.result();
    });
    // Cancel returns 0, and a later call for the same controller still opens the dialog, which the
    // next action answers.
    EXPECT_EQ(CElementFactory::SetupNewSchedule(kaz.dwID, true), 0u);
    plat::script::PushModalAction([&](QDialog& d) {
        test::Type(&d, N::IDC_NAME, QStringLiteral("Holidays"));
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    const uint32_t dwAway = CElementFactory::SetupNewSchedule(kaz.dwID, true);
    ASSERT_NE(dwAway, 0u);
    // The relay module's three kinds through the relay wizard.
    const auto relayWizard = [&](int idKind, int nRelay, const QString& strName, bool bShots) {
        // idKind, nRelay, strName and bShots are copied into the action because it runs later,
        // inside SetupNewSchedule, after relayWizard has returned.
        plat::script::PushModalAction([&, idKind, nRelay, strName, bShots](QDialog& d) {
            auto& w = static_cast<CScheduleWizardRelay&>(d);
            test::Click(w.m_pPage1, idKind);
            // Posted events are handled so the page reacts to the kind click before the name is
            // typed and the picture is taken.
            QCoreApplication::sendPostedEvents();   // the page's buttons
            test::Type(w.m_pPage1, R1::IDC_NAME, strName);
            if (bShots)
                saveDialog(d, QStringLiteral("03-relay-wizard-step1"));
            // A vacation ends on the first page with Finish, so its nRelay of 0 is never used.
            if (idKind == R1::IDC_VACATION) {
                test::Press(w, QWizard::FinishButton);
                return w.result();
            }
            // Next, Back and Next press each navigation button once before the relay page is
            // filled.
            test::Press(w, QWizard::NextButton);
            test::Press(w, QWizard::BackButton);
            test::Press(w, QWizard::NextButton);
            // The relay buttons are numbered from 1 here. The run once with nRelay 3 clicks
            // IDC_RELAY_FIRST + 2, and that run once gets nTarget 3, as checked below.
            test::Click(w.m_pPage2, CScheduleWizardRelayPage2::IDC_RELAY_FIRST + nRelay - 1);
            if (bShots)
                saveDialog(d, QStringLiteral("04-relay-wizard-step2"));
            test::Press(w, QWizard::FinishButton);
            return w.result();
        });
    };
    // Each action is pushed just before the SetupNewSchedule call that consumes it, so every
    // wizard meets its own script.
    relayWizard(R1::IDC_WEEKLY, 1, QStringLiteral("Boiler week"), true);
    const uint32_t dwRelayWeek = CElementFactory::SetupNewSchedule(module.dwID, false);
    relayWizard(R1::IDC_RUN_ONCE, 3, QStringLiteral("Valve flush"), false);
    const uint32_t dwRelayOnce = CElementFactory::SetupNewSchedule(module.dwID, false);
    relayWizard(R1::IDC_VACATION, 0, QStringLiteral("Shutdown"), false);
    const uint32_t dwRelayAway = CElementFactory::SetupNewSchedule(module.dwID, false);
    ASSERT_NE(dwRelayWeek, 0u);
    ASSERT_NE(dwRelayOnce, 0u);
    ASSERT_NE(dwRelayAway, 0u);
    EXPECT_EQ(pDoc->GetScheduleData(dwRelayOnce)->nTarget, 3);

    // ---- The thermostat schedule view.
    pFrame->GetLeftView()->SelectItemByID(dwWeek);
    // The cast gives null when the tree's selection opened a view of another class, which the next
    // assertion reports.
    auto* pStatView = dynamic_cast<CRightViewSchedule*>(pFrame->GetActiveRightView());
    ASSERT_NE(pStatView, nullptr);
    EXPECT_EQ(pDoc->GetScheduleData(dwWeek)->items.size(), 4u);
    save(pFrame, QStringLiteral("10-stat-week"));
    CRightViewScheduleTabMultiEventStat& monday = pStatView->DayPage(DAYID_MONDAY);
    using Day = CRightViewScheduleTabMultiEventStat;
    // Cool 70 over heat 68: the heat setpoint makes room.
    ASSERT_TRUE(test::Type(&monday, monday.Slot(1).Ids().idCool, QStringLiteral("68")));
    // Typing cool 68 leaves heat at 66, two degrees under the new cool setpoint.
    EXPECT_EQ(monday.GetDlgItemText(monday.Slot(1).Ids().idHeat), QStringLiteral("66"));
    ASSERT_TRUE(test::Click(&monday, monday.Slot(3).Ids().idNight));
    // The third active box turns slot 2 off, which disables that slot's time field.
    ASSERT_TRUE(test::Click(&monday, Day::IDC_ACTIVE_FIRST + 2));
    EXPECT_FALSE(monday.GetDlgItem(monday.Slot(2).Ids().idTime)->isEnabled());
    // Message box answers are queued before the click that raises the box. Copy with no day ticked
    // reports Nothing To Do.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&monday, Day::IDC_COPY));
    EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, QStringLiteral("Nothing To Do"));
    // Two copy target boxes are ticked, at offsets 1 and 4 from IDC_COPY_MON.
    for (int nBox : {Day::IDC_COPY_MON + 1, Day::IDC_COPY_MON + 4})
        ASSERT_TRUE(test::Click(&monday, nBox));
    // Yes confirms the copy and OK closes the success message, queued in the order the two boxes
    // come up.
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&monday, Day::IDC_COPY));
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, QStringLiteral("Schedules copied successfully."));
    save(pFrame, QStringLiteral("11-stat-week-edited"));
    ASSERT_TRUE(test::Click(pStatView, CRightViewScheduleBase::IDC_APPLY));
    EXPECT_EQ(pDoc->GetScheduleData(dwWeek)->bChanged, 1);
    // After Apply, the copies to the ticked days add events, so the week holds more than its four
    // items.
    EXPECT_GT(pDoc->GetScheduleData(dwWeek)->items.size(), 4u);
    ASSERT_TRUE(test::Type(&monday, monday.Slot(0).Ids().idCool, QStringLiteral("80")));
    ASSERT_TRUE(test::Click(pStatView, CRightViewScheduleBase::IDC_UNDO));
    // Undo brings back the applied value, 72 and not the typed 80, and leaves the view clean.
    EXPECT_EQ(monday.GetDlgItemText(monday.Slot(0).Ids().idCool), QStringLiteral("72"));
    EXPECT_FALSE(pStatView->IsViewDirty());

    // The same pStatView serves the run once, and its pages are fetched from it after each
    // selection.
    pFrame->GetLeftView()->SelectItemByID(dwOnce);
    save(pFrame, QStringLiteral("12-stat-run-once"));
    CRightViewScheduleTabRunOnceStat& once = pStatView->RunOncePage();
    ASSERT_TRUE(test::Click(&once, once.Event().Ids().idHeatMode));
    ASSERT_TRUE(test::Click(&once, once.Event().Ids().idFanOn));
    ASSERT_TRUE(test::Click(pStatView, CRightViewScheduleBase::IDC_APPLY));
    // Apply stores the two clicked choices in the first item's nFlags.
    EXPECT_EQ(pDoc->GetScheduleData(dwOnce)->items.at(0).nFlags, 0x21);
    ASSERT_TRUE(test::Click(&once, CDatedSchedulePage::IDC_ACTIVE));
    ASSERT_TRUE(test::Click(pStatView, CRightViewScheduleBase::IDC_UNDO));
    // Active was clicked after Apply, so Undo restores the applied active state.
    EXPECT_TRUE(once.IsActive());

    pFrame->GetLeftView()->SelectItemByID(dwAway);
    CRightViewScheduleTabVacationStat& away = pStatView->VacationPage();
    ASSERT_TRUE(test::Click(&away, CDatedSchedulePage::IDC_ACTIVE));
    ASSERT_TRUE(test::Click(pStatView, CRightViewScheduleBase::IDC_APPLY));
    // The vacation is off until its active box is clicked. Apply stores it as bEnabled 1, and Undo
    // afterwards returns the page to the stored state.
    EXPECT_EQ(pDoc->GetScheduleData(dwAway)->bEnabled, 1);
    save(pFrame, QStringLiteral("13-stat-vacation"));
    ASSERT_TRUE(test::Click(pStatView, CRightViewScheduleBase::IDC_UNDO));

    // ---- The relay schedule view.
    pFrame->GetLeftView()->SelectItemByID(dwRelayWeek);
    auto* pRelayView = dynamic_cast<CRightViewScheduleRelay*>(pFrame->GetActiveRightView());
    ASSERT_NE(pRelayView, nullptr);
    save(pFrame, QStringLiteral("20-relay-week"));
    using W = CRightViewScheduleTabWeeklyRelay;
    W& relayMonday = pRelayView->WeeklyPage(DAYID_MONDAY);
    // Releasing the mouse over the End Off picture checks the End Off button, as the next line
    // shows.
    test::ReleaseOver(&relayMonday, W::IDC_END_OFF_PICTURE);
    EXPECT_EQ(relayMonday.IsDlgButtonChecked(W::IDC_END_OFF), plat::BST_CHECKED);
    ASSERT_TRUE(test::Click(&relayMonday, W::IDC_BEGIN_OFF));
    ASSERT_TRUE(test::Click(&relayMonday, W::IDC_COPY));
    EXPECT_TRUE(pRelayView->IsViewDirty());
    ASSERT_TRUE(test::Click(pRelayView, CRightViewScheduleBase::IDC_APPLY));
    // After Begin Off and Copy, Apply leaves the relay week with two items.
    EXPECT_EQ(pDoc->GetScheduleData(dwRelayWeek)->items.size(), 2u);
    ASSERT_TRUE(test::Click(&relayMonday, W::IDC_ACTIVE));
    ASSERT_TRUE(test::Click(pRelayView, CRightViewScheduleBase::IDC_UNDO));
    EXPECT_FALSE(pRelayView->IsViewDirty());
    save(pFrame, QStringLiteral("21-relay-week-applied"));

    pFrame->GetLeftView()->SelectItemByID(dwRelayOnce);
    using RO = CRightViewScheduleTabRunOnceRelay;
    RO& relayOnce = pRelayView->RunOncePage();
    // Releasing over the second state's picture picks it, and Apply stores the first item's nFlags
    // as 1.
    test::ReleaseOver(&relayOnce, RO::IDC_SECOND_PICTURE);
    ASSERT_TRUE(test::Click(pRelayView, CRightViewScheduleBase::IDC_APPLY));
    EXPECT_EQ(pDoc->GetScheduleData(dwRelayOnce)->items.at(0).nFlags, 1);
    save(pFrame, QStringLiteral("22-relay-run-once"));
    ASSERT_TRUE(test::Click(pRelayView, CRightViewScheduleBase::IDC_UNDO));

    pFrame->GetLeftView()->SelectItemByID(dwRelayAway);
    using VR = CRightViewScheduleTabVacationRelay;
    VR& relayAway = pRelayView->VacationPage();
    ASSERT_TRUE(test::Click(&relayAway, CDatedSchedulePage::IDC_ACTIVE));
    // The button one past FirstStateID(false, r) is clicked for relays 2 and 4. After Apply, the
    // first item's nFlags is 10.
    for (int r : {2, 4})
        ASSERT_TRUE(test::Click(&relayAway, VR::FirstStateID(false, r) + 1));
    ASSERT_TRUE(test::Click(pRelayView, CRightViewScheduleBase::IDC_APPLY));
    EXPECT_EQ(pDoc->GetScheduleData(dwRelayAway)->items.at(0).nFlags, 10);
    save(pFrame, QStringLiteral("23-relay-vacation"));
    ASSERT_TRUE(test::Click(pRelayView, CRightViewScheduleBase::IDC_UNDO));

    // ---- A web relay's schedule (layout 7), read from the simulated relay.
    const uint32_t dwGate = test::AddSimulatedWebRelay(*pDoc, relaySim.Port(), [](Elements::SWebRelayData& relay) {
        relay.strName = QStringLiteral("Gate");
    });
    ASSERT_NE(dwGate, 0u);
    Elements::SScheduleWebRelayData record(pDoc->NewElementID());
    record.strName = QStringLiteral("Schedule");
    record.dwParentID = dwGate;
    // The schedule record is added under the web relay, whose simulated server answers on
    // loopback.
    ASSERT_TRUE(CElementFactory::AddScheduleWebRelay(record, dwGate));
    // The relay's schedule is read only once the program goes online and the relay is established.
    pFrame->SetWorkOffline(false);
    ASSERT_TRUE(test::PumpUntil([&] { return pDoc->GetWebRelayData(dwGate)->IsEstablished(); }));
    pFrame->GetLeftView()->SelectItemByID(record.dwID);
    // Web relay schedules reuse the same relay view object that showed the module's schedules.
    ASSERT_EQ(pFrame->GetActiveRightView(), pRelayView);
    // The 84 items are those read back from the simulated relay for this schedule.
    EXPECT_EQ(pDoc->GetScheduleWebRelayData(record.dwID)->items.size(), 84u);
    // Pumping for a while before the picture lets further events reach the view after the
    // selection.
    test::PumpFor(500);
    save(pFrame, QStringLiteral("30-web-relay-schedule"));
    ASSERT_TRUE(test::Click(pRelayView, CRightViewScheduleBase::IDC_APPLY));
    ASSERT_TRUE(test::Click(pRelayView, CRightViewScheduleBase::IDC_UNDO));
    // The controllers built above are freed before the test ends.
    pFrame->GetProxy().FreeAllControllers();
}
