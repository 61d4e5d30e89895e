// The web relay schedule day page through the whole program against the
// simulated relay on loopback: reads of the day shown, replies filed into
// the schedule, sending, copying and the checks of the slot controls.
#include "shell/ShellTestSupport.h"

#include "comm/CProxy.h"
#include "common/UiActions.h"
#include "dialogs/CWebRelayWizard.h"
#include "model/SScheduleWebRelayData.h"
#include "model/TimeTestSupport.h"
#include "model/WebRelayEventIndex.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "res/StringIds.h"
#include "sim/WebRelaySim.h"
#include "views/CRightViewScheduleTabCtrl.h"
#include "views/CRightViewScheduleTabWebRelay.h"
#include "uicore/ScheduleDays.h"
#include "views/WebRelayTestProject.h"

#include <QTimeEdit>
#include <QVBoxLayout>
#include <arpa/inet.h>
#include <map>

namespace {

using Page = CRightViewScheduleTabWebRelay;
using Elements::SScheduleWebRelayItem;

// The owner a relay schedule view is to the pages: seven day pages on a tab
// control, the schedule shown as its element.
class DayOwner : public CRightView
{
public:
    enum : int { IDD = 364 };
    // Builds the tab control and one page per day id in kWeekTabOrder, each pointed at this view
    // through m_pView. The pages are not on the tabs yet, so nothing is read until BuildTabs.
    DayOwner() : CRightView(IDD)
    {
        auto* pLayout = new QVBoxLayout(GetForm());
        m_pTabs = new CRightViewScheduleRelayTabCtrl(GetForm());
        pLayout->addWidget(m_pTabs);
        for (int nDayID : kWeekTabOrder) {
            auto* pPage = new Page(GetForm());
            pPage->m_nDayID = nDayID;
            pPage->m_nLayout = Page::LAYOUT_WEB_RELAY;
            pPage->m_pView = this;
            m_pages[nDayID] = pPage;
        }
        resize(1400, 900);
    }
    // The owner accepts no changes and is never dirty, so only the pages' own state matters to the
    // tests.
    void SetAllowChanges(bool) override {}
    bool IsViewDirty() override { return false; }

    // All pages are added before InitializeControls runs on each. As the tests show, this reads
    // the first page added, Monday, and no other day.
    void BuildTabs()
    {
        AddWeekPages(*m_pTabs, [this](int nDayID) { return m_pages[nDayID]; });
        for (int nDayID : kWeekTabOrder)
            m_pages[nDayID]->InitializeControls();
    }
    // A schedule without items: every page's defaults, stored at their indexes.
    void StoreDefaults(Elements::SScheduleWebRelayData& schedule)
    {
        // Each page first sets its defaults and then appends its twelve items, relay 1's six
        // before relay 2's.
        std::vector<SScheduleWebRelayItem> items;
        for (int nDayID : kWeekTabOrder) {
            m_pages[nDayID]->SetDefaults();
            m_pages[nDayID]->GetDayItems(items);
        }
        // The list is sized to kEventCount before filling because items are stored at their event
        // index, not in page order. For example, Sunday's relay 2 slot 0 lands at index 78.
        schedule.items.assign(webrelay::kEventCount, SScheduleWebRelayItem());
        for (const SScheduleWebRelayItem& item : items)
            schedule.items[std::size_t(item.nEvent)] = item;
    }
    // Reloads every page. As the tests check, only the page on show sends reads.
    void UpdatePages()
    {
        for (int nDayID : kWeekTabOrder)
            m_pages[nDayID]->UpdateView();
    }
    Page* At(int nDayID) { return m_pages[nDayID]; }
    CRightViewScheduleRelayTabCtrl* Tabs() { return m_pTabs; }

private:
    CRightViewScheduleRelayTabCtrl* m_pTabs;
    std::map<int, Page*> m_pages;
};

class WebRelayDayPageTest : public stest::ShellTest
{
protected:
    // Start must succeed before the document is used. A simulated relay named Gate is then added,
    // with relay 2 called Lights and its on state Lit, which the label checks rely on.
    void SetUp() override
    {
        stest::ShellTest::SetUp();
        ASSERT_TRUE(Start());
        m_dwRelay = test::AddSimulatedWebRelay(*Doc(), sim.Port(), [](Elements::SWebRelayData& relay) {
            relay.strName = QStringLiteral("Gate");
            relay.Relay2Name = QStringLiteral("Lights");
            relay.Relay2OnStateName = QStringLiteral("Lit");
        });
        ASSERT_NE(m_dwRelay, 0u);
        Elements::SScheduleWebRelayData schedule(Doc()->NewElementID());
        schedule.strName = QStringLiteral("Schedule");
        schedule.dwParentID = m_dwRelay;
        // The schedule is a child of the relay, and its id is what the owner shows as its element.
        ASSERT_TRUE(CElementFactory::AddScheduleWebRelay(schedule, m_dwRelay));
        m_dwSchedule = schedule.dwID;

        // The frame shows the relay, so that only the pages under test read
        // the schedule.
        Frame()->GetLeftView()->SelectItemByID(m_dwRelay);
        owner.dwID = m_dwSchedule;
        owner.show();
        // The defaults are stored after show and before going online, so every event index has an
        // item before any reply is filed into it.
        owner.StoreDefaults(Schedule());
        // Leaving offline mode starts the connection. The wait keeps reads and sends from being
        // refused as disconnected.
        Frame()->SetWorkOffline(false);
        ASSERT_TRUE(test::PumpUntil([&] { return Doc()->GetWebRelayData(m_dwRelay)->IsEstablished(); }));
        // Requests made while connecting are dropped, so that Reads counts only what the pages ask
        // for.
        sim.Server().ClearRequests();
    }

