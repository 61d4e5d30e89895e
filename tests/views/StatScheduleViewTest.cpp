// The schedule view of KAZ controllers and wired thermostats with its day,
// run-once and vacation pages, driven as the user would with a fixed clock:
// defaults of new schedules, the merge of equal events into items carrying
// several days, dirtiness, copying days, the setpoint gap (one rule with the
// thermostat update page), and the vacation's status and fired flags.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QTimeEdit>

#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "common/TestDates.h"
#include "common/TraceCapture.h"
#include "common/UiActions.h"
#include "views/ScheduleViewTestSupport.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "model/SScheduleData.h"
#include "model/SThermostatData.h"
#include "platform/CTabCtrlSSL.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "res/StringIds.h"
#include "views/CRightViewSchedule.h"
#include "views/CRightViewStat.h"
#include "uicore/ScheduleDays.h"
#include "views/VacationStatus.h"

using Elements::SScheduleData;
using Elements::SScheduleItem;
using Day = CRightViewScheduleTabMultiEventStat;
using V = CRightViewSchedule;

namespace {

// A thermostat event as the pages store it.
SScheduleItem Item(int nEvent, int nDays, const plat::COleDateTime& dt, int nFlags, int nCoolF, int nHeatF,
                   uint8_t bFired = 0)
{
    SScheduleItem item = test::EnabledItem(nEvent, nDays, dt, nFlags, bFired);
    item.fCool = CJovDoc::GetInternalTemperature(nCoolF, IDS_SCALE_FAHRENHEIT);
    item.fHeat = CJovDoc::GetInternalTemperature(nHeatF, IDS_SCALE_FAHRENHEIT);
    return item;
}

// A time of day as a day page stores it: on the date-time's day 0.
plat::COleDateTime TimeOfDay(int h, int m)
{
    return test::Ole(1899, 12, 30, h, m);
}

// Fixture whose schedules all belong to one thermostat under the KAZ controller; the base fixture
// supplies doc, view, Show and Schedule.
class StatScheduleViewTest : public test::ScheduleViewFixture<V>
{
protected:
    // Id of the thermostat that owns every schedule added through AddSchedule.
    static constexpr uint32_t LOBBY = 2;

    void SetUp() override
    {
        // The base SetUp runs first because the thermostat goes into its doc with KAZ as parent.
        ScheduleViewFixture::SetUp();
        Elements::SThermostatData stat(LOBBY);
        stat.strName = QStringLiteral("Lobby");
        stat.dwParentID = KAZ;
        stat.nAddress = 1;
        // ASSERT here ends the test if the thermostat cannot be added, since every later schedule
        // names LOBBY as owner.
        ASSERT_TRUE(doc.AddThermostat(stat));
        // A fresh view for each test, so no page or tab state carries over between tests.
        view = std::make_unique<V>();
        view->resize(1200, 800);
    }

