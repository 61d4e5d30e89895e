// The schedule views inside the whole program: a web relay's schedule chosen
// in the tree against the simulated relay on loopback, whose edits count as
// unsent until the relay confirmed them; and a controller's vacation that
// keeps its fired flag when the project is saved unchanged.
#include "shell/ShellTestSupport.h"

#include <QTimeEdit>

#include "comm/CProxy.h"
#include "common/TestDates.h"
#include "common/UiActions.h"
#include "model/CJovDocHost.h"
#include "model/ElementTypes.h"
#include "model/SControllerData.h"
#include "model/SScheduleData.h"
#include "model/SScheduleWebRelayData.h"
#include "model/WebRelayEventIndex.h"
#include "platform/MessageBox.h"
#include "res/StringIds.h"
#include "sim/WebRelaySim.h"
#include "views/CRightViewSchedule.h"
#include "views/CRightViewScheduleRelay.h"
#include "uicore/ScheduleDays.h"
#include "views/WebRelayTestProject.h"

namespace {

using Web = CRightViewScheduleTabWebRelay;

// The exact text the quit prompt must show while an applied edit has not yet been confirmed by the
// relay.
const QString kUnsentOnQuit = QStringLiteral(
    "Schedules have changed since last downloaded to the controller.\n\nAre you sure you want to quit without "
    "sending schedules?");

class ScheduleViewsProgramTest : public stest::ShellTest
{
protected:
    // Controllers are freed only when a frame was started, so a test that failed before Start
    // still tears down; this runs before the shell's own tear down.
    void TearDown() override
    {
        if (Frame())
            Frame()->GetProxy().FreeAllControllers();
        stest::ShellTest::TearDown();
    }
};

} // namespace

TEST_F(ScheduleViewsProgramTest, WebRelayEditsAreUnsentUntilTheRelayConfirmsThem)
{
    sim::WebRelaySim sim;
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const uint32_t dwRelay = test::AddSimulatedWebRelay(*Doc(), sim.Port(), [](Elements::SWebRelayData& relay) {
        relay.strName = QStringLiteral("Gate");
    });
    ASSERT_NE(dwRelay, 0u);
    Elements::SScheduleWebRelayData record(Doc()->NewElementID());
    record.strName = QStringLiteral("Schedule");
    record.dwParentID = dwRelay;
    ASSERT_TRUE(CElementFactory::AddScheduleWebRelay(record, dwRelay));
    Elements::SScheduleWebRelayData& schedule = *Doc()->GetScheduleWebRelayData(record.dwID);
    // Cleared so that the later check of bChanged shows the applied edit set it, not the adding of
    // the record.
    schedule.bChanged = 0;
    // The simulator holds the same enabled event with pulse 0.5 for k from 0 to 5; the wait below
    // looks for items 0 and 5 carrying that pulse.
    for (int k = 0; k < 6; ++k)
        sim.SetEvent(webrelay::EventIndex(1, 0, k), {"yes", "3/18/2024 6:00:00 AM", "turn relay on", "0.5"});
    pFrame->SetWorkOffline(false);
    ASSERT_TRUE(test::PumpUntil([&] { return Doc()->GetWebRelayData(dwRelay)->IsEstablished(); }));
    pFrame->resize(1400, 950);
    pFrame->show();

    // Chosen in the tree: nothing is stored until Monday is read from the relay.
    pFrame->GetLeftView()->SelectItemByID(dwRelay);
    // The relay was selected first, so choosing the schedule is a fresh show; clearing items right
    // before proves the view stores nothing until the relay answers.
    schedule.items.clear();
    pFrame->GetLeftView()->SelectItemByID(record.dwID);
    auto* pView = dynamic_cast<CRightViewScheduleRelay*>(pFrame->GetActiveRightView());
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(schedule.items.empty());
    ASSERT_TRUE(test::PumpUntil([&] {
        return schedule.FindItem(0) && schedule.FindItem(0)->bActive == 1 && schedule.FindItem(5) &&
               schedule.FindItem(5)->fPulse == 0.5f;
    }));
    // Slots read from the relay neither dirty the view nor count as unsent.
    EXPECT_FALSE(pView->IsViewDirty());
    EXPECT_FALSE(Doc()->HasUnsentSchedules());

    // An edit of Monday's first slot, applied: changed and unsent.
    Web& monday = pView->WebRelayPage(DAYID_MONDAY);
    // Changing the time of Monday's slot (1, 0) only dirties the view; Apply then sets bChanged
    // and records event 0 as unsent.
    static_cast<QTimeEdit*>(monday.GetDlgItem(Web::SlotIds(1, 0).idTime))->setTime(QTime(6, 45));
    EXPECT_TRUE(pView->IsViewDirty());
    ASSERT_TRUE(test::Click(pView, CRightViewScheduleBase::IDC_APPLY));
    EXPECT_EQ(schedule.bChanged, 1);
    EXPECT_EQ(schedule.unsentEvents, std::set<int32_t>{0});

    // Closing now asks; No keeps the program.
    plat::script::PushMessageBoxAnswer(plat::IDNO);
    // The No answer was queued before OnClose, so the scripted box returns it; one box and
    // g_bClosing still false show the program went on.
    pFrame->OnClose();
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, kUnsentOnQuit);
    EXPECT_FALSE(g_bClosing);

    // Sent and confirmed: nothing is unsent any more.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // The queued OK answers the success box shown after the relay confirms; the wait expects two
    // boxes in all, the quit prompt and this one.
    ASSERT_TRUE(test::Click(&monday, Web::IDC_RELAY1_SEND));
    ASSERT_TRUE(test::PumpUntil([&] { return plat::script::MessageBoxes().size() == 2; }));
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, QStringLiteral("Schedules sent successfully."));
    EXPECT_TRUE(schedule.unsentEvents.empty());
    EXPECT_FALSE(Doc()->HasUnsentSchedules());
}