    void TearDown() override
    {
        // The owner is hidden and the controllers freed before the shell shuts down. Frame() is
        // checked before use.
        owner.hide();
        if (Frame())
            Frame()->GetProxy().FreeAllControllers();
        stest::ShellTest::TearDown();
    }

    Elements::SScheduleWebRelayData& Schedule() { return *Doc()->GetScheduleWebRelayData(m_dwSchedule); }

    // Event pages the relay was asked for, with their counts.
    std::map<int, int> Reads()
    {
        // Only authorised requests for /event<number>.xml count. For "/event62.xml" the size is
        // 12, so the digits are substr(6, 2) = "62"; the length check keeps at least one digit.
        std::map<int, int> reads;
        for (const sim::HttpSimRequest& r : sim.Server().Requests()) {
            const std::string path = r.Path();
            if (r.HasHeader("Authorization") && path.rfind("/event", 0) == 0 && path.size() > 10 &&
                path.compare(path.size() - 4, 4, ".xml") == 0)
                ++reads[std::stoi(path.substr(6, path.size() - 10))];
        }
        return reads;
    }
    static std::map<int, int> DayReads(int nDayIndex)
    {
        // The expected reads for one day: each of its twelve events, six per relay, asked for
        // exactly once.
        std::map<int, int> reads;
        for (int nRelay = 1; nRelay <= 2; ++nRelay)
            for (int k = 0; k < 6; ++k)
                reads[webrelay::EventIndex(nRelay, nDayIndex, k)] = 1;
        return reads;
    }
    bool WaitForReads(std::size_t n)
    {
        // Sums the counts over all events, so any twelve reads meet it, repeats included. The
        // tests compare the exact map afterwards.
        return test::PumpUntil([&] {
            std::size_t nTotal = 0;
            for (const auto& [nEvent, nCount] : Reads())
                nTotal += std::size_t(nCount);
            return nTotal >= n;
        });
    }
    // The event setups the simulated relay received, in the order they arrived.
    std::vector<std::string> Setups() const { return sim.EventSetups(); }
    // Shows the week and waits until Monday's twelve replies have been filed.
    void BuildAndSettle()
    {
        // Monday's replies carry a pulse of 3.0, so the wait below can tell when each of the
        // twelve has been filed into the schedule.
        for (int nRelay = 1; nRelay <= 2; ++nRelay)
            for (int k = 0; k < 6; ++k)
                sim.SetEvent(webrelay::EventIndex(nRelay, 0, k), {"no", "", "turn relay on", "3.0"});
        owner.BuildTabs();
        ASSERT_TRUE(test::PumpUntil([&] {
            for (int nRelay = 1; nRelay <= 2; ++nRelay)
                for (int k = 0; k < 6; ++k)
                    if (Schedule().items[std::size_t(webrelay::EventIndex(nRelay, 0, k))].fPulse != 3.0f)
                        return false;
            return true;
        }));
    }