    // An empty item list leaves it to Show to create the default events; bEnabled is on unless a
    // test asks otherwise.
    uint32_t AddSchedule(int nKind, std::vector<SScheduleItem> items = {}, uint8_t bEnabled = 1)
    {
        return AddOwnedSchedule(LOBBY, nKind, std::move(items), bEnabled);
    }
    QStringList TabTitles() const
    {
        // Titles are gathered in tab order, so comparing the list checks both which pages exist
        // and their order.
        QStringList titles;
        for (int i = 0; i < view->GetTabs().GetSSLPageCount(); ++i)
            titles << view->GetTabs().GetSSLPageTitle(i);
        return titles;
    }
};

// The seven day pages of a weekly schedule, Monday first, as TabTitles returns them.
const QStringList kWeekTitles{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

} // namespace

TEST_F(StatScheduleViewTest, NewWeeksStartWithTheDefaultEventsOnEveryDay)
{
    struct SCase
    {
        int nKind;
        const char* pszTemplate;
        std::vector<int> hours;
    };
    // Each default event has cool 72 °F, heat 68 °F and flags 0x40; only the hours differ by kind,
    // e.g. four events fall at 7, 8, 18 and 23.
    const SCase cases[] = {
        {V::TYPE_ONE_EVENT, "377", {0}},
        {V::TYPE_TWO_EVENTS, "281", {8, 18}},
        {V::TYPE_FOUR_EVENTS, "280", {7, 8, 18, 23}},
        {V::TYPE_SIX_EVENTS, "283", {7, 8, 10, 14, 18, 23}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nKind);
        // Added disabled and empty, so Show itself must create the defaults and enable the
        // schedule, as the checks below show.
        const uint32_t dwID = AddSchedule(c.nKind, {}, 0);
        Show(dwID);
        EXPECT_EQ(TabTitles(), kWeekTitles);
        // The page's object name identifies the form template loaded for this kind.
        EXPECT_EQ(view->DayPage(DAYID_FRIDAY).objectName(), QString::fromLatin1(c.pszTemplate));
        // One item per slot, merged over the seven days, stored at once.
        std::vector<SScheduleItem> expected;
        // The event index equals the slot index; the seven days hold equal events, so each slot
        // becomes one item with all day bits.
        for (std::size_t e = 0; e < c.hours.size(); ++e)
            expected.push_back(Item(int(e), DAYBITS_ALL, TimeOfDay(c.hours[e], 0), 0x40, 72, 68));
        EXPECT_EQ(Schedule(dwID).items, expected);
        for (std::size_t e = 0; e < expected.size(); ++e)
            EXPECT_EQ(Schedule(dwID).items[e].nDays, DAYBITS_ALL);
        EXPECT_EQ(Schedule(dwID).bEnabled, 1);
        // Show stores the defaults without marking the view dirty or the record changed.
        EXPECT_FALSE(view->IsViewDirty());
        EXPECT_EQ(Schedule(dwID).bChanged, 0) << "storing the defaults is no edit";
    }
    // The one-event page's group is "Schedule"; hidden slots do not exist for the layout.
    Show(AddSchedule(V::TYPE_ONE_EVENT));
    // Only the one-event layout is shown here.
    EXPECT_EQ(view->DayPage(DAYID_MONDAY).GetDlgItemText(Day::IDC_SLOT_BOX_FIRST), QStringLiteral("Schedule"));
    // The second slot's box exists on the page but is hidden.
    EXPECT_FALSE(view->DayPage(DAYID_MONDAY).GetDlgItem(Day::IDC_SLOT_BOX_FIRST + 1)->isVisibleTo(&view->DayPage(DAYID_MONDAY)));
}

TEST_F(StatScheduleViewTest, EditingOneDayAddsOneItemAndMarksTheScheduleChanged)
{
    // Captures trace output so the merge count logged by Apply can be checked.
    test::TraceCapture trace;
    const uint32_t dwID = AddSchedule(V::TYPE_FOUR_EVENTS);
    Show(dwID);
    ASSERT_EQ(Schedule(dwID).items.size(), 4u);

    // Wednesday's first event moves to 07:30.
    Day& wednesday = view->DayPage(DAYID_WEDNESDAY);
    // Setting the time edit as a user would fires the page's change handling and marks it dirty.
    test::Item<QTimeEdit>(wednesday, wednesday.Slot(0).Ids().idTime)->setTime(QTime(7, 30));
    EXPECT_TRUE(view->IsViewDirty());
    ASSERT_TRUE(test::Click(view.get(), V::IDC_APPLY));
    const std::vector<SScheduleItem>& items = Schedule(dwID).items;
    // Worked count: event 0 now differs on Wednesday, so the all-days item loses Wednesday's bit
    // and a Wednesday-only item is appended: 4 + 1 = 5.
    ASSERT_EQ(items.size(), 5u);
    const int kAllButWednesday = DAYBITS_ALL & ~GetDayBit(DAYID_WEDNESDAY);
    const std::vector<int> days{kAllButWednesday, DAYBITS_ALL, DAYBITS_ALL, DAYBITS_ALL, GetDayBit(DAYID_WEDNESDAY)};
    const std::vector<int> events{0, 1, 2, 3, 0};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].nDays, days[i]) << i;
        EXPECT_EQ(items[i].nEvent, events[i]) << i;
    }
    // The day mask 8 is Wednesday's bit as used in the days table above; only the time differs
    // from the default event.
    EXPECT_EQ(items[4], Item(0, 8, TimeOfDay(7, 30), 0x40, 72, 68));
    EXPECT_EQ(Schedule(dwID).bChanged, 1);
    EXPECT_FALSE(view->IsViewDirty());
    // The trace reports the item count after equal events were merged.
    EXPECT_TRUE(trace.lines.contains("1 CRightViewSchedule::UpdateStructures()  coalesced events into 5 weekly schedules"));

    // Applying again changes neither the items nor the flag it set.
    Schedule(dwID).bChanged = 0;
    ASSERT_TRUE(test::Click(view.get(), V::IDC_APPLY));
    EXPECT_EQ(Schedule(dwID).items.size(), 5u);
    // Apply sets bChanged only when the merged items differ from the stored ones.
    EXPECT_EQ(Schedule(dwID).bChanged, 0) << "nothing differed";

    // A disabled event is stored and merged like any other; Undo drops an edit.
    Day& saturday = view->DayPage(DAYID_SATURDAY);
    // Clicking Active unchecks Saturday's last event, which greys out its time.
    ASSERT_TRUE(test::Click(&saturday, saturday.Slot(3).Ids().idActive));
    EXPECT_FALSE(saturday.GetDlgItem(saturday.Slot(3).Ids().idTime)->isEnabled());
    ASSERT_TRUE(test::Click(view.get(), V::IDC_APPLY));
    // Saturday's event 3 no longer equals the all-days event 3, so it splits off as a sixth item
    // with only Saturday's bit and bEnabled 0.
    ASSERT_EQ(Schedule(dwID).items.size(), 6u);
    EXPECT_EQ(Schedule(dwID).items[5].bEnabled, 0);
    EXPECT_EQ(Schedule(dwID).items[5].nDays, GetDayBit(DAYID_SATURDAY));
    // An edit that is not applied; Undo reloads the page from the record, restoring slot 1's
    // default 08:00.
    test::Item<QTimeEdit>(saturday, saturday.Slot(1).Ids().idTime)->setTime(QTime(9, 0));
    ASSERT_TRUE(test::Click(view.get(), V::IDC_UNDO));
    EXPECT_EQ(test::Item<QTimeEdit>(saturday, saturday.Slot(1).Ids().idTime)->time(), QTime(8, 0));
    EXPECT_FALSE(view->IsViewDirty());
}

