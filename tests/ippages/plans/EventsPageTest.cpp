// The events page and its editors against the simulated thermostat: the
// lists of both kinds with their colours, the editor that fits each entry,
// what Apply and Reset send, the duration's coupling and the refusals.
#include "ippages/settings/PovYilPageFixture.h"

#include "common/QtPrinters.h"
#include "common/UiActions.h"

#include <QSignalBlocker>
#include <functional>

#include "ippages/plans/CRightViewPOVYILEvent.h"
#include "ippages/plans/CRightViewPOVYILEventChild.h"
#include "ippages/plans/PlanEventFields.h"
#include "uicore/CColorListBox.h"
#include "model/SPovYilData.h"
#include "model/SPovYilEventData.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"

namespace {

using Events = CRightViewPOVYILEvent;
using Editor = CRightViewPOVYILEventChild;

// 2026-07-01 09:00 (TZ is UTC in the tests).
constexpr std::int64_t kNow = 1782896400;

class EventsPageTest : public ptest::PovYilPageFixture
{
protected:
    void SetUp() override
    {
        ptest::PovYilPageFixture::SetUp();
        // Models with an E in their name keep events instead of a vacation.
        Sim([](sim::PovYilThermostat& t) { t.Set("model", "POV32EIP"); });
        plat::SetNowOverride(kNow);
    }
    void TearDown() override
    {
        plat::ClearNowOverride();
        ptest::PovYilPageFixture::TearDown();
    }
    Events* ShowEvents() { return ShowOnline<Events>(ET_POVYIL_EVENT); }
    Events* EventsView() { return ViewAs<Events>(); }
    Editor* Shown() { return EventsView()->GetEditor(); }
    void SelectEvent(int n) { ASSERT_TRUE(test::Choose(View(), Events::IDC_LIST, n)); Settle(); }
    plat::COLORREF Colour(int n) { return EventsView()->EventList()->GetItemStyle(n).clrText; }
    QString EditorText(int nID) { return Shown()->GetDlgItemText(nID); }
    void Enter(const plan::SDateTimeIds& ids, int nMonth, int nDay, int nYear, int nHour, int nMinute, bool bPm)
    {
        ASSERT_TRUE(test::Choose(Shown(), ids.idMonth, nMonth - 1));
        Shown()->SetDlgItemInt(ids.idDay, nDay);
        Shown()->SetDlgItemInt(ids.idYear, nYear);
        Shown()->SetDlgItemInt(ids.idHour, nHour);
        Shown()->SetDlgItemInt(ids.idMinute, nMinute);
        ASSERT_TRUE(test::Click(Shown(), bPm ? ids.idPm : ids.idAm));
    }
    // Presses a button and returns the message box it showed (empty for none).
    QString PressFor(int nID, QStringList* pLines = nullptr)
    {
        const qsizetype nBoxes = plat::script::MessageBoxes().size();
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        const QStringList lines = Press(nID);
        if (pLines)
            *pLines = lines;
        // An answer not taken waits for the next box; all answers are OK.
        if (plat::script::MessageBoxes().size() == nBoxes)
            return QString();
        return plat::script::MessageBoxes().last().strText;
    }
};

} // namespace