    // sim is declared before owner, so it outlives owner and its pages when the fixture is
    // destroyed.
    sim::WebRelaySim sim;
    DayOwner owner;
    uint32_t m_dwRelay = 0;
    uint32_t m_dwSchedule = 0;
};

TEST_F(WebRelayDayPageTest, OnlyTheDayShownIsReadAndTheRepliesAreFiled)
{
    // Thursday's "Schedule #3" of relay 2 (event 62) is a pulse at 07:45.
    sim.SetEvent(62, {"yes", "7/4/2024 7:45:00 AM", "pulse relay", "2.5"});
    // Event 62 is relay 2's base 42, plus Thursday's index 3 times six, plus slot 2. Its reply is
    // active and dated, with a pulse action of 2.5 seconds. Building the tabs reads Monday only.
    owner.BuildTabs();
    ASSERT_TRUE(WaitForReads(12));
    // A short pump lets any extra request arrive, so the exact comparison would catch a read of
    // another day.
    test::PumpFor(100);
    EXPECT_EQ(Reads(), DayReads(0)) << "the first page added is Monday";

    sim.Server().ClearRequests();
    // Page 3 in tab order is Thursday, and switching to it reads that day's twelve events.
    owner.Tabs()->ActivateSSLPage(3); // Thursday
    ASSERT_TRUE(WaitForReads(12));
    test::PumpFor(100);
    EXPECT_EQ(Reads(), DayReads(3));
    // Relay 2, slot 2 of the page: the controls of event 62.
    const Page::SSlotIds ids = Page::SlotIds(2, 2);
    Page& thursday = *owner.At(DAYID_THURSDAY);
    ASSERT_TRUE(test::PumpUntil([&] { return thursday.IsDlgButtonChecked(ids.idActive) == plat::BST_CHECKED; }));
    EXPECT_EQ(thursday.IsDlgButtonChecked(ids.idPulse), plat::BST_CHECKED);
    EXPECT_EQ(thursday.GetDlgItemText(ids.idPulseEdit), QStringLiteral("2.5"));
    EXPECT_EQ(static_cast<QTimeEdit*>(thursday.GetDlgItem(ids.idTime))->time(), QTime(7, 45));
    // The reply is filed as active, with action 2 for the pulse and with the pulse value itself.
    const SScheduleWebRelayItem& stored = Schedule().items[62];
    EXPECT_EQ(stored.bActive, 1);
    EXPECT_EQ(stored.nAction, 2);
    EXPECT_FLOAT_EQ(stored.fPulse, 2.5f);

    // The same tab again reads nothing; reloading all pages reads the shown day only.
    sim.Server().ClearRequests();
    // Activating the tab already shown sends nothing. The twelve reads then come from UpdatePages,
    // which asks only for Thursday.
    owner.Tabs()->ActivateSSLPage(3);
    owner.UpdatePages();
    ASSERT_TRUE(WaitForReads(12));
    test::PumpFor(200);
    EXPECT_EQ(Reads(), DayReads(3));

    // A failed read leaves the stored item and the slot as they were.
    sim.SetEvent(62, {"no", "", "turn relay on", "1.0"});
    // The relay now holds another value but answers every request with a server error. The item
    // stays a pulse and the radio stays checked.
    sim.SetFault(sim::WebRelaySim::Fault::ServerError);
    sim.Server().ClearRequests();
    owner.UpdatePages();
    ASSERT_TRUE(WaitForReads(1));
    // The longer pump gives the failed reply time to be handled before the checks.
    test::PumpFor(300);
    EXPECT_EQ(Schedule().items[62].nAction, 2);
    EXPECT_EQ(thursday.IsDlgButtonChecked(ids.idPulse), plat::BST_CHECKED);
}

TEST_F(WebRelayDayPageTest, NoChangeIsReplacedByAReadAndTabSwitchesKeepWhatWasTyped)
{
    // Slot 0 gets a typed time only, and slot 1 an applied pulse of 4.0 that is marked unsent.
    // Both count as a change that a read must not replace.
    BuildAndSettle();
    Page& monday = *owner.At(DAYID_MONDAY);
    auto timeOf = [&](int nSlot) {
        return static_cast<QTimeEdit*>(monday.GetDlgItem(Page::SlotIds(1, nSlot).idTime))->time();
    };
    auto pulseOf = [&](int nSlot) { return monday.GetDlgItemText(Page::SlotIds(1, nSlot).idPulseEdit); };
    // Slot 0 typed and not applied; slot 1 applied and not yet sent.
    static_cast<QTimeEdit*>(monday.GetDlgItem(Page::SlotIds(1, 0).idTime))->setTime(QTime(5, 15));
    monday.SetDlgItemText(Page::SlotIds(1, 1).idPulseEdit, QStringLiteral("4.0"));
    SScheduleWebRelayItem applied;
    // ReadEvent takes the slot's controls into an item. The item is then stored and event 1 put in
    // unsentEvents, as an apply without a send would do.
    monday.ReadEvent(1, 1, applied);
    Schedule().StoreItem(applied);
    Schedule().unsentEvents.insert(1);
    // Kept to show later that slot 0's typed time never reached the record.
    const SScheduleWebRelayItem storedSlot0 = Schedule().items[0];
    // Meanwhile the relay holds other values for every Monday slot.
    for (int nRelay = 1; nRelay <= 2; ++nRelay)
        for (int k = 0; k < 6; ++k)
            sim.SetEvent(webrelay::EventIndex(nRelay, 0, k), {"yes", "3/18/2024 8:00:00 PM", "turn relay off", "9.0"});

    sim.Server().ClearRequests();
    // Tuesday is read in full first, then its requests are cleared, so only the return to Monday
    // is counted.
    owner.Tabs()->ActivateSSLPage(1); // Tuesday
    ASSERT_TRUE(WaitForReads(12));
    sim.Server().ClearRequests();
    owner.Tabs()->ActivateSSLPage(0); // Monday again
    // Events 0 and 1 hold a change, so the return reads the remaining ten.
    std::map<int, int> expected = DayReads(0);
    expected.erase(0);
    expected.erase(1);
    ASSERT_TRUE(WaitForReads(expected.size()));
    // Slot 2 taking the relay's pulse of 9.0 shows that the replies have been filed.
    ASSERT_TRUE(test::PumpUntil([&] { return Schedule().items[2].fPulse == 9.0f; }));
    test::PumpFor(100);
    EXPECT_EQ(Reads(), expected) << "slots holding a change are not asked for";
    EXPECT_EQ(timeOf(0), QTime(5, 15)) << "what was typed stays";
    EXPECT_EQ(Schedule().items[0].dtTime, storedSlot0.dtTime);
    EXPECT_EQ(pulseOf(1), QStringLiteral("4.0"));
    EXPECT_FLOAT_EQ(Schedule().items[1].fPulse, 4.0f);
    // Reading event 1 back from the relay does not remove it from unsentEvents.
    EXPECT_EQ(Schedule().unsentEvents, std::set<int32_t>{1}) << "a read is no confirmation";
    EXPECT_EQ(pulseOf(2), QStringLiteral("9.0")) << "slots without a change take the relay's values";
    // The typed change and the unsent change keep the page dirty.
    EXPECT_TRUE(monday.IsViewDirty());

    // A reply on its way while the user types into its slot does not replace it.
    monday.UpdateView();
    // UpdateView drops the typed 05:15 and shows slot 0's stored time.
    EXPECT_EQ(timeOf(0), plat::TimeOfDay(storedSlot0.dtTime)) << "a reload shows the record";
    // Event 3 is relay 1's Monday slot 3, and its reply will carry 8.0.
    sim.SetEvent(webrelay::EventIndex(1, 0, 3), {"no", "", "turn relay on", "8.0"});
    sim.Server().ClearRequests();
    // The pulse is typed while the reload's reads are on their way. Eleven reads are expected: all
    // of Monday except event 1, which is still unsent.
    monday.SetDlgItemText(Page::SlotIds(1, 3).idPulseEdit, QStringLiteral("7.0"));
    ASSERT_TRUE(WaitForReads(11));
    test::PumpFor(200);
    EXPECT_EQ(pulseOf(3), QStringLiteral("7.0"));
    // The reply for the slot being edited is neither shown nor stored, so the item keeps the 9.0
    // filed earlier.
    EXPECT_FLOAT_EQ(Schedule().items[3].fPulse, 9.0f);
}

TEST_F(WebRelayDayPageTest, SendingWhileOfflineSaysNothingWasSent)
{
    BuildAndSettle();
    Page& monday = *owner.At(DAYID_MONDAY);
    // Offline, the send stops at a message before any request, so no setups arrive and no event is
    // marked unsent.
    Frame()->SetWorkOffline(true);
    // The scripted answer closes the message box that the click opens.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&monday, Page::IDC_RELAY1_SEND));
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, QStringLiteral("Cannot send schedules when working offline"));
    test::PumpFor(100);
    EXPECT_TRUE(Setups().empty());
    EXPECT_TRUE(Schedule().unsentEvents.empty());
}