TEST_F(StatScheduleViewTest, EveryControlOfAnEventMakesItsDayDirty)
{
    const uint32_t dwID = AddSchedule(V::TYPE_TWO_EVENTS);
    Show(dwID);
    Day& friday = view->DayPage(DAYID_FRIDAY);
    // Friday's second slot; the ids locate its controls on the page.
    const SStatEventIds ids = friday.Slot(1).Ids();
    const std::vector<std::pair<const char*, std::function<void()>>> edits{
        {"active", [&] { test::Click(&friday, ids.idActive); }},
        {"time", [&] { test::Item<QTimeEdit>(friday, ids.idTime)->setTime(QTime(18, 1)); }},
        {"cool", [&] { friday.SetDlgItemInt(ids.idCool, 75); }},
        {"heat", [&] { friday.SetDlgItemInt(ids.idHeat, 66); }},
        {"night", [&] { test::Click(&friday, ids.idNight); }},
        {"mode off", [&] { test::Click(&friday, ids.idOff); }},
        {"mode heat", [&] { test::Click(&friday, ids.idHeatMode); }},
        {"fan on", [&] { test::Click(&friday, ids.idFanOn); }},
    };
    for (const auto& [pszWhat, fnEdit] : edits) {
        SCOPED_TRACE(pszWhat);
        // Undo before each edit clears dirtiness, so every edit is judged alone.
        view->OnBtnClickedUndo();
        ASSERT_FALSE(view->IsViewDirty());
        fnEdit();
        EXPECT_TRUE(friday.IsViewDirty());
        // Dirtiness is kept per day page and the view reports it when any page is dirty.
        EXPECT_FALSE(view->DayPage(DAYID_THURSDAY).IsViewDirty());
        EXPECT_TRUE(view->IsViewDirty());
    }
    // Each choice reads back into the flags.
    view->OnBtnClickedUndo();
    test::Click(&friday, ids.idNight);
    test::Click(&friday, ids.idCoolMode);
    test::Click(&friday, ids.idFanOn);
    std::vector<SScheduleItem> items;
    // GetDayItems reads the page into items with only Friday's bit, one item per slot.
    friday.GetDayItems(items);
    ASSERT_EQ(items.size(), 2u);
    // Night, cool mode and fan on give 0x04 | 0x10 | 0x01 together; 0x40 is no longer set.
    EXPECT_EQ(items[1].nFlags, 0x04 | 0x10 | 0x01);
    EXPECT_EQ(items[1].nDays, GetDayBit(DAYID_FRIDAY));
    // The untouched slot keeps the default flags.
    EXPECT_EQ(items[0].nFlags, 0x40);
}

