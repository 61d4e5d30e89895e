// The weekly schedule page against the simulated thermostat: the shown day
// read period by period, Apply with its copies, the setpoint limits, the
// ten-minute start times and the deadband between a period's setpoints.
#include "ippages/settings/PovYilPageFixture.h"

#include "common/MessageTexts.h"
#include "common/QtPrinters.h"
#include "common/UiActions.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "ippages/plans/CPlanTimeEdit.h"
#include "ippages/plans/CRightViewPOVYILSchedule.h"
#include "ippages/plans/CRightViewPOVYILScheduleDay.h"
#include "ippages/settings/PovYilPageVariant.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilScheduleData.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "res/StringIds.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "views/CRightViewScheduleTabCtrl.h"

namespace {

using SchedulePage = CRightViewPOVYILSchedule;
using Day = CRightViewPOVYILScheduleDay;

class SchedulePageTest : public ptest::PovYilPageFixture
{
protected:
    // The schedule page, shown and read once the thermostat is online.
    SchedulePage* ShowSchedule()
    {
        Select(Page(ET_POVYIL_SCHEDULE));
        Settle();
        return ViewAs<SchedulePage>();
    }
    Day* Shown() { return ViewAs<SchedulePage>()->ActiveDay(); }
    QString DayText(int nID) { return Shown()->GetDlgItemText(nID); }
    CPlanTimeEdit* Time(int nIndex) { return static_cast<CPlanTimeEdit*>(Shown()->GetDlgItem(Day::kTimeIds[nIndex])); }
    // Reads and writes of periods among the lines, by default the journal's.
    static QStringList PeriodLines(const QStringList& from)
    {
        QStringList lines;
        for (const QString& line : from)
            if (line.size() > 1 && (line[0] == u'R' || line[0] == u'W') && line[1].isDigit())
                lines << line;
        return lines;
    }
    QStringList PeriodLines() const { return PeriodLines(Lines()); }
};

} // namespace

TEST_F(SchedulePageTest, TheShownDayIsReadPeriodByPeriodAndEachTabReadsItsOwn)
{
    Sim([](sim::PovYilThermostat& t) {
        t.Set("sch.start@2MO", "08:10");
        t.Set("sch.cool@2MO", "78");
        t.Set("sch.heat@2MO", "66");
        t.Set("sch.mode@2MO", "COOL");
        t.Set("sch.fan@2MO", "ON");
        t.Set("sch.occ@2MO", "UNOCC");
        t.Set("sch.act@3MO", "INACT");
        t.Set("sch.mode@4MO", "EHEAT");
    });
    GoOnline();
    ClearLines();
    SchedulePage* pPage = ShowSchedule();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(View(), Frame()->GetSplitter()->GetView(PovYilView::Schedule));
    EXPECT_EQ(Lines(), (QStringList{u"RDS1"_qs, u"R1MO1"_qs, u"R2MO1"_qs, u"R3MO1"_qs, u"R4MO1"_qs}));

    // What the thermostat holds for Monday.
    const Day::SPeriodIds& p2 = Day::kPeriods[1];
    EXPECT_EQ(Shown()->m_nDayID, DAYID_MONDAY);
    EXPECT_TRUE(Shown()->IsSlotActive(1));
    EXPECT_FALSE(Shown()->IsSlotActive(2));
    EXPECT_EQ(Time(1)->time(), QTime(8, 10));
    EXPECT_EQ(Time(0)->time(), QTime(6, 0));
    EXPECT_EQ(DayText(p2.idCool), u"78");
    EXPECT_EQ(DayText(p2.idHeat), u"66");
    EXPECT_EQ(DayText(p2.idMode), u"Cool");
    EXPECT_EQ(DayText(p2.idFan), u"On");
    EXPECT_EQ(DayText(p2.idOccupancy), u"Unoccupied");
    // EHeat is not offered: the combo keeps what it held (nothing yet).
    EXPECT_EQ(DayText(Day::kPeriods[3].idMode), QString());
    EXPECT_TRUE(Shown()->PendingReads().empty());
    // An inactive period's controls are disabled, an active one's enabled.
    EXPECT_FALSE(Shown()->GetDlgItem(Day::kPeriods[2].idMode)->isEnabled());
    EXPECT_TRUE(Shown()->GetDlgItem(p2.idMode)->isEnabled());
    EXPECT_FALSE(Shown()->GetDlgItem(Day::kTimeIds[2])->isEnabled());

    // Each other tab reads its own day when chosen: 28 period reads in all.
    const char* const codes[] = {"TU", "WE", "TH", "FR", "SA", "SU"};
    for (int i = 1; i < 7; ++i) {
        ASSERT_TRUE(pPage->Week().TabCtrl()->ActivateSSLPage(i));
        Settle();
        EXPECT_EQ(Shown()->GetDayCode(), QString::fromLatin1(codes[i - 1]));
    }
    QStringList expected;
    for (const char* pszDay : {"MO", "TU", "WE", "TH", "FR", "SA", "SU"})
        for (int n = 1; n <= 4; ++n)
            expected << QStringLiteral("R%1%2%3").arg(n).arg(QString::fromLatin1(pszDay)).arg(1);
    EXPECT_EQ(PeriodLines(), expected);
    const Elements::SPovYilScheduleData* pSchedule = Doc()->GetPovYilScheduleData(Page(ET_POVYIL_SCHEDULE));
    ASSERT_EQ(pSchedule->m_days.size(), 7u);
    for (const auto& [strDay, pDay] : pSchedule->m_days)
        for (const auto& pPeriod : pDay->pPeriods)
            EXPECT_NE(pPeriod, nullptr) << strDay.toStdString();
}