TEST_F(ScheduleViewsProgramTest, AProjectOpenedOfflineGetsNoWebRelaySlotsNobodySet)
{
    // A project of two web relays, saved: the file keeps no slots.
    const QString strPath = m_dir.filePath(QStringLiteral("Relays.zantrelip"));
    {
        CMainFrame* pFrame = Start();
        ASSERT_NE(pFrame, nullptr);
        for (const char* pszName : {"Gate", "Pump"}) {
            const uint32_t dwRelay = test::AddSimulatedWebRelay(*Doc(), 1, [&](Elements::SWebRelayData& relay) {
                relay.strName = QString::fromLatin1(pszName);
            });
            ASSERT_NE(dwRelay, 0u);
            // Each relay gets its schedule here, and the project is saved before any slot is read.
            pFrame->GetLeftView()->CreateMissingWebRelaySchedule(dwRelay);
        }
        ASSERT_TRUE(Doc()->OnSaveDocument(strPath));
        // Resetting m_pApp ends the first program, and PumpFor lets its pending events finish
        // before Start opens the saved file.
        m_pApp.reset();
        test::PumpFor(1);
    }
    CMainFrame* pFrame = Start({strPath});
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(g_bWorkOffline);
    // The project named on the command line opens once the program is ready.
    std::vector<uint32_t> schedules;
    // The file opens only after start-up, so the list is refilled on each poll until both
    // schedules are found.
    ASSERT_TRUE(test::PumpUntil([&] {
        schedules.clear();
        Doc()->GetElementsByType(ET_SCHEDULE_WEB_RELAY, schedules);
        return schedules.size() == 2;
    }));
    pFrame->resize(1400, 950);
    pFrame->show();

    // Each shown in turn, tabs chosen, then the project saved.
    for (uint32_t dwSchedule : {schedules[0], schedules[1], schedules[0]}) {
        // The first schedule is shown twice, so showing it again after the other one is also
        // checked to add no slots and leave the view clean.
        pFrame->GetLeftView()->SelectItemByID(dwSchedule);
        auto* pView = dynamic_cast<CRightViewScheduleRelay*>(pFrame->GetActiveRightView());
        ASSERT_NE(pView, nullptr);
        pView->GetTabs().ActivateSSLPage(3);
        EXPECT_FALSE(pView->IsViewDirty());
    }
    ASSERT_TRUE(Doc()->OnSaveDocument(strPath));
    for (uint32_t dwSchedule : schedules) {
        const Elements::SScheduleWebRelayData& schedule = *Doc()->GetScheduleWebRelayData(dwSchedule);
        EXPECT_TRUE(schedule.items.empty()) << dwSchedule;
        EXPECT_TRUE(schedule.unsentEvents.empty()) << dwSchedule;
        EXPECT_EQ(schedule.bChanged, 0) << dwSchedule;
    }
    EXPECT_FALSE(Doc()->HasUnsentSchedules());
}

TEST_F(ScheduleViewsProgramTest, SavingAnUnchangedVacationKeepsItsFiredLeave)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CJovDoc* pDoc = Doc();
    // With the clock at 3/14 9:30 and the leave ending 3/16 18:00, the status must read 2 days (to
    // 3/16 9:30) plus 8 hours 30 minutes.
    plat::SetNowOverride(test::Secs(2024, 3, 14, 9, 30));
    Elements::SControllerKazData kaz(pDoc->NewElementID());
    kaz.strName = QStringLiteral("Plant");
    kaz.wNetworkAddress = 1;
    ASSERT_TRUE(pDoc->AddControllerKaz(kaz));
    pDoc->GetHost()->InsertTreeItem(kaz.dwID, 0);
    Elements::SScheduleData record(pDoc->NewElementID());
    record.strName = QStringLiteral("Away");
    record.nKind = CRightViewSchedule::TYPE_VACATION;
    record.bEnabled = 1;
    for (int nEvent : {0, 1}) {
        Elements::SScheduleItem item;
        item.nEvent = nEvent;
        item.bEnabled = 1;
        // The start event at 3/14 8:00 already lies before the clock and is marked fired; the end
        // event is not.
        item.bFired = nEvent == 0 ? 1 : 0;
        item.nDays = DAYBITS_ALL;
        item.dtTime = nEvent == 0 ? test::Ole(2024, 3, 14, 8, 0) : test::Ole(2024, 3, 16, 18, 0);
        item.nFlags = 0x20;
        item.fCool = item.fHeat = pDoc->GetInternalTemperature(70);
        record.items.push_back(item);
    }
    ASSERT_TRUE(CElementFactory::AddSchedule(record, kaz.dwID));
    Elements::SScheduleData& schedule = *pDoc->GetScheduleData(record.dwID);
    schedule.bChanged = 0;
    pFrame->GetLeftView()->SelectItemByID(record.dwID);
    auto* pView = dynamic_cast<CRightViewSchedule*>(pFrame->GetActiveRightView());
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->VacationPage().GetDlgItemText(CRightViewScheduleTabVacationStat::IDC_STATUS),
              QStringLiteral("Schedule is running for another 2 days 8 hours and 30 minutes"));

    // Saving a schedule nobody changed must keep the start's fired flag and leave bChanged at 0.
    ASSERT_TRUE(pDoc->OnSaveDocument(m_dir.filePath(QStringLiteral("Plant.zantrelip"))));
    EXPECT_EQ(schedule.items[0].bFired, 1);
    EXPECT_EQ(schedule.items[1].bFired, 0);
    EXPECT_EQ(schedule.bChanged, 0);
    plat::ClearNowOverride();
}