TEST_F(StatScheduleViewTest, CopyAsksAndLoadsTheTargetDaysOnly)
{
    const uint32_t dwID = AddSchedule(V::TYPE_SIX_EVENTS);
    Show(dwID);
    Day& monday = view->DayPage(DAYID_MONDAY);
    // Each page disables the copy box of its own day.
    EXPECT_FALSE(monday.GetDlgItem(Day::IDC_COPY_MON)->isEnabled()) << "its own day";
    EXPECT_TRUE(view->DayPage(DAYID_SUNDAY).GetDlgItem(Day::IDC_COPY_MON)->isEnabled());
    EXPECT_FALSE(view->DayPage(DAYID_SUNDAY).GetDlgItem(Day::IDC_COPY_SUN)->isEnabled());

    // Scripted answers are consumed in order, so each is pushed before the click that shows its
    // box.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // With no target box checked the copy stops at an information box.
    ASSERT_TRUE(test::Click(&monday, Day::IDC_COPY));
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, QStringLiteral("You have not selected any days to copy\nthese schedules to."));
    EXPECT_EQ(plat::script::MessageBoxes()[0].strCaption, QStringLiteral("Nothing To Do"));

    // Monday's six slots get 01:15 through 06:15, distinct from every default hour.
    for (int e = 0; e < 6; ++e)
        test::Item<QTimeEdit>(monday, monday.Slot(e).Ids().idTime)->setTime(QTime(e + 1, 15));
    // The copy boxes have consecutive ids from Monday, so Monday + 5 is Saturday.
    ASSERT_TRUE(test::Click(&monday, Day::IDC_COPY_MON + 5));   // Saturday
    ASSERT_TRUE(test::Click(&monday, Day::IDC_COPY_SUN));
    // Answering No to the confirmation copies nothing: Saturday keeps its 07:00 default.
    plat::script::PushMessageBoxAnswer(plat::IDNO);
    ASSERT_TRUE(test::Click(&monday, Day::IDC_COPY));
    EXPECT_EQ(plat::script::MessageBoxes()[1].strText,
              QStringLiteral("This will copy the schedules for Monday (on this page)\nto the other days you have checked.\n\nAre "
                             "you sure?"));
    // Monday's slot ids work on Saturday's page because the day pages share one set of control
    // ids.
    EXPECT_EQ(test::Item<QTimeEdit>(view->DayPage(DAYID_SATURDAY), monday.Slot(0).Ids().idTime)->time(), QTime(7, 0));

    // Yes confirms the copy and OK closes the success box; these are the third and fourth boxes.
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(test::Click(&monday, Day::IDC_COPY));
    EXPECT_EQ(plat::script::MessageBoxes()[3].strText, QStringLiteral("Schedules copied successfully."));
    for (int nDayID : {DAYID_SATURDAY, DAYID_SUNDAY}) {
        Day& target = view->DayPage(nDayID);
        for (int e = 0; e < 6; ++e)
            EXPECT_EQ(test::Item<QTimeEdit>(target, target.Slot(e).Ids().idTime)->time(), QTime(e + 1, 15)) << nDayID << e;
        // The copy changes the slots of the target pages but not their own copy boxes.
        EXPECT_EQ(target.IsDlgButtonChecked(Day::IDC_COPY_MON), plat::BST_UNCHECKED) << "its boxes stay";
    }
    // Friday was not checked, so it keeps its default.
    EXPECT_EQ(test::Item<QTimeEdit>(view->DayPage(DAYID_FRIDAY), monday.Slot(0).Ids().idTime)->time(), QTime(7, 0));
    // Copying changes only pages; the record keeps its six merged items until Apply.
    EXPECT_EQ(Schedule(dwID).items.size(), 6u) << "the record waits for Apply";
    EXPECT_TRUE(view->IsViewDirty());
}

