// The relay schedule view: a relay module's weekly, run-once and vacation
// schedules with the relay's names and pictures, and the layout of a web
// relay's schedule (its relay not connected, so every read is refused and
// the stored slots show), driven as the user would with a fixed clock.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimeEdit>

#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "common/TestDates.h"
#include "common/UiActions.h"
#include "views/ScheduleViewTestSupport.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/SScheduleData.h"
#include "model/SScheduleWebRelayData.h"
#include "model/SWebRelayData.h"
#include "model/WebRelayEventIndex.h"
#include "platform/CJovSettings.h"
#include "platform/CTabCtrlSSL.h"
#include "platform/DlgItem.h"
#include "platform/Time.h"
#include "res/Bitmaps.h"
#include "res/StringIds.h"
#include "uicore/CTransparentStatic.h"
#include "views/CRightViewScheduleRelay.h"
#include "uicore/ScheduleDays.h"

using Elements::SScheduleData;
using Elements::SScheduleItem;
using V = CRightViewScheduleRelay;
using W = CRightViewScheduleTabWeeklyRelay;
using R = CRightViewScheduleTabRunOnceRelay;
using P = CRightViewScheduleTabVacationRelay;

namespace {

// IDs for the web relay and its schedule; the offline test also adds a relay at GATE + 10 whose
// schedule takes the ID after it.
constexpr uint32_t GATE = 5, GATE_SCHEDULE = 6;

// Adds, on top of the schedule fixture, a relay module under KAZ with four named relays, each with
// two state names and two icon numbers. It then creates and shows the view that every test drives
// through Show.
class RelayScheduleViewTest : public test::ScheduleViewFixture<V>
{
protected:
    static constexpr uint32_t MODULE = 3;

    void SetUp() override
    {
        ScheduleViewFixture::SetUp();
        Elements::SControllerRelayData module(MODULE);
        module.strName = QStringLiteral("Pumps");
        module.dwParentID = KAZ;
        // Relay numbers in the tests count from 1: relay 3 is index 2, "Valve", with states "Open
        // 3" and "Shut 3". State 2r takes icon 2r + 1 and state 2r + 1 takes icon 2r + 2, so
        // Valve's icons are 5 and 6, and Fan's second state has icon 4.
        const char16_t* const kNames[4] = {u"Boiler", u"Fan", u"Valve", u"Lights"};
        for (int r = 0; r < 4; ++r) {
            module.strRelayNames[r] = QString::fromUtf16(kNames[r]);
            module.strStateNames[2 * r] = QStringLiteral("Open %1").arg(r + 1);
            module.strStateNames[2 * r + 1] = QStringLiteral("Shut %1").arg(r + 1);
            module.nStateIcons[2 * r] = 2 * r + 1;
            module.nStateIcons[2 * r + 1] = 2 * r + 2;
        }
        ASSERT_TRUE(doc.AddControllerRelay(module));
        // The view is made after the module is in the document.
        view = std::make_unique<V>();
        view->resize(1300, 900);
        // Shown, so the pictures have their places.
        view->show();
    }
    void TearDown() override
    {
        ScheduleViewFixture::TearDown();
        // The web relay tests switch g_bWorkOffline; restoring it keeps the next test offline.
        g_bWorkOffline = true;
    }

    // MODULE owns every schedule made here. An nRelay of -1 chooses no relay, and bEnabled
    // defaults to 1.
    uint32_t AddSchedule(int nKind, int nRelay, std::vector<SScheduleItem> items = {}, uint8_t bEnabled = 1)
    {
        return AddOwnedSchedule(MODULE, nKind, std::move(items), bEnabled, nRelay);
    }
    int TabCount() const { return view->GetTabs().GetSSLPageCount(); }
};

} // namespace