TEST_F(SchedulePageTest, ApplyWritesTheShownDayThenTheCheckedDaysSundayFirst)
{
    GoOnline();
    SchedulePage* pPage = ShowSchedule();
    ASSERT_NE(pPage, nullptr);
    struct Case
    {
        int nTab;                              // 0 Monday ... 6 Sunday
        std::vector<int> copies;               // Copy boxes checked
        std::vector<const char*> days;         // days written, in order
    };
    const Case cases[] = {
        {0, {1177, 1180}, {"MO", "TU", "FR"}},
        {2, {1176, 1181}, {"WE", "MO", "SA"}},
        {0, {1181, 1182, 1178}, {"MO", "SU", "WE", "SA"}},
        {6, {}, {"SU"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(pPage->Week().TabCtrl()->ActivateSSLPage(c.nTab) || pPage->Week().TabCtrl()->GetSSLActivePage() == c.nTab);
        Settle();
        // The shown day's own box cannot be checked.
        const int idOwn = c.nTab == 6 ? 1182 : 1176 + c.nTab;
        EXPECT_FALSE(Item(idOwn)->isEnabled());
        for (int idCopy : c.copies)
            ASSERT_TRUE(test::Click(pPage, idCopy)) << idCopy;
        ClearLines();
        ASSERT_TRUE(test::Click(pPage, CPlanWeek::IDC_APPLY));
        Settle();
        QStringList expected;
        for (const char* pszDay : c.days)
            for (int n = 1; n <= 4; ++n)
                expected << QStringLiteral("W%1%2").arg(n).arg(QString::fromLatin1(pszDay));
        QStringList written;
        for (const QString& line : PeriodLines())
            written << line.left(4);
        EXPECT_EQ(written, expected) << c.nTab;
        // Every day written carries the shown day's periods: all the same values.
        QStringList values;
        for (const QString& line : PeriodLines())
            values << line.mid(line.indexOf(u'D'));
        for (int i = 4; i < values.size(); ++i)
            EXPECT_EQ(values[i], values[i % 4]) << c.nTab;
        // Nothing is read back after Apply.
        for (const QString& line : PeriodLines())
            EXPECT_TRUE(line.startsWith(u'W')) << line.toStdString();
    }
    EXPECT_EQ(PeriodLines().value(0), u"W1SU1DA,A,O,A,06:00,76,68");
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());
}

TEST_F(SchedulePageTest, SetpointsOutsideTheThermostatsLimitsAreNotWritten)
{
    const QString strRefusal = u"One or more of your thermostat schedule setpoints violate the current Min/Max Heating "
                               u"or Cooling boundaries.  Please correct either the schedule setpoints or the min/max "
                               u"boundaries.\n\nYour schedules were not updated."_qs;
    // An inactive period with a cool setpoint above the thermostat's 90.
    Sim([](sim::PovYilThermostat& t) {
        t.Set("sch.act@4MO", "INACT");
        t.Set("sch.cool@4MO", "95");
    });
    GoOnline();
    SchedulePage* pPage = ShowSchedule();
    ASSERT_NE(pPage, nullptr);
    ASSERT_FALSE(Shown()->IsSlotActive(3));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ClearLines();
    ASSERT_TRUE(test::Click(pPage, CPlanWeek::IDC_APPLY));
    Settle();
    EXPECT_TRUE(PeriodLines(SentSoFar()).isEmpty());
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, strRefusal);

    // Within the limits, both ends included, it goes.
    Shown()->SetDlgItemInt(Day::kPeriods[3].idCool, 90);
    Shown()->SetDlgItemInt(Day::kPeriods[3].idHeat, 45);
    ASSERT_TRUE(test::Click(pPage, CPlanWeek::IDC_APPLY));
    Settle();
    EXPECT_EQ(PeriodLines().size(), 4);
    EXPECT_EQ(PeriodLines().value(3), u"W4MO1DA,A,O,I,06:00,90,45");

    // Limits not read yet: nothing goes either.
    Doc()->GetPovYilConfigBasicData(Page(ET_POVYIL_CONFIG_BASIC))->pSetpointRanges.reset();
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ClearLines();
    ASSERT_TRUE(test::Click(pPage, CPlanWeek::IDC_APPLY));
    Settle();
    EXPECT_TRUE(PeriodLines(SentSoFar()).isEmpty());
    ASSERT_EQ(plat::script::MessageBoxes().size(), 2);
    EXPECT_EQ(plat::script::MessageBoxes()[1].strText, strRefusal);
}