// One table of the setpoint gap for every pair of setpoint fields: the
// update page of the thermostat view and the schedule pages keep it alike.
TEST_F(StatScheduleViewTest, SetpointGapIsOneRuleWithTheUpdatePage)
{
    struct SCase
    {
        int nScale;
        int nCool, nHeat;
        bool bCoolEdited;
        int nCoolAfter, nHeatAfter;
    };
    // The cases show the rule: cool must stay at least the gap above heat (2 °F, 1 °C); the field
    // not edited is pushed away, unless the pushed value falls outside its limits. E.g. cool 70
    // typed onto heat 70 pushes heat to 68.
    const SCase cases[] = {
        {IDS_SCALE_FAHRENHEIT, 70, 70, true, 70, 68},    // heat pushed down by 2
        {IDS_SCALE_FAHRENHEIT, 72, 90, false, 92, 90},   // cool pushed up by 2
        {IDS_SCALE_FAHRENHEIT, 75, 70, true, 75, 70},    // already apart
        {IDS_SCALE_FAHRENHEIT, 72, 107, false, 72, 107}, // 109 lies above the cool limit 108
        {IDS_SCALE_FAHRENHEIT, 60, 86, false, 88, 86},   // the pushed value on the limits: the highest heat
        {IDS_SCALE_FAHRENHEIT, 0, 70, true, 0, 70},      // an empty field stops the rule
        {IDS_SCALE_CELSIUS, 22, 22, true, 22, 21},       // a gap of 1
        {IDS_SCALE_CELSIUS, 6, 20, true, 6, 20},         // 5 lies below the heat limit 6
        {IDS_SCALE_CELSIUS, 25, 30, false, 31, 30},
    };
    // A thermostat view for the same thermostat supplies the update page whose rule is compared.
    CRightViewStat statView;
    statView.dwID = LOBBY;
    CRightViewStatTabUpdate& update = statView.GetUpdatePage();
    using U = CRightViewStatTabUpdate;
    Show(AddSchedule(V::TYPE_TWO_EVENTS));
    Day& tuesday = view->DayPage(DAYID_TUESDAY);
    CRightViewScheduleTabVacationStat& vacation = view->VacationPage();
    // Checking Active and updating the controls enables the vacation fields, so typing into them
    // works.
    vacation.CheckDlgButton(CRightViewScheduleTabVacationStat::IDC_ACTIVE, plat::BST_CHECKED);
    vacation.UpdateDialogControls();
    const SStatEventIds dayIds = tuesday.Slot(1).Ids();
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nCool << "/" << c.nHeat << (c.bCoolEdited ? " cool" : " heat"));
        // The scale decides the gap and the limits for this case.
        doc.SetTemperatureScale(c.nScale);
        // Zero stands for an empty field.
        const auto text = [](int n) { return n ? QString::number(n) : QString(); };
        // The update page pushes on every change: the other field first, the
        // edited one last.
        const int idEdited = c.bCoolEdited ? U::IDC_DAY_COOL : U::IDC_DAY_HEAT;
        const int idOther = c.bCoolEdited ? U::IDC_DAY_HEAT : U::IDC_DAY_COOL;
        // Clearing the edited field first keeps the rule from firing while the other field is set,
        // so only the last write pushes.
        update.SetDlgItemText(idEdited, QString());
        update.SetDlgItemText(idOther, text(c.bCoolEdited ? c.nHeat : c.nCool));
        update.SetDlgItemText(idEdited, text(c.bCoolEdited ? c.nCool : c.nHeat));
        EXPECT_EQ(update.GetDlgItemText(U::IDC_DAY_COOL), text(c.nCoolAfter)) << "update page";
        EXPECT_EQ(update.GetDlgItemText(U::IDC_DAY_HEAT), text(c.nHeatAfter)) << "update page";
        // The schedule pages push when the field is left.
        for (auto [pPage, ids] : {std::pair<plat::ui::CControlHost*, SStatEventIds>{&tuesday, dayIds},
                                  {&vacation, vacation.Return().Ids()}}) {
            QWidget* pRoot = pPage->GetFormRoot();
            // Setting text does not push on these pages; test::Type below types into the field and
            // leaves it, which triggers the rule.
            pPage->SetDlgItemText(ids.idCool, text(c.nCool));
            pPage->SetDlgItemText(ids.idHeat, text(c.nHeat));
            ASSERT_TRUE(test::Type(pRoot, c.bCoolEdited ? ids.idCool : ids.idHeat,
                                   text(c.bCoolEdited ? c.nCool : c.nHeat)));
            EXPECT_EQ(pPage->GetDlgItemText(ids.idCool), text(c.nCoolAfter)) << pRoot->objectName().toStdString();
            EXPECT_EQ(pPage->GetDlgItemText(ids.idHeat), text(c.nHeatAfter)) << pRoot->objectName().toStdString();
        }
    }
}