// A new weekly schedule is seeded with one pair of items for all days: event 0 at 08:00 and event
// 1 at 18:00, both with flag 0. Their date is the OLE zero day, so only the time of day counts.
// Showing it alone does not make the view dirty.
TEST_F(RelayScheduleViewTest, ANewWeekSwitchesOnAtEightAndOnAgainAtSixEveryDay)
{
    const uint32_t dwID = AddSchedule(V::LAYOUT_WEEKLY, 3);
    Show(dwID);
    ASSERT_EQ(TabCount(), 7);
    EXPECT_EQ(view->GetTabs().GetSSLPageTitle(6), QStringLiteral("Sunday"));
    const std::vector<SScheduleItem> expected{test::EnabledItem(0, DAYBITS_ALL, test::Ole(1899, 12, 30, 8, 0), 0),
                                              test::EnabledItem(1, DAYBITS_ALL, test::Ole(1899, 12, 30, 18, 0), 0)};
    EXPECT_EQ(Schedule(dwID).items, expected);
    EXPECT_EQ(Schedule(dwID).items[1].nDays, DAYBITS_ALL);
    EXPECT_FALSE(view->IsViewDirty());

    // On each of the seven day pages, the page's own copy box is disabled and unchecked, while
    // every other day's box is enabled and checked.
    for (int nDayID : kWeekTabOrder) {
        W& page = view->WeeklyPage(nDayID);
        EXPECT_EQ(page.IsDlgButtonChecked(W::IDC_ACTIVE), plat::BST_CHECKED);
        EXPECT_EQ(page.IsDlgButtonChecked(W::IDC_END_ON), plat::BST_CHECKED);
        for (const SCopyDayBox& day : kCopyDayBoxes) {
            const bool bOwn = day.nDayID == nDayID;
            EXPECT_EQ(page.GetDlgItem(W::IDC_COPY_MON + day.nOffset)->isEnabled(), !bOwn) << nDayID;
            EXPECT_EQ(page.IsDlgButtonChecked(W::IDC_COPY_MON + day.nOffset), bOwn ? plat::BST_UNCHECKED : plat::BST_CHECKED);
        }
    }
    // Relay 3's names and pictures.
    W& monday = view->WeeklyPage(DAYID_MONDAY);
    EXPECT_EQ(monday.GetDlgItemText(W::IDC_BEGIN_BOX), QStringLiteral("Valve"));
    EXPECT_EQ(monday.GetDlgItemText(W::IDC_END_BOX), QStringLiteral("Valve"));
    EXPECT_EQ(monday.GetDlgItemText(W::IDC_BEGIN_ON), QStringLiteral("Valve Open 3"));
    EXPECT_EQ(monday.GetDlgItemText(W::IDC_END_OFF), QStringLiteral("Valve Shut 3"));
    // The icons 5 and 6 set in SetUp for Valve's first and second states.
    EXPECT_EQ(test::Item<CTransparentStatic>(monday, W::IDC_BEGIN_ON_PICTURE)->GetBitmap(), IDB_RELAY_ICON_FIRST + 4);   // icon 5
    EXPECT_EQ(test::Item<CTransparentStatic>(monday, W::IDC_END_OFF_PICTURE)->GetBitmap(), IDB_RELAY_ICON_FIRST + 5);    // icon 6

    // Inactive: the times and states are off; a release over a picture still chooses.
    ASSERT_TRUE(test::Click(&monday, W::IDC_ACTIVE));
    EXPECT_FALSE(monday.GetDlgItem(W::IDC_END_OFF)->isEnabled());
    EXPECT_TRUE(view->IsViewDirty());
    test::ReleaseOver(&monday, W::IDC_END_OFF_PICTURE);
    EXPECT_EQ(monday.IsDlgButtonChecked(W::IDC_END_OFF), plat::BST_CHECKED);
    EXPECT_EQ(monday.IsDlgButtonChecked(W::IDC_END_ON), plat::BST_UNCHECKED);
    test::ReleaseOver(&monday, W::IDC_BEGIN_BOX);
    EXPECT_EQ(monday.IsDlgButtonChecked(W::IDC_BEGIN_ON), plat::BST_CHECKED) << "elsewhere changes nothing";
}