TEST_F(EventsPageTest, TheSpecialEventsAreListedAndReadOnceShown)
{
    Sim([](sim::PovYilThermostat& t) { t.Set("event", "SE7"); });
    ASSERT_NE(ShowEvents(), nullptr);
    // The "Start Now" entry in full when shown and again once the data is
    // valid, then every definition.
    const QStringList startNow{u"RMSP00E1"_qs, u"RMSP00P1"_qs, u"RMSP00S1"_qs};
    QStringList expected = startNow + QStringList{u"RDS1"_qs} + startNow;
    for (int n = 1; n <= 40; ++n)
        expected << QStringLiteral("RMSP%1E1").arg(n, 2, 10, QChar(u'0'));
    EXPECT_EQ(Lines(), expected);
    EXPECT_TRUE(EventsView()->PendingEvents().empty());
    ASSERT_EQ(EventsView()->EventList()->count(), 41);
    EXPECT_EQ(EventsView()->EventList()->item(1)->text(), u"Inventory");
    EXPECT_EQ(EventsView()->GetSelectedEvent(), 0);
    EXPECT_EQ(Shown()->GetTemplate(), Editor::IDD_SPECIAL_NOW);
    EXPECT_FALSE(Item(Events::IDC_NAME)->isEnabled());
    // Event 7 runs.
    EXPECT_EQ(Colour(7), Events::kRunning);

    SelectEvent(3);
    EXPECT_EQ(Shown()->GetTemplate(), Editor::IDD_SPECIAL);
    EXPECT_TRUE(Item(Events::IDC_NAME)->isEnabled());
    EXPECT_EQ(Text(Events::IDC_NAME), u"Inventory");
    EXPECT_EQ(EditorText(plan::IDC_MODE), u"Cool");
    EXPECT_EQ(EditorText(plan::IDC_FAN), u"On");
    EXPECT_EQ(EditorText(plan::IDC_COOL), u"74");
    EXPECT_EQ(EditorText(plan::IDC_HEAT), u"64");
    EXPECT_EQ(EditorText(plan::IDC_DURATION_HOURS), u"2");
    EXPECT_EQ(EditorText(plan::IDC_DURATION_MINUTES), u"30");
    EXPECT_EQ(EditorText(plan::kStartFields.idDay), u"29");
    EXPECT_EQ(EditorText(plan::kStartFields.idHour), u"06");

    // A second selection while the reads are out sends three more.
    ClearLines();
    ASSERT_TRUE(test::Choose(View(), Events::IDC_LIST, 4));
    EventsView()->OnSelectEvent();   // the same entry again before its reads came back
    Settle();
    EXPECT_EQ(Lines().size(), 6);
    EXPECT_TRUE(EventsView()->PendingEvents().empty());
}

TEST_F(EventsPageTest, AChosenEventShowsWhatItsReadBrings)
{
    Sim([](sim::PovYilThermostat& t) { t.Set("spec.name@02", "Audit"); });
    ASSERT_NE(ShowEvents(), nullptr);
    SelectEvent(2);
    EXPECT_EQ(Text(Events::IDC_NAME), u"Audit");
    // Renamed at the thermostat since the list was read: the stored name
    // shows first, then the one the event's read brings.
    Sim([](sim::PovYilThermostat& t) { t.Set("spec.name@03", "Stocktake"); });
    ASSERT_TRUE(test::Choose(View(), Events::IDC_LIST, 3));
    EXPECT_EQ(Text(Events::IDC_NAME), u"Inventory");
    Settle();
    EXPECT_EQ(Text(Events::IDC_NAME), u"Stocktake");
    // Typed for event 3, then another event chosen: that one's name shows.
    ASSERT_TRUE(test::Type(View(), Events::IDC_NAME, u"Count"_qs));
    SelectEvent(2);
    EXPECT_EQ(Text(Events::IDC_NAME), u"Audit");
}

TEST_F(EventsPageTest, CalendarEventsHaveTheirOwnListEditorsAndColours)
{
    Sim([](sim::PovYilThermostat& t) { t.Set("event", "SE7"); });
    ASSERT_NE(ShowEvents(), nullptr);
    ClearLines();
    ASSERT_TRUE(test::Click(View(), Events::IDC_CALENDAR));
    Settle();
    EXPECT_EQ(Lines().value(0), u"RMCA00E1");
    EXPECT_EQ(Lines().value(3), u"RMCA01E1");
    EXPECT_EQ(Lines().size(), 43);
    EXPECT_EQ(Shown()->GetTemplate(), Editor::IDD_CALENDAR_NOW);
    EXPECT_FALSE(Item(Events::IDC_NAME)->isEnabled());
    // "SE7" names a special event: no calendar item is green.
    for (int n = 0; n < EventsView()->EventList()->count(); ++n)
        EXPECT_NE(Colour(n), Events::kRunning) << n;
    // A definition does not say whether its event is enabled (its second
    // flag tells that an end is given): until its status is read, grey.
    EXPECT_EQ(Colour(5), Events::kDisabled);
    // Its status read: black when enabled, grey when disabled.
    Sim([](sim::PovYilThermostat& t) { t.Set("cal.status@05", "Disabled"); });
    SelectEvent(5);
    EXPECT_EQ(Colour(5), Events::kDisabled);
    Sim([](sim::PovYilThermostat& t) { t.Set("cal.status@05", "Enabled"); });
    SelectEvent(4);
    SelectEvent(5);
    EXPECT_EQ(Colour(5), Events::kEnabled);
    // Running calendar event 5, told by the status read that Apply brings.
    Stat().lstStatus.back().strEvent = u"CE5"_qs;
    EventsView()->MarkRunningEvent();
    EXPECT_EQ(Colour(5), Events::kRunning);

    SelectEvent(2);
    EXPECT_EQ(Shown()->GetTemplate(), Editor::IDD_CALENDAR);
    EXPECT_EQ(Text(Events::IDC_NAME), u"Holiday");
    // 18:00 on 24 December 2024, 08:00 on the 26th.
    EXPECT_EQ(EditorText(plan::kStartFields.idDay), u"24");
    EXPECT_EQ(EditorText(plan::kStartFields.idHour), u"06");
    EXPECT_TRUE(Shown()->IsDlgButtonChecked(plan::kStartFields.idPm) == plat::BST_CHECKED);
    EXPECT_EQ(EditorText(plan::kEndFields.idDay), u"26");
    EXPECT_EQ(EditorText(plan::kEndFields.idYear), u"2024");

    // Until the thermostat is logged in every entry is grey.
    Stat().nLoginState = 0;
    for (int n : {0, 5, 40}) {
        EXPECT_EQ(EventsView()->GetCalendarColour(n), Events::kDisabled) << n;
        EXPECT_EQ(EventsView()->GetSpecialColour(n), Events::kDisabled) << n;
    }
}