TEST_F(StatScheduleViewTest, RunOnceIsTheCalendarDateAtThePickersTime)
{
    using R = CRightViewScheduleTabRunOnceStat;
    // Added disabled and empty; Show creates one active item for today, the fixed clock's 14 March
    // 2024, at 08:00.
    const uint32_t dwID = AddSchedule(V::TYPE_RUN_ONCE, {}, 0);
    Show(dwID);
    EXPECT_EQ(TabTitles(), QStringList{"Run Once"});
    R& page = view->RunOncePage();
    // A new run once starts active today at 08:00.
    ASSERT_EQ(Schedule(dwID).items.size(), 1u);
    // Unlike day pages, a run-once item stores a full date with its time.
    EXPECT_EQ(Schedule(dwID).items[0], Item(0, DAYBITS_ALL, test::Ole(2024, 3, 14, 8, 0), 0x40, 72, 68));
    EXPECT_EQ(Schedule(dwID).bEnabled, 1);
    EXPECT_EQ(page.IsDlgButtonChecked(R::IDC_ACTIVE), plat::BST_CHECKED);

    // The calendar gives the date and the time edit the time; Apply joins them into one dtTime.
    test::Item<QCalendarWidget>(page, R::IDC_CALENDAR)->setSelectedDate(QDate(2024, 3, 20));
    test::Item<QTimeEdit>(page, page.Event().Ids().idTime)->setTime(QTime(17, 45, 0));
    // Choosing heat mode stores flags 0x20 instead of the default 0x40.
    test::Click(&page, page.Event().Ids().idHeatMode);
    EXPECT_TRUE(view->IsViewDirty());
    ASSERT_TRUE(test::Click(view.get(), V::IDC_APPLY));
    EXPECT_EQ(Schedule(dwID).items, std::vector<SScheduleItem>{Item(0, DAYBITS_ALL, test::Ole(2024, 3, 20, 17, 45), 0x20, 72, 68)});
    EXPECT_EQ(Schedule(dwID).bChanged, 1);

    // Inactive: every control but "Active" is off, and the schedule is stored disabled.
    ASSERT_TRUE(test::Click(&page, R::IDC_ACTIVE));
    for (int nID : page.Event().ControlIds())
        EXPECT_FALSE(page.GetDlgItem(nID)->isEnabled()) << nID;
    EXPECT_TRUE(view->IsViewDirty());
    ASSERT_TRUE(test::Click(view.get(), V::IDC_APPLY));
    // Inactive clears the schedule's bEnabled but keeps its single item.
    EXPECT_EQ(Schedule(dwID).bEnabled, 0);
    EXPECT_EQ(Schedule(dwID).items.size(), 1u);
}