TEST_F(SchedulePageTest, AnApplyWithFailedWritesIsReportedOnce)
{
    GoOnline();
    SchedulePage* pPage = ShowSchedule();
    // The thermostat refuses periods 1 and 2; 3 and 4 are taken.
    Sim([](sim::PovYilThermostat& t) { t.Inject("W", sim::PovYilFault::MakeWord("ERROR"), 2); });
    ASSERT_TRUE(test::Click(Shown(), Day::kActiveIds[0]));
    ASSERT_FALSE(Shown()->IsSlotActive(0));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ClearLines();
    ASSERT_TRUE(test::Click(pPage, CPlanWeek::IDC_APPLY));
    Settle();
    EXPECT_EQ(PeriodLines().size(), 4);
    EXPECT_EQ(test::MessageTexts(), QStringList{u"Unable to update schedule."_qs});
    // The document keeps what was read: period 1 stays active.
    const auto& days = Doc()->GetPovYilScheduleData(Page(ET_POVYIL_SCHEDULE))->m_days;
    EXPECT_EQ(days.at(u"MO"_qs)->pPeriods[0]->bEnabled, 1);

    // The next Apply, copied to two more days, every write refused: told once again.
    Sim([](sim::PovYilThermostat& t) { t.Inject("W", sim::PovYilFault::MakeWord("ERROR"), -1); });
    ASSERT_TRUE(test::Click(pPage, 1177)); // Tue
    ASSERT_TRUE(test::Click(pPage, 1180)); // Fri
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ClearLines();
    ASSERT_TRUE(test::Click(pPage, CPlanWeek::IDC_APPLY));
    Settle();
    EXPECT_EQ(PeriodLines().size(), 12);
    EXPECT_EQ(test::MessageTexts(), (QStringList{u"Unable to update schedule."_qs, u"Unable to update schedule."_qs}));
}