TEST_F(EventsPageTest, ApplyWritesTheEventAndReadsItBack)
{
    ASSERT_NE(ShowEvents(), nullptr);
    SelectEvent(5);
    ASSERT_TRUE(test::Type(View(), Events::IDC_NAME, u"Audit"_qs));
    Enter(plan::kStartFields, 7, 2, 2026, 12, 0, true);
    Shown()->SetDlgItemText(plan::IDC_DURATION_HOURS, u"1"_qs);
    Shown()->SetDlgItemText(plan::IDC_DURATION_MINUTES, u"40"_qs);
    QStringList lines;
    EXPECT_EQ(PressFor(Events::IDC_APPLY, &lines), QString());
    EXPECT_EQ(lines.mid(0, 6), (QStringList{u"WMSP05E1DAudit,2026-07-02,12:00,1:40"_qs, u"WMSP05P1DC,O,74,64"_qs,
                                            u"RMSP05E1"_qs, u"RMSP05P1"_qs, u"RMSP05S1"_qs, u"RAS1"_qs}));

    // Reset clears the state and reads the event again.
    EXPECT_EQ(PressFor(Events::IDC_RESET, &lines), QString());
    EXPECT_EQ(lines.mid(0, 5), (QStringList{u"WMSP05S1DRESET"_qs, u"RMSP05E1"_qs, u"RMSP05P1"_qs, u"RMSP05S1"_qs,
                                            u"RAS1"_qs}));

    // The calendar's "Start Now": no name, no start, no order check.
    ASSERT_TRUE(test::Click(View(), Events::IDC_CALENDAR));
    Settle();
    ASSERT_EQ(Shown()->GetTemplate(), Editor::IDD_CALENDAR_NOW);
    Enter(plan::kEndFields, 7, 1, 2026, 11, 0, false);
    EXPECT_EQ(PressFor(Events::IDC_APPLY, &lines), QString());
    EXPECT_EQ(lines.value(0), u"WMCA00E1D,,,2026-07-01,11:00");
}