TEST_F(StatScheduleViewTest, TimeRemainingAndVacationSentencesWithAFixedClock)
{
    // Now is 14 March 2024, 09:30:00.
    struct SRemaining
    {
        plat::COleDateTime dt;
        const char* pszText;
    };
    // Worked: 15 March 10:31 minus 14 March 09:30 is 1 day 1 hour 1 minute; zero hours and minutes
    // are still written once a day is present, and leftover seconds are dropped, as 10:29:59 gives
    // 59 minutes.
    const SRemaining remaining[] = {
        {test::Ole(2024, 3, 15, 10, 31), "1 day 1 hour and 1 minute"},
        {test::Ole(2024, 3, 16, 9, 30), "2 days 0 hours and 0 minutes"},
        {test::Ole(2024, 3, 14, 11, 30), "2 hours and 0 minutes"},
        {test::Ole(2024, 3, 14, 10, 29, 59), "59 minutes"},
        {test::Ole(2024, 3, 14, 9, 31), "1 minute"},
        {test::Ole(2024, 3, 14, 9, 30, 30), "several seconds"},
    };
    for (const SRemaining& r : remaining)
        EXPECT_EQ(FormatTimeRemaining(r.dt), QString::fromLatin1(r.pszText)) << r.pszText;

    // Earlier today, before now.
    const plat::COleDateTime past = test::Ole(2024, 3, 14, 8, 0);
    // Tomorrow, 1 day 1 hour 1 minute ahead.
    const plat::COleDateTime soon = test::Ole(2024, 3, 15, 10, 31);
    // Later today, two hours ahead.
    const plat::COleDateTime later = test::Ole(2024, 3, 14, 11, 30);
    // A null date, so the leave has no valid time.
    const plat::COleDateTime null(0.0, plat::COleDateTime::null);
    struct SStatus
    {
        uint8_t bEnabled;
        std::vector<std::pair<plat::COleDateTime, uint8_t>> events;   // time, fired
        const char* pszText;
    };
    // Event 0 is the leave and event 1 the return; the sentence follows the leave's time and both
    // fired flags, a disabled schedule always gives the disabled sentence, and a vacation without
    // a return gives none.
    const SStatus statuses[] = {
        {0, {{past, 0}, {later, 0}}, "Schedule is disabled and will not fire."},
        {1, {{past, 0}}, ""},
        {1, {{past, 0}, {later, 0}}, "Schedule is pending execution."},
        {1, {{soon, 0}, {later, 0}}, "Schedule will execute in 1 day 1 hour and 1 minute"},
        {1, {{null, 0}, {later, 0}}, ""},
        {1, {{past, 1}, {later, 0}}, "Schedule is running for another 2 hours and 0 minutes"},
        {1, {{past, 1}, {past, 0}}, "Please wait, preparing to send schedule..."},
        {1, {{past, 1}, {past, 1}}, "Schedule is completed."},
        {1, {{past, 0}, {past, 1}}, ""},
    };
    for (const SStatus& s : statuses) {
        std::vector<SScheduleItem> items;
        for (const auto& [dt, bFired] : s.events)
            items.push_back(Item(int(items.size()), DAYBITS_ALL, dt, 0x40, 72, 68, bFired));
        EXPECT_EQ(GetVacationStatusText(AddSchedule(V::TYPE_VACATION, items, s.bEnabled)), QString::fromLatin1(s.pszText));
    }
    // Only vacations get a sentence; a run-once schedule gives an empty one.
    EXPECT_EQ(GetVacationStatusText(AddSchedule(V::TYPE_RUN_ONCE, {Item(0, 127, past, 0, 72, 68)})), QString());
    // An id with no record also gives an empty sentence.
    EXPECT_EQ(GetVacationStatusText(0x999), QString());
}

TEST_F(StatScheduleViewTest, AVacationKeepsTheFiredFlagOfAnEventNotEdited)
{
    using P = CRightViewScheduleTabVacationStat;
    // A fired leave at 08:00 today and an unfired return at 11:30, both relative to the fixed
    // 09:30 clock.
    const uint32_t dwID = AddSchedule(V::TYPE_VACATION, {Item(0, DAYBITS_ALL, test::Ole(2024, 3, 14, 8, 0), 0x20, 80, 60, 1),
                                                         Item(1, DAYBITS_ALL, test::Ole(2024, 3, 14, 11, 30), 0x40, 72, 68)});
    Show(dwID);
    P& page = view->VacationPage();
    EXPECT_EQ(TabTitles(), QStringList{"Vacation"});
    // 11:30 minus 09:30 gives the two hours.
    EXPECT_EQ(page.GetDlgItemText(P::IDC_STATUS), QStringLiteral("Schedule is running for another 2 hours and 0 minutes"));
    EXPECT_EQ(page.GetDlgItemText(P::IDC_LEAVE_FIRED), QStringLiteral("Event Has Fired:  Yes"));
    EXPECT_EQ(page.GetDlgItemText(P::IDC_RETURN_FIRED), QStringLiteral("Event Has Fired:  No"));
    // A timer refreshes the status while the page is shown.
    EXPECT_TRUE(page.IsTimerSet(P::TIMER_VACATION_STAT_STATUS));

    // Storing an unchanged page (as Apply, saving and the tree's question do) keeps both flags.
    ASSERT_TRUE(test::Click(view.get(), V::IDC_APPLY));
    EXPECT_EQ(Schedule(dwID).items[0].bFired, 1);
    EXPECT_EQ(Schedule(dwID).bChanged, 0);

    // A later return: the leave stays fired, the edited return starts unfired.
    Schedule(dwID).items[1].bFired = 1;
    // The date stays 14 March; only the time changes.
    test::Item<QTimeEdit>(page, page.Return().Ids().idTime)->setTime(QTime(13, 0));
    ASSERT_TRUE(test::Click(view.get(), V::IDC_APPLY));
    ASSERT_EQ(Schedule(dwID).items.size(), 2u);
    EXPECT_EQ(Schedule(dwID).items[0].bFired, 1);
    EXPECT_EQ(Schedule(dwID).items[1].bFired, 0);
    EXPECT_EQ(Schedule(dwID).items[1].dtTime, test::Ole(2024, 3, 14, 13, 0));
    EXPECT_EQ(Schedule(dwID).bChanged, 1);

    // The scheduler fires the return: the next tick shows it.
    Schedule(dwID).items[1].bFired = 1;
    ASSERT_TRUE(page.FireTimer(P::TIMER_VACATION_STAT_STATUS));
    EXPECT_EQ(page.GetDlgItemText(P::IDC_STATUS), QStringLiteral("Schedule is completed."));
    EXPECT_EQ(page.GetDlgItemText(P::IDC_RETURN_FIRED), QStringLiteral("Event Has Fired:  Yes"));

    // Inactive and applied: the sentence says so.
    ASSERT_TRUE(test::Click(&page, P::IDC_ACTIVE));
    EXPECT_FALSE(page.GetDlgItem(P::IDC_RETURN_CALENDAR)->isEnabled());
    ASSERT_TRUE(test::Click(view.get(), V::IDC_APPLY));
    EXPECT_EQ(Schedule(dwID).bEnabled, 0);
    // Apply refreshes the status from the now disabled record.
    EXPECT_EQ(page.GetDlgItemText(P::IDC_STATUS), QStringLiteral("Schedule is disabled and will not fire."));

    // StopRefresh kills the status timer.
    view->StopRefresh();
    EXPECT_FALSE(page.IsTimerSet(P::TIMER_VACATION_STAT_STATUS));
}