TEST_F(WebRelayDayPageTest, SlotControlsFollowActiveAndCopyBoxesOfTheOwnDayAreOff)
{
    BuildAndSettle();
    // On every page each relay has seven copy boxes, one per day index starting from Monday. The
    // box for the page's own day is disabled, and all boxes start unchecked.
    for (int nDayID : kWeekTabOrder) {
        Page& page = *owner.At(nDayID);
        const int nDay = webrelay::DayIndexFromDayId(nDayID);
        for (int d = 0; d < 7; ++d) {
            for (int nFirst : {int(Page::IDC_RELAY1_COPY_MON), int(Page::IDC_RELAY2_COPY_MON)}) {
                EXPECT_EQ(page.GetDlgItem(nFirst + d)->isEnabled(), d != nDay) << nDayID << " " << d;
                EXPECT_EQ(page.IsDlgButtonChecked(nFirst + d), plat::BST_UNCHECKED);
            }
        }
    }
    Page& monday = *owner.At(DAYID_MONDAY);
    // Relay 1 slot 4 starts inactive, with its time and pulse disabled. Checking Active enables
    // the time, both radios, the pulse radio and its edit.
    const Page::SSlotIds ids = Page::SlotIds(1, 4);
    EXPECT_FALSE(monday.GetDlgItem(ids.idTime)->isEnabled());
    EXPECT_FALSE(monday.GetDlgItem(ids.idPulseEdit)->isEnabled());
    ASSERT_TRUE(test::Click(&monday, ids.idActive));
    for (int nID : {ids.idTime, ids.idOn, ids.idOff, ids.idPulse, ids.idPulseEdit})
        EXPECT_TRUE(monday.GetDlgItem(nID)->isEnabled()) << nID;
    // The relay's names on the group and radios.
    EXPECT_EQ(monday.GetDlgItemText(Page::IDC_RELAY2_BOX), QStringLiteral("Lights"));
    EXPECT_EQ(monday.GetDlgItemText(Page::SlotIds(2, 0).idOn), QStringLiteral("Lit"));
    EXPECT_EQ(monday.GetDlgItemText(Page::SlotIds(1, 0).idOff), QStringLiteral("Off"));
    // The Sunday page's items carry Sunday's indexes.
    std::vector<SScheduleWebRelayItem> items;
    // Sunday's items are relay 1's slots at 36 to 41, then relay 2's at 78 to 83, so item 6 is 78.
    owner.At(DAYID_SUNDAY)->GetDayItems(items);
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items.front().nEvent, 36);
    EXPECT_EQ(items[6].nEvent, 78);
    EXPECT_EQ(items.back().nEvent, 83);
}