TEST_F(RelayScheduleViewTest, CopiedDaysAreDirtyUntilAppliedAndThenMerge)
{
    const uint32_t dwID = AddSchedule(V::LAYOUT_WEEKLY, 1);
    Show(dwID);
    W& monday = view->WeeklyPage(DAYID_MONDAY);
    // Monday changes: the begin time becomes 06:30 and the end state Off. With every copy box
    // cleared except Tuesday's and Friday's, Copy reaches only those two pages. Only those pages
    // turn dirty, and the stored schedule keeps its two items until Apply.
    test::Item<QTimeEdit>(monday, W::IDC_BEGIN_TIME)->setTime(QTime(6, 30));
    ASSERT_TRUE(test::Click(&monday, W::IDC_END_OFF));
    // Only Tuesday and Friday take the copy.
    for (const SCopyDayBox& day : kCopyDayBoxes)
        if (day.nDayID != DAYID_TUESDAY && day.nDayID != DAYID_FRIDAY)
            monday.CheckDlgButton(W::IDC_COPY_MON + day.nOffset, plat::BST_UNCHECKED);
    ASSERT_TRUE(test::Click(&monday, W::IDC_COPY));
    for (int nDayID : {DAYID_TUESDAY, DAYID_FRIDAY}) {
        W& page = view->WeeklyPage(nDayID);
        EXPECT_EQ(test::Item<QTimeEdit>(page, W::IDC_BEGIN_TIME)->time(), QTime(6, 30)) << nDayID;
        EXPECT_EQ(page.IsDlgButtonChecked(W::IDC_END_OFF), plat::BST_CHECKED) << nDayID;
        EXPECT_TRUE(page.IsViewDirty()) << nDayID;
    }
    EXPECT_FALSE(view->WeeklyPage(DAYID_WEDNESDAY).IsViewDirty());
    EXPECT_EQ(Schedule(dwID).items.size(), 2u);

    // Apply splits the week. The original pair keeps DAYBITS_ALL without Monday, Tuesday and
    // Friday. A new pair, begin 06:30 and end with flag 1, carries exactly those three day bits.
    ASSERT_TRUE(test::Click(view.get(), V::IDC_APPLY));
    const int nCopied = GetDayBit(DAYID_MONDAY) | GetDayBit(DAYID_TUESDAY) | GetDayBit(DAYID_FRIDAY);
    const std::vector<SScheduleItem> expected{test::EnabledItem(0, 0, test::Ole(1899, 12, 30, 8, 0), 0),
                                              test::EnabledItem(1, 0, test::Ole(1899, 12, 30, 18, 0), 0),
                                              test::EnabledItem(0, 0, test::Ole(1899, 12, 30, 6, 30), 0),
                                              test::EnabledItem(1, 0, test::Ole(1899, 12, 30, 18, 0), 1)};
    ASSERT_EQ(Schedule(dwID).items, expected);
    const std::vector<int> days{DAYBITS_ALL & ~nCopied, DAYBITS_ALL & ~nCopied, nCopied, nCopied};
    for (std::size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(Schedule(dwID).items[i].nDays, days[i]) << i;
    EXPECT_EQ(Schedule(dwID).bChanged, 1);
    EXPECT_FALSE(view->IsViewDirty());

    // Two items of one event for a day (from an earlier merge): the later one shows.
    Schedule(dwID).items.push_back(test::EnabledItem(0, GetDayBit(DAYID_FRIDAY), test::Ole(1899, 12, 30, 5, 0), 1));
    view->OnBtnClickedUndo();
    EXPECT_EQ(test::Item<QTimeEdit>(view->WeeklyPage(DAYID_FRIDAY), W::IDC_BEGIN_TIME)->time(), QTime(5, 0));
    EXPECT_EQ(view->WeeklyPage(DAYID_FRIDAY).IsDlgButtonChecked(W::IDC_BEGIN_OFF), plat::BST_CHECKED);
}

TEST_F(RelayScheduleViewTest, RunOnceSwitchesOneRelayToTheStateChosen)
{
    // No relay chosen: the template's captions and no pictures, still stored.
    const uint32_t dwNone = AddSchedule(V::LAYOUT_RUN_ONCE, -1, {}, 0);
    Show(dwNone);
    R& page = view->RunOncePage();
    EXPECT_EQ(view->GetTabs().GetSSLPageTitle(0), QStringLiteral("Run Once"));
    EXPECT_EQ(page.GetDlgItemText(R::IDC_RELAY_BOX), QStringLiteral("[Relay Name]"));
    EXPECT_EQ(test::Item<CTransparentStatic>(page, R::IDC_FIRST_PICTURE)->GetBitmap(), 0u);
    EXPECT_EQ(Schedule(dwNone).items, std::vector<SScheduleItem>{test::EnabledItem(0, DAYBITS_ALL, test::Ole(2024, 3, 14, 8, 0), 0)});
    EXPECT_EQ(Schedule(dwNone).bEnabled, 1);

    // Relay 2 is Fan. The stored flag 1 selects its second state, "Shut 2", whose icon is 4, and
    // the calendar shows the item's date.
    const uint32_t dwFan = AddSchedule(V::LAYOUT_RUN_ONCE, 2, {test::EnabledItem(0, DAYBITS_ALL, test::Ole(2024, 4, 1, 22, 15), 1)});
    Show(dwFan);
    EXPECT_EQ(page.GetDlgItemText(R::IDC_RELAY_BOX), QStringLiteral("Fan"));
    EXPECT_EQ(page.GetDlgItemText(R::IDC_SECOND_STATE), QStringLiteral("Fan Shut 2"));
    EXPECT_EQ(test::Item<CTransparentStatic>(page, R::IDC_SECOND_PICTURE)->GetBitmap(), IDB_RELAY_ICON_FIRST + 3);
    EXPECT_EQ(page.IsDlgButtonChecked(R::IDC_SECOND_STATE), plat::BST_CHECKED);
    EXPECT_EQ(static_cast<QCalendarWidget*>(page.GetDlgItem(R::IDC_CALENDAR))->selectedDate(), QDate(2024, 4, 1));
    EXPECT_FALSE(view->IsViewDirty());

    // A release over the first picture selects the first state, so Apply stores flag 0. Unchecking
    // Active then disables the calendar, the time and both states, and the schedule is stored
    // disabled and changed.
    test::ReleaseOver(&page, R::IDC_FIRST_PICTURE);
    EXPECT_EQ(page.IsDlgButtonChecked(R::IDC_FIRST_STATE), plat::BST_CHECKED);
    EXPECT_TRUE(view->IsViewDirty());
    ASSERT_TRUE(test::Click(&page, R::IDC_ACTIVE));
    for (int nID : {R::IDC_CALENDAR, R::IDC_TIME, R::IDC_FIRST_STATE, R::IDC_SECOND_STATE})
        EXPECT_FALSE(page.GetDlgItem(nID)->isEnabled()) << nID;
    ASSERT_TRUE(test::Click(view.get(), V::IDC_APPLY));
    EXPECT_EQ(Schedule(dwFan).items, std::vector<SScheduleItem>{test::EnabledItem(0, DAYBITS_ALL, test::Ole(2024, 4, 1, 22, 15), 0)});
    EXPECT_EQ(Schedule(dwFan).bEnabled, 0);
    EXPECT_EQ(Schedule(dwFan).bChanged, 1);
}

TEST_F(RelayScheduleViewTest, VacationStoresOneBitPerRelayInItsSecondState)
{
    // Relay 0 is passed because a vacation covers all four relays at once.
    const uint32_t dwID = AddSchedule(V::LAYOUT_VACATION, 0, {}, 0);
    Show(dwID);
    P& page = view->VacationPage();
    // New: inactive, every relay in its first state, leave today at 08:00 and return at 18:00.
    EXPECT_EQ(Schedule(dwID).items, (std::vector<SScheduleItem>{test::EnabledItem(0, DAYBITS_ALL, test::Ole(2024, 3, 14, 8, 0), 0),
                                                                test::EnabledItem(1, DAYBITS_ALL, test::Ole(2024, 3, 14, 18, 0), 0)}));
    EXPECT_EQ(Schedule(dwID).bEnabled, 0);
    // FirstStateID(false, r) is relay r's first-state button in the leave group, which is stored
    // in items[0]. FirstStateID(true, r) is the same button in the return group, stored in
    // items[1]. Adding 1 gives the second-state button.
    EXPECT_EQ(page.GetDlgItemText(P::FirstStateID(false, 2)), QStringLiteral("Fan Open 2"));
    EXPECT_EQ(page.GetDlgItemText(P::FirstStateID(true, 4) + 1), QStringLiteral("Lights Shut 4"));
    EXPECT_EQ(page.GetDlgItemText(P::IDC_STATUS), QStringLiteral("Schedule is disabled and will not fire."));
    EXPECT_FALSE(page.GetDlgItem(P::FirstStateID(true, 1))->isEnabled());

    ASSERT_TRUE(test::Click(&page, P::IDC_ACTIVE));
    ASSERT_TRUE(test::Click(&page, P::FirstStateID(false, 2) + 1));
    ASSERT_TRUE(test::Click(&page, P::FirstStateID(false, 4) + 1));
    ASSERT_TRUE(test::Click(&page, P::FirstStateID(true, 1) + 1));
    // Relay r is bit r - 1. Second states for relays 2 and 4 on leave give 2 + 8 = 10; relay 1 on
    // return gives 1.
    EXPECT_EQ(page.GetRelayBits(false), 10);
    EXPECT_EQ(page.GetRelayBits(true), 1);
    ASSERT_TRUE(test::Click(view.get(), V::IDC_APPLY));
    ASSERT_EQ(Schedule(dwID).items.size(), 2u);
    EXPECT_EQ(Schedule(dwID).items[0].nFlags, 10);
    EXPECT_EQ(Schedule(dwID).items[1].nFlags, 1);
    EXPECT_EQ(Schedule(dwID).bEnabled, 1);
    EXPECT_EQ(page.GetDlgItemText(P::IDC_STATUS), QStringLiteral("Schedule is pending execution."));

    // Reloaded, the buttons show the bits; an unchanged store keeps a fired leave.
    Schedule(dwID).items[0].bFired = 1;
    page.CheckRadioButton(P::FirstStateID(false, 2), P::FirstStateID(false, 2) + 1, P::FirstStateID(false, 2));
    view->OnBtnClickedUndo();
    EXPECT_EQ(page.GetRelayBits(false), 10);
    EXPECT_FALSE(view->IsViewDirty());
    view->UpdateStructures();
    EXPECT_EQ(Schedule(dwID).items[0].bFired, 1);
    // Firing the status timer by hand refreshes the status text and the fired line without
    // waiting.
    ASSERT_TRUE(page.FireTimer(P::TIMER_VACATION_RELAY_STATUS));
    EXPECT_EQ(page.GetDlgItemText(P::IDC_STATUS), QStringLiteral("Schedule is running for another 8 hours and 30 minutes"));
    EXPECT_EQ(page.GetDlgItemText(P::IDC_LEAVE_FIRED), QStringLiteral("Event Has Fired:  Yes"));
}

TEST_F(RelayScheduleViewTest, WebRelayLayoutStoresOnlyTheSlotsTheUserChanged)
{
    // Online, the view tries to read the web relay; it is not connected, so the read is refused
    // and the stored or default slots show.
    g_bWorkOffline = false;
    Elements::SWebRelayData relay(GATE);
    relay.strName = QStringLiteral("Gate");
    relay.Relay1Name = QStringLiteral("Door");
    relay.Relay1OnStateName = QStringLiteral("Open");
    ASSERT_TRUE(doc.AddWebRelay(relay));
    Elements::SScheduleWebRelayData schedule(GATE_SCHEDULE);
    schedule.strName = QStringLiteral("Schedule");
    schedule.dwParentID = GATE;
    ASSERT_TRUE(doc.AddScheduleWebRelay(schedule));
    Elements::SScheduleWebRelayData& stored = *doc.GetScheduleWebRelayData(GATE_SCHEDULE);

    // Shown, a schedule never read shows the defaults and keeps none of them.
    using Web = CRightViewScheduleTabWebRelay;
    // A schedule never read shows defaults, such as Friday's slot (2, 3) at 13:00, On, with a 0.2
    // pulse. UpdateStructures without an edit stores none of them, and bChanged stays 0.
    Show(GATE_SCHEDULE);
    ASSERT_EQ(TabCount(), 7);
    EXPECT_TRUE(stored.items.empty());
    Web& friday = view->WebRelayPage(DAYID_FRIDAY);
    EXPECT_EQ(test::Item<QTimeEdit>(friday, Web::SlotIds(2, 3).idTime)->time(), QTime(13, 0));
    EXPECT_EQ(friday.IsDlgButtonChecked(Web::SlotIds(2, 3).idOn), plat::BST_CHECKED);
    EXPECT_EQ(friday.GetDlgItemText(Web::SlotIds(2, 3).idPulseEdit), QStringLiteral("0.2"));
    EXPECT_FALSE(view->IsViewDirty());
    view->UpdateStructures();
    EXPECT_TRUE(stored.items.empty());
    EXPECT_EQ(stored.bChanged, 0);
    EXPECT_EQ(view->WebRelayPage(DAYID_MONDAY).GetDlgItemText(CRightViewScheduleTabWebRelay::IDC_RELAY1_BOX),
              QStringLiteral("Door"));

    // An edit is dirty until applied; then the schedule is changed and the slot unsent.
    Web& tuesday = view->WebRelayPage(DAYID_TUESDAY);
    const Web::SSlotIds ids = Web::SlotIds(2, 1);
    ASSERT_TRUE(test::Click(&tuesday, ids.idActive));
    EXPECT_TRUE(tuesday.IsViewDirty());
    EXPECT_FALSE(view->WebRelayPage(DAYID_MONDAY).IsViewDirty());
    view->OnBtnClickedUndo();
    EXPECT_FALSE(view->IsViewDirty());
    // Each kind of edit on its own dirties the view: Active, time, action and pulse text. Undo
    // before each one starts it from the stored state.
    const std::vector<std::function<void()>> edits{
        [&] { test::Click(&tuesday, ids.idActive); },
        [&] { test::Item<QTimeEdit>(tuesday, ids.idTime)->setTime(QTime(9, 1)); },
        [&] { tuesday.CheckRadioButton(ids.idOn, ids.idPulse, ids.idPulse); },
        [&] { tuesday.SetDlgItemText(ids.idPulseEdit, QStringLiteral("1.5")); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        view->OnBtnClickedUndo();
        edits[i]();
        EXPECT_TRUE(view->IsViewDirty()) << i;
    }
    // A pulse shown as the stored one is no edit, however it was typed.
    view->OnBtnClickedUndo();
    tuesday.SetDlgItemText(ids.idPulseEdit, QStringLiteral("0.20"));
    EXPECT_FALSE(view->IsViewDirty());

    // After the time edit is applied, only that slot is stored at 09:01 on the OLE zero day, and
    // only its event number is unsent. HasChangedSchedules stays false while HasUnsentSchedules is
    // true.
    test::Item<QTimeEdit>(tuesday, ids.idTime)->setTime(QTime(9, 1));
    ASSERT_TRUE(test::Click(view.get(), V::IDC_APPLY));
    const int nEdited = webrelay::EventIndex(2, 1, 1);
    EXPECT_EQ(stored.bChanged, 1);
    EXPECT_EQ(stored.unsentEvents, std::set<int32_t>{nEdited});
    for (int i = 0; i < webrelay::kEventCount; ++i)
        EXPECT_EQ(stored.FindItem(i) != nullptr, i == nEdited) << i;
    ASSERT_NE(stored.FindItem(nEdited), nullptr);
    EXPECT_EQ(stored.FindItem(nEdited)->dtTime, test::Ole(1899, 12, 30, 9, 1));
    EXPECT_FALSE(view->IsViewDirty());
    EXPECT_FALSE(doc.HasChangedSchedules());
    EXPECT_TRUE(doc.HasUnsentSchedules());

    // A relay-module schedule after it rebuilds the week with its own pages;
    // a kind that has no pages leaves the tab control empty.
    Show(AddSchedule(V::LAYOUT_WEEKLY, 1));
    EXPECT_EQ(TabCount(), 7);
    EXPECT_EQ(view->GetTabs().GetSSLPage(0), &view->WeeklyPage(DAYID_MONDAY));
    // Kind 2 has no pages: the tabs empty, yet GetLayout reports 2.
    Show(AddSchedule(2, 1));
    EXPECT_EQ(TabCount(), 0);
    EXPECT_EQ(view->GetLayout(), 2);
}

TEST_F(RelayScheduleViewTest, OfflineEachWebRelayScheduleShowsItsOwnStoredSlots)
{
    g_bWorkOffline = true;
    using Web = CRightViewScheduleTabWebRelay;
    // Two relays whose schedules were read while online: the first holds a
    // whole week of 1.5 s pulses, the second only Monday's first slot of relay 1.
    std::vector<uint32_t> schedules;
    for (uint32_t dwRelay : {GATE, GATE + 10}) {
        Elements::SWebRelayData relay(dwRelay);
        relay.strName = QStringLiteral("Relay %1").arg(dwRelay);
        ASSERT_TRUE(doc.AddWebRelay(relay));
        Elements::SScheduleWebRelayData schedule(dwRelay + 1);
        schedule.strName = QStringLiteral("Schedule");
        schedule.dwParentID = dwRelay;
        // The first relay stores every event with action 2 and a 1.5 pulse. The second stores only
        // event 0, with action 1 and a 2.5 pulse; all of them are at 07:30.
        for (int i = 0; i < (dwRelay == GATE ? webrelay::kEventCount : 1); ++i) {
            Elements::SScheduleWebRelayItem item;
            item.nEvent = i;
            item.bActive = 1;
            item.nAction = dwRelay == GATE ? 2 : 1;
            item.fPulse = dwRelay == GATE ? 1.5f : 2.5f;
            item.dtTime = test::Ole(2024, 3, 18, 7, 30);
            schedule.StoreItem(item);
        }
        ASSERT_TRUE(doc.AddScheduleWebRelay(schedule));
        schedules.push_back(schedule.dwID);
    }
    // A copy taken before showing, to prove later that showing and storing never rewrote the
    // second schedule.
    const std::vector<Elements::SScheduleWebRelayItem> secondBefore = doc.GetScheduleWebRelayData(schedules[1])->items;

    // Showing the two schedules alternately, twice each, checks that no slot values carry over
    // from the schedule shown before. Slot (1, 1) of the second was never stored, so it shows
    // inactive at 09:00. Storing with no edits after each show must leave both schedules as they
    // were.
    for (uint32_t dwSchedule : {schedules[0], schedules[1], schedules[0], schedules[1]}) {
        SCOPED_TRACE(dwSchedule);
        Show(dwSchedule);
        const bool bFirst = dwSchedule == schedules[0];
        Web& monday = view->WebRelayPage(DAYID_MONDAY);
        const Web::SSlotIds first = Web::SlotIds(1, 0), second = Web::SlotIds(1, 1);
        EXPECT_EQ(monday.GetDlgItemText(first.idPulseEdit), bFirst ? QStringLiteral("1.5") : QStringLiteral("2.5"));
        EXPECT_EQ(monday.IsDlgButtonChecked(bFirst ? first.idPulse : first.idOff), plat::BST_CHECKED);
        EXPECT_EQ(monday.IsDlgButtonChecked(second.idActive), bFirst ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        EXPECT_EQ(test::Item<QTimeEdit>(monday, second.idTime)->time(), bFirst ? QTime(7, 30) : QTime(9, 0));
        EXPECT_FALSE(view->IsViewDirty());
        view->UpdateStructures();
    }
    const Elements::SScheduleWebRelayData& second = *doc.GetScheduleWebRelayData(schedules[1]);
    ASSERT_EQ(second.items.size(), secondBefore.size());
    for (std::size_t i = 0; i < secondBefore.size(); ++i) {
        const Elements::SScheduleWebRelayItem &a = second.items[i], &b = secondBefore[i];
        // The items are compared field by field on the five fields set above.
        EXPECT_TRUE(a.nEvent == b.nEvent && a.bActive == b.bActive && a.nAction == b.nAction && a.fPulse == b.fPulse &&
                    a.dtTime == b.dtTime)
            << i;
    }
    for (uint32_t dwSchedule : schedules) {
        EXPECT_TRUE(doc.GetScheduleWebRelayData(dwSchedule)->unsentEvents.empty());
        EXPECT_EQ(doc.GetScheduleWebRelayData(dwSchedule)->bChanged, 0);
    }
}