TEST_F(StatScheduleViewTest, NewVacationStartsInactiveTodayAndPagesFollowTheType)
{
    const uint32_t dwWeek = AddSchedule(V::TYPE_TWO_EVENTS);
    const uint32_t dwOtherWeek = AddSchedule(V::TYPE_TWO_EVENTS);
    const uint32_t dwVacation = AddSchedule(V::TYPE_VACATION, {}, 0);
    Show(dwWeek);
    // Page 3 is Thursday.
    view->GetTabs().ActivateSSLPage(3);
    Show(dwOtherWeek);
    // Showing a schedule of the same kind keeps the pages and the active tab.
    EXPECT_EQ(view->GetTabs().GetSSLActivePage(), 3) << "a schedule of the same type keeps the pages";

    Show(dwVacation);
    EXPECT_EQ(TabTitles(), QStringList{"Vacation"});
    // A new vacation leaves at 08:00 and returns at 18:00 on the fixed clock's day, and is stored
    // disabled.
    const std::vector<SScheduleItem> expected{Item(0, DAYBITS_ALL, test::Ole(2024, 3, 14, 8, 0), 0x40, 72, 68),
                                              Item(1, DAYBITS_ALL, test::Ole(2024, 3, 14, 18, 0), 0x40, 72, 68)};
    EXPECT_EQ(Schedule(dwVacation).items, expected);
    EXPECT_EQ(Schedule(dwVacation).bEnabled, 0);
    EXPECT_EQ(view->VacationPage().GetDlgItemText(CRightViewScheduleTabVacationStat::IDC_STATUS),
              QStringLiteral("Schedule is disabled and will not fire."));
    {
        // A page whose schedule is gone logs the look-up under its own name and is not dirty.
        view->dwID = 0x998;
        test::TraceCapture lost;
        // With no record to compare against the page reports clean.
        EXPECT_FALSE(view->VacationPage().IsViewDirty());
        view->VacationPage().UpdateView();
        // Both the day refresh and the update log the failed look-up.
        EXPECT_EQ(lost.lines,
                  (QStringList{"4 CRightViewScheduleTabVacationStat::RefreshDay()  unable to find element at dwID = 0x998",
                               "4 CRightViewScheduleTabVacationStat::UpdateView()  unable to find element at dwID = 0x998"}));
    }

    // A change of kind rebuilds the pages and activates the first tab.
    Show(dwWeek);
    EXPECT_EQ(TabTitles(), kWeekTitles);
    EXPECT_EQ(view->GetTabs().GetSSLActivePage(), 0);

    // A missing record is logged and leaves the pages.
    test::TraceCapture trace;
    // An unknown id is logged and the pages of the last shown schedule remain.
    Show(0x999);
    EXPECT_TRUE(trace.lines.contains("4 CRightViewSchedule::UpdateView()  unable to find element at dwID = 0x999"));
    EXPECT_EQ(TabTitles(), kWeekTitles);
}