TEST_F(WebRelayDayPageTest, PulsesAreKeptWithinTheirLimits)
{
    BuildAndSettle();
    Page& monday = *owner.At(DAYID_MONDAY);
    const Page::SSlotIds ids = Page::SlotIds(1, 0);
    const struct
    {
        const char* pszTyped;
        float fStored;
        const char* pszShown;
        const char* pszMessage;
    } cases[] = {
        {"0.05", 0.1f, "0.1", "Found pulse time 0.1 too low.  Adjusted to 0.1."},
        {"100000", 86400.0f, "86400.0", "Found pulse time 100000.0 too high.  Adjusted to 86400.0."},
        {"0.25", 0.25f, "0.2", nullptr},
        {"", 0.25f, "0.2", nullptr}, // nothing typed: the item keeps its pulse
    };
    // One item serves all cases, so the empty entry shows that typing nothing leaves the pulse
    // stored by the case before, 0.25.
    SScheduleWebRelayItem item;
    for (const auto& c : cases) {
        // The count taken before each case shows whether that case added a message box.
        const qsizetype nBoxes = plat::script::MessageBoxes().size();
        if (c.pszMessage)
            plat::script::PushMessageBoxAnswer(plat::IDOK);
        monday.SetDlgItemText(ids.idPulseEdit, QString::fromLatin1(c.pszTyped));
        monday.ReadEvent(1, 0, item);
        EXPECT_FLOAT_EQ(item.fPulse, c.fStored) << c.pszTyped;
        // The edit is rewritten with one decimal, so 0.25 is stored but shown as 0.2.
        EXPECT_EQ(monday.GetDlgItemText(ids.idPulseEdit), QString::fromLatin1(c.pszShown)) << c.pszTyped;
        if (c.pszMessage) {
            ASSERT_EQ(plat::script::MessageBoxes().size(), nBoxes + 1) << c.pszTyped;
            EXPECT_EQ(plat::script::MessageBoxes().back().strText, QString::fromLatin1(c.pszMessage));
        } else {
            EXPECT_EQ(plat::script::MessageBoxes().size(), nBoxes) << c.pszTyped;
        }
    }
}