TEST_F(EventsPageTest, TheEditorRefusesWhatCannotBeAnEvent)
{
    ASSERT_NE(ShowEvents(), nullptr);
    SelectEvent(5);
    struct Case
    {
        const char* pszWhy;
        std::function<void()> enter;
        const char* pszMessage;
    };
    const Case cases[] = {
        {"today 08:00 at 09:00", [this] { Enter(plan::kStartFields, 7, 1, 2026, 8, 0, false); },
         "Start time cannot be in the past"},
        {"minute 25", [this] { Enter(plan::kStartFields, 7, 2, 2026, 8, 25, false); },
         "Start time must be multiple of 10 minutes"},
        {"30 February", [this] { Enter(plan::kStartFields, 2, 30, 2027, 8, 0, false); }, "Start time is invalid"},
        {"no duration",
         [this] {
             Shown()->SetDlgItemText(plan::IDC_DURATION_HOURS, u"0"_qs);
             Shown()->SetDlgItemText(plan::IDC_DURATION_MINUTES, u"00"_qs);
         },
         "Duration cannot be 0 minutes"},
        {"over a day",
         [this] {
             const QSignalBlocker block(Shown()->GetDlgItem(plan::IDC_DURATION_HOURS));
             Shown()->SetDlgItemText(plan::IDC_DURATION_HOURS, u"25"_qs);
         },
         "Duration cannot be longer than 24 hours"},
        {"heat below 45", [this] { Shown()->SetDlgItemInt(plan::IDC_HEAT, 40); },
         "One or more of your thermostat schedule setpoints violate the current Min/Max Heating or Cooling "
         "boundaries.  Please correct either the schedule setpoints or the min/max boundaries.\n\nYour schedules "
         "were not updated."},
    };
    for (const Case& c : cases) {
        Enter(plan::kStartFields, 7, 2, 2026, 8, 0, false);
        Shown()->SetDlgItemText(plan::IDC_DURATION_HOURS, u"2"_qs);
        Shown()->SetDlgItemText(plan::IDC_DURATION_MINUTES, u"30"_qs);
        Shown()->SetDlgItemInt(plan::IDC_HEAT, 64);
        c.enter();
        QStringList lines;
        EXPECT_EQ(PressFor(Events::IDC_APPLY, &lines), QString::fromLatin1(c.pszMessage)) << c.pszWhy;
        EXPECT_EQ(lines, QStringList{u"RAS1"_qs}) << c.pszWhy;
    }
    // The calendar's end before its start.
    ASSERT_TRUE(test::Click(View(), Events::IDC_CALENDAR));
    Settle();
    SelectEvent(3);
    Enter(plan::kStartFields, 7, 2, 2026, 8, 0, false);
    Enter(plan::kEndFields, 7, 2, 2026, 7, 50, false);
    EXPECT_EQ(PressFor(Events::IDC_APPLY), u"Event end time must be later than the start time");
    Enter(plan::kEndFields, 7, 2, 2026, 8, 5, false);
    EXPECT_EQ(PressFor(Events::IDC_APPLY), u"End time must be multiple of 10 minutes");
    // An end equal to the start passes.
    Enter(plan::kEndFields, 7, 2, 2026, 8, 0, false);
    EXPECT_EQ(PressFor(Events::IDC_APPLY), QString());
    // A calendar event that starts now cannot end before it runs.
    SelectEvent(0);
    ASSERT_EQ(Shown()->GetTemplate(), Editor::IDD_CALENDAR_NOW);
    Enter(plan::kEndFields, 7, 1, 2026, 8, 0, false);
    QStringList lines;
    EXPECT_EQ(PressFor(Events::IDC_APPLY, &lines), u"End time must be in the future");
    EXPECT_EQ(lines, QStringList{u"RAS1"_qs});
}

TEST_F(EventsPageTest, ADurationOfADayHasNoMinutes)
{
    ASSERT_NE(ShowEvents(), nullptr);
    SelectEvent(2);
    Shown()->SetDlgItemText(plan::IDC_DURATION_MINUTES, u"30"_qs);
    for (int i = 0; i < 30 && Shown()->GetDlgItemInt(plan::IDC_DURATION_HOURS) < 24; ++i)
        ASSERT_TRUE(test::Step(Shown(), plan::IDC_DURATION_HOURS_SPIN, +1));
    EXPECT_EQ(EditorText(plan::IDC_DURATION_HOURS), u"24");
    EXPECT_EQ(EditorText(plan::IDC_DURATION_MINUTES), u"00");
    // 24:00 is taken.
    Enter(plan::kStartFields, 7, 2, 2026, 8, 0, false);
    QStringList lines;
    EXPECT_EQ(PressFor(Events::IDC_APPLY, &lines), QString());
    EXPECT_TRUE(lines.value(0).endsWith(u",24:00")) << lines.value(0).toStdString();
    // Minutes on top of a day take an hour off.
    ASSERT_TRUE(test::Step(Shown(), plan::IDC_DURATION_MINUTES_SPIN, +1));
    EXPECT_EQ(EditorText(plan::IDC_DURATION_HOURS), u"23");
    EXPECT_EQ(EditorText(plan::IDC_DURATION_MINUTES), u"10");
}