TEST_F(SchedulePageTest, StartTimesMoveInStepsOfTenMinutes)
{
    GoOnline();
    ShowSchedule();
    CPlanTimeEdit* pTime = Time(0);
    ASSERT_TRUE(pTime->isEnabled());
    // The user steps the minute field, or types a minute.
    struct Case
    {
        QTime from;
        int nStep;          // 0: the minute typed as in 'to'
        QTime typed;
        QTime shown;
    };
    const Case cases[] = {
        {QTime(6, 50), +1, {}, QTime(6, 0)},    // 51 wraps within the hour
        {QTime(6, 0), -1, {}, QTime(6, 50)},    // 59 comes down to 50
        {QTime(6, 20), +1, {}, QTime(6, 30)},
        {QTime(6, 20), -1, {}, QTime(6, 10)},
        {QTime(6, 0), 0, QTime(6, 37), QTime(6, 30)},
        {QTime(6, 0), 0, QTime(6, 41), QTime(6, 50)},
        {QTime(6, 0), 0, QTime(6, 59), QTime(6, 50)},
        {QTime(6, 0), 0, QTime(6, 51), QTime(6, 0)},
    };
    for (const Case& c : cases) {
        pTime->setTime(c.from);
        if (c.nStep) {
            pTime->setCurrentSection(QDateTimeEdit::MinuteSection);
            pTime->stepBy(c.nStep);
        } else {
            pTime->setTime(c.typed);
        }
        EXPECT_EQ(pTime->time(), c.shown) << c.from.toString().toStdString() << " " << c.nStep << " "
                                          << c.typed.toString().toStdString();
    }
    // A time the thermostat holds is shown as it is.
    Sim([](sim::PovYilThermostat& t) { t.Set("sch.start@1MO", "06:05"); });
    ASSERT_TRUE(test::Click(ViewAs<SchedulePage>(), CPlanWeek::IDC_UNDO));
    Settle();
    EXPECT_EQ(pTime->time(), QTime(6, 5));
}

TEST_F(SchedulePageTest, APeriodsSetpointsKeepTheirDeadbandInBothScales)
{
    GoOnline();
    ShowSchedule();
    const Day::SPeriodIds& p = Day::kPeriods[0];
    struct Case
    {
        int nScale;
        int nCool, nHeat;       // before
        bool bCool;             // the cool setpoint changes, or the heat one
        int nNew;
        int nCoolAfter, nHeatAfter;
    };
    const Case cases[] = {
        // Fahrenheit: 2 degrees.
        {IDS_SCALE_FAHRENHEIT, 73, 71, true, 72, 72, 70},
        {IDS_SCALE_FAHRENHEIT, 72, 70, false, 71, 73, 71},
        {IDS_SCALE_FAHRENHEIT, 74, 70, true, 73, 73, 70},   // far enough apart
        {IDS_SCALE_FAHRENHEIT, 76, 68, false, 74, 76, 74},  // exactly a deadband apart
        // Celsius: 1 degree.
        {IDS_SCALE_CELSIUS, 23, 22, true, 22, 22, 21},
        {IDS_SCALE_CELSIUS, 22, 21, false, 22, 23, 22},
        // A push that would leave the document's limits (Celsius heat 6 to
        // 30, cool 16 to 40) does not happen.
        {IDS_SCALE_CELSIUS, 40, 35, true, 32, 32, 35},
        {IDS_SCALE_CELSIUS, 41, 30, false, 40, 41, 40},
        // Nothing moves while the other is 0.
        {IDS_SCALE_CELSIUS, 0, 20, false, 25, 0, 25},
    };
    for (const Case& c : cases) {
        Doc()->SetTemperatureScale(c.nScale);
        {
            const QSignalBlocker cool(Shown()->GetDlgItem(p.idCool));
            const QSignalBlocker heat(Shown()->GetDlgItem(p.idHeat));
            Shown()->SetDlgItemInt(p.idCool, c.nCool);
            Shown()->SetDlgItemInt(p.idHeat, c.nHeat);
        }
        Shown()->SetDlgItemInt(c.bCool ? p.idCool : p.idHeat, c.nNew);
        EXPECT_EQ(DayText(p.idCool), QString::number(c.nCoolAfter)) << c.nCool << "/" << c.nHeat;
        EXPECT_EQ(DayText(p.idHeat), QString::number(c.nHeatAfter)) << c.nCool << "/" << c.nHeat;
    }
    // The spins step within the thermostat's own limits and push the same way.
    Doc()->SetTemperatureScale(IDS_SCALE_FAHRENHEIT);
    Shown()->SetDlgItemInt(p.idCool, 72);
    Shown()->SetDlgItemInt(p.idHeat, 70);
    ASSERT_TRUE(test::Step(Shown(), p.idHeatSpin, +1));
    EXPECT_EQ(DayText(p.idCool), u"73");
    EXPECT_EQ(DayText(p.idHeat), u"71");
    Shown()->SetDlgItemInt(p.idCool, 90);
    ASSERT_TRUE(test::Step(Shown(), p.idCoolSpin, +1));
    EXPECT_EQ(DayText(p.idCool), u"90");
}