TEST_F(WebRelayDayPageTest, SendReportsSuccessOnlyWhenEverySetupWasDone)
{
    BuildAndSettle();
    Page& monday = *owner.At(DAYID_MONDAY);

    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // Sending relay 1 posts one setup per slot, e0= to e5=, for Monday's events 0 to 5. Success is
    // reported once all of them are confirmed.
    ASSERT_TRUE(test::Click(&monday, Page::IDC_RELAY1_SEND));
    ASSERT_TRUE(test::PumpUntil([&] { return !plat::script::MessageBoxes().isEmpty(); }));
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, QStringLiteral("Schedules sent successfully."));
    ASSERT_EQ(Setups().size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Setups()[std::size_t(k)].rfind("e" + std::to_string(k) + "=", 0), 0u) << Setups()[std::size_t(k)];

    // The relay refuses every setup: the slots are named, no success.
    sim.SetFault(sim::WebRelaySim::Fault::ServerError);
    // With every setup answered by a server error, the report for relay 2 lists its slots as not
    // confirmed. They are labelled by day and slot only, Schedule #1 to #6.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&monday, Page::IDC_RELAY2_SEND));
    ASSERT_TRUE(test::PumpUntil([&] { return plat::script::MessageBoxes().size() == 2; }));
    const QString strReport = plat::script::MessageBoxes().back().strText;
    EXPECT_TRUE(strReport.startsWith(QStringLiteral("Not every schedule was sent."))) << strReport.toStdString();
    EXPECT_TRUE(strReport.contains(QStringLiteral("Not confirmed by the relay: Monday Schedule #1"))) << strReport.toStdString();
    EXPECT_TRUE(strReport.contains(QStringLiteral("Monday Schedule #6"))) << strReport.toStdString();

    // Not connected: refused before anything is sent.
    Doc()->GetWebRelayData(m_dwRelay)->status.nConnectionStatus = IDS_CONN_DISCONNECTED;
    // Setting the status directly makes the page see no connection. The refusal message comes at
    // once, so no pumping is needed.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&monday, Page::IDC_RELAY1_SEND));
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, QStringLiteral("Unable to send schedule when not connected."));
}

TEST_F(WebRelayDayPageTest, SentTimeIsTheWallClockOfTodayAlsoOnChangeDays)
{
    BuildAndSettle();
    Page& monday = *owner.At(DAYID_MONDAY);
    // Relay 1's slots 0 and 1 get 01:30 and 07:30, which are 5400 and 27000 seconds into the day.
    static_cast<QTimeEdit*>(monday.GetDlgItem(Page::SlotIds(1, 0).idTime))->setTime(QTime(1, 30));
    static_cast<QTimeEdit*>(monday.GetDlgItem(Page::SlotIds(1, 1).idTime))->setTime(QTime(7, 30));
    // A New York PC at noon on a normal day and on the day daylight time begins.
    const struct
    {
        std::int64_t tNow;
        std::int64_t tMidnightAsUtc;
    } days[] = {{1709744400, 1709683200},  // 2024-03-06 12:00 EST; 2024-03-06 00:00 as UTC
                {1710086400, 1710028800}}; // 2024-03-10 12:00 EDT; 2024-03-10 00:00 as UTC
    for (const auto& day : days) {
        // The clock is pinned to New York at noon. Even on the change day, the setup for 01:30
        // carries midnight plus 5400, as if the wall-clock time were UTC. The date is today's, not
        // a Monday's, although this is the Monday page.
        test::PinnedTime pin("America/New_York", day.tNow);
        SScheduleWebRelayItem early, late;
        monday.ReadEvent(1, 0, early);
        monday.ReadEvent(1, 1, late);
        const std::size_t nBefore = Setups().size();
        // SendEvent returns nonzero once the setup is on its way, and the pump then waits for both
        // setups to reach the relay.
        ASSERT_NE(monday.SendEvent(early), 0);
        ASSERT_NE(monday.SendEvent(late), 0);
        ASSERT_TRUE(test::PumpUntil([&] { return Setups().size() == nBefore + 2; }));
        EXPECT_EQ(Setups()[nBefore].rfind("e0=" + std::to_string(day.tMidnightAsUtc + 5400) + ";", 0), 0u)
            << Setups()[nBefore];
        EXPECT_EQ(Setups()[nBefore + 1].rfind("e1=" + std::to_string(day.tMidnightAsUtc + 27000) + ";", 0), 0u)
            << Setups()[nBefore + 1];
    }
}

TEST_F(WebRelayDayPageTest, CopySendsTheSlotsToTheCheckedDaysAndStoresNothing)
{
    BuildAndSettle();
    Page& monday = *owner.At(DAYID_MONDAY);

    // No day checked.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // With no day checked, the copy stops at a Nothing To Do message.
    ASSERT_TRUE(test::Click(&monday, Page::IDC_RELAY1_COPY));
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes().back().strText,
              QStringLiteral("You have not selected any days to copy\nthese schedules to."));
    EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, QStringLiteral("Nothing To Do"));

    // Answered No: nothing goes out.
    ASSERT_TRUE(test::Click(&monday, Page::IDC_RELAY1_COPY_MON + 1));
    // Tuesday is checked above and Friday here: the boxes one and four past Monday's.
    ASSERT_TRUE(test::Click(&monday, Page::IDC_RELAY1_COPY_MON + 4));
    // Answering No to the confirmation sends nothing.
    plat::script::PushMessageBoxAnswer(plat::IDNO);
    ASSERT_TRUE(test::Click(&monday, Page::IDC_RELAY1_COPY));
    EXPECT_EQ(plat::script::MessageBoxes().back().strText,
              QStringLiteral("This will copy the schedules for Monday (on this page)\nto the other days you have "
                             "checked.\n\nAre you sure?"));
    test::PumpFor(100);
    EXPECT_TRUE(Setups().empty());

    const auto storedBefore = Schedule().items;
    // Yes confirms the copy and OK closes the success report, the fourth message box of this test.
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&monday, Page::IDC_RELAY1_COPY));
    ASSERT_TRUE(test::PumpUntil([&] { return plat::script::MessageBoxes().size() == 4; }));
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, QStringLiteral("Schedules copied successfully."));
    EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, QStringLiteral("Success"));
    std::vector<int> events;
    // Each setup starts with e<event>=, so the event is the text between the e and the =.
    for (const std::string& setup : Setups())
        events.push_back(std::stoi(setup.substr(1, setup.find('=') - 1)));
    // Events 6 to 11 are relay 1's Tuesday slots and 24 to 29 its Friday slots (4 * 6 = 24), in
    // the order of the checked days.
    EXPECT_EQ(events, (std::vector<int>{6, 7, 8, 9, 10, 11, 24, 25, 26, 27, 28, 29}));
    // The copy only sends: the stored Tuesday and Friday items keep their times.
    for (int n : {6, 24})
        EXPECT_EQ(Schedule().items[std::size_t(n)].dtTime, storedBefore[std::size_t(n)].dtTime);

    // Working offline the copy still asks, sends nothing and says so.
    Frame()->SetWorkOffline(true);
    // Offline, the copy still asks for confirmation, then reports failure without sending, so the
    // count stays at twelve.
    owner.At(DAYID_MONDAY)->CheckDlgButton(Page::IDC_RELAY1_COPY_MON + 1, plat::BST_CHECKED);
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&monday, Page::IDC_RELAY1_COPY));
    EXPECT_TRUE(plat::script::MessageBoxes().back().strText.startsWith(QStringLiteral("Not every schedule was copied.")));
    EXPECT_EQ(Setups().size(), 12u);
}

} // namespace
