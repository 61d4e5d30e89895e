// What the status page shows, from the records alone: temperatures, the
// system line, the program line, the deadband and the firmware gate of the
// NS flag.
#include <gtest/gtest.h>

#include <functional>

#include "common/QtPrinters.h"

#include "ipstat/PovYilStatusRules.h"
#include "model/SPovYilData.h"
#include "model/SPovYilEventData.h"
#include "model/SPovYilVacationData.h"

using namespace povyilstatus;
using Row = SProgramRow;

TEST(PovYilStatusRules, ModeFanAndChangeoverTexts)
{
    // Out-of-range codes give Unknown; text-to-code matching ignores case.
    EXPECT_EQ(ModeCodeToText(4), u"EHeat");
    EXPECT_EQ(ModeCodeToText(6), u"Unknown");
    EXPECT_EQ(ModeTextToCode(u"eheat"_qs), 4);
    EXPECT_EQ(FanCodeToText(3), u"Recirc");
    EXPECT_EQ(FanCodeToText(4), u"Unknown");
    // Both Fan On and On map to 2, and empty text maps to 0.
    EXPECT_EQ(FanTextToCode(u"Fan On"_qs), 2);
    EXPECT_EQ(FanTextToCode(u"On"_qs), 2);
    EXPECT_EQ(FanTextToCode(u""_qs), 0);
    EXPECT_EQ(ChangeoverCodeToText(2), u"Cool");
    EXPECT_EQ(ChangeoverCodeToText(0), u"Unknown");
}

TEST(PovYilStatusRules, TemperaturesAndSystemLine)
{
    // Degrees are shown with the degree sign; NO_READING shows as two dashes.
    EXPECT_EQ(TemperatureText(72), u"72\u00B0");
    EXPECT_EQ(TemperatureText(-3), u"-3\u00B0");
    EXPECT_EQ(TemperatureText(SPovYilStatus::NO_READING), u"--");

    struct Case
    {
        int nStage, nChangeover;
        bool bRecovery;
        const char16_t* pszText;
    };
    // A stage of 0 or below is IDLE whatever the changeover. Otherwise the line is the changeover
    // name, a dash and the stage ordinal, plus (Recovery) when set. Stage 4 has no ordinal, which
    // leaves Heat - .
    const Case cases[] = {
        {0, 1, true, u"IDLE"},
        {-1, 2, false, u"IDLE"},
        {1, 2, false, u"Cool - 1st Stage"},
        {2, 1, true, u"Heat - 2nd Stage (Recovery)"},
        {3, 0, false, u"Unknown - 3rd Stage"},
        {4, 1, false, u"Heat - "},
    };
    for (const Case& c : cases) {
        SPovYilStatus status;
        status.nStage = c.nStage;
        status.nChangeover = c.nChangeover;
        status.bRecovery = c.bRecovery;
        EXPECT_EQ(SystemText(status), QString::fromUtf16(c.pszText)) << "stage " << c.nStage;
    }
}

namespace {

struct ProgramFixture
{
    // Calendar event 3 is defined with a name and event 4 only named. Special event 2 is defined;
    // the special array has 3 entries.
    ProgramFixture()
    {
        events.arrCalendarEvents.resize(5);
        events.arrCalendarEvents[3].strName = u"Open House"_qs;
        events.arrCalendarEvents[3].bDefined = 1;
        events.arrCalendarEvents[4].strName = u"Calendar Event 4"_qs;
        events.arrSpecialEvents.resize(3);
        events.arrSpecialEvents[2].strName = u"Inventory"_qs;
        events.arrSpecialEvents[2].bDefined = 1;
    }
    // The program line takes its event text from the status added here.
    void Program(const QString& strText)
    {
        SPovYilStatus status;
        status.strEvent = strText;
        stat.AddStatus(status);
    }
    void Vacation(int nDays, int nHours, int nMinutes)
    {
        vacation.pStatus = std::make_unique<SPovYilVacationStatus>();
        vacation.pStatus->nDays = nDays;
        vacation.pStatus->nHours = nHours;
        vacation.pStatus->nMinutes = nMinutes;
    }
    // Sets the scheduler's day text and period number that the schedule value is built from.
    void Clock(const QString& strDay, int nPeriod)
    {
        stat.pClockScheduler = std::make_unique<SPovYilTextDigit>();
        stat.pClockScheduler->strText = strDay;
        stat.pClockScheduler->nDigit = nPeriod;
    }

    Elements::SPovYilData stat;
    Elements::SPovYilVacationData vacation;
    Elements::SPovYilEventData events;
};

} // namespace

TEST(PovYilStatusRules, ProgramLineTakesTheOverrideVacationEventOrSchedule)
{
    struct Case
    {
        const char* pszWhat;
        std::function<void(ProgramFixture&)> fnSetUp;
        bool bVacationPage, bEventsPage;
        const char16_t* pszLabel;
        const char16_t* pszValue; // null: the value is left as it was
        Row::Read read;
    };
    using R = Row::Read;
    // The rows show the order: an event beats an override, an override beats vacation, and
    // vacation beats the schedule. Vacation shows days when there are any, else hours × 60 +
    // minutes (1 h 30 gives 90). A page passed as null, a negative or unstored number, or one at
    // or over nEventCount all fall through.
    const Case cases[] = {
        {"override beats vacation", [](ProgramFixture& f) { f.stat.nOverrideMinutes = 15; f.Vacation(2, 0, 0); },
         true, false, u"Override", u"Active  Min. Remaining: 15", R::None},
        {"vacation in days", [](ProgramFixture& f) { f.Vacation(2, 5, 1); }, true, false, u"Vacation",
         u"Active  Days Remaining: 2", R::None},
        {"vacation in minutes", [](ProgramFixture& f) { f.Vacation(0, 1, 30); }, true, false, u"Vacation",
         u"Active  Min. Remaining: 90", R::None},
        {"vacation over", [](ProgramFixture& f) { f.Vacation(0, 0, 0); f.Clock(u"TU"_qs, 3); }, true, false,
         u"Schedule", u"Tue - Evening", R::None},
        {"vacation without its page", [](ProgramFixture& f) { f.Vacation(1, 0, 0); }, false, false, u"Schedule",
         nullptr, R::None},
        {"calendar event over an override", [](ProgramFixture& f) { f.stat.nOverrideMinutes = 15; f.Program(u"CE3"_qs); },
         false, true, u"Event", u"Open House", R::None},
        {"event not read yet", [](ProgramFixture& f) { f.Program(u"CE04"_qs); }, false, true, u"Event",
         u"Calendar Event 4", R::Calendar},
        {"special event", [](ProgramFixture& f) { f.Program(u"SE2"_qs); }, false, true, u"Event", u"Inventory", R::None},
        {"letters are exact", [](ProgramFixture& f) { f.Program(u"ce3"_qs); f.Clock(u"mo"_qs, 1); }, false, true,
         u"Schedule", u"Mon - Morning", R::None},
        {"beyond the stored entries", [](ProgramFixture& f) { f.Program(u"SE3"_qs); }, false, true, u"Schedule",
         nullptr, R::None},
        {"negative number", [](ProgramFixture& f) { f.Program(u"CE-1"_qs); f.stat.nOverrideMinutes = 5; }, false,
         true, u"Override", u"Active  Min. Remaining: 5", R::None},
        {"at the count", [](ProgramFixture& f) { f.events.nEventCount = 4; f.Program(u"CE4"_qs); }, false, true,
         u"Schedule", nullptr, R::None},
        {"event without its page", [](ProgramFixture& f) { f.Program(u"CE3"_qs); }, false, false, u"Schedule",
         nullptr, R::None},
        {"scheduler stopped", [](ProgramFixture& f) { f.Clock(u"MAN"_qs, 0); }, false, false, u"Schedule",
         u"Is Not Running", R::None},
        {"unknown day and period", [](ProgramFixture& f) { f.Clock(u"XX"_qs, 7); }, false, false, u"Schedule",
         u" - ", R::None},
    };
    for (const Case& c : cases) {
        ProgramFixture f;
        c.fnSetUp(f);
        // Pages a case marks absent are passed as null, so their data is ignored.
        const Row row = GetProgramRow(f.stat, c.bVacationPage ? &f.vacation : nullptr, c.bEventsPage ? &f.events : nullptr);
        EXPECT_EQ(row.strLabel, QString::fromUtf16(c.pszLabel)) << c.pszWhat;
        // With bValue false, strValue is left untouched, so it is compared only when the case
        // gives a value.
        EXPECT_EQ(row.bValue, c.pszValue != nullptr) << c.pszWhat;
        if (c.pszValue) {
            EXPECT_EQ(row.strValue, QString::fromUtf16(c.pszValue)) << c.pszWhat;
        }
        EXPECT_EQ(row.read, c.read) << c.pszWhat;
        // An event that is named but not defined asks for a read of its record; CE04 parses to 4.
        if (c.read != R::None) {
            EXPECT_EQ(row.nEvent, 4) << c.pszWhat;
        }
    }
}

TEST(PovYilStatusRules, DeadbandMovesTheOtherSetpointWithinItsLimits)
{
    // From the rows: with the Fahrenheit limits the other setpoint moves to 2 degrees away, 37 is
    // refused for lying under 38, and 109 for lying over 108. With the Celsius limits the gap is
    // 1.
    const SSetpointLimits fahrenheit{2, 60, 108, 38, 88};
    const SSetpointLimits celsius{1, 16, 40, 6, 30};
    struct Case
    {
        bool bCool;
        int nCool, nHeat;
        const SSetpointLimits* pLimits;
        int nOther;
    };
    const Case cases[] = {
        {true, 72, 71, &fahrenheit, 70},  // cool raised into the heat setpoint pushes heat down
        {true, 74, 71, &fahrenheit, 71},  // enough room: unchanged
        {true, 22, 22, &celsius, 21},
        {true, 16, 16, &celsius, 15},     // 15 is still a heat setpoint
        {true, 39, 40, &fahrenheit, 40},  // 37 lies below the heat limits: heat stays
        {false, 72, 71, &fahrenheit, 73}, // heat raised into cool pushes cool up
        {false, 72, 70, &fahrenheit, 72},
        {false, 108, 107, &fahrenheit, 108}, // 109 lies above the cool limits
        {true, 72, 0, &fahrenheit, 0},    // nothing while either is 0
        {false, 0, 70, &fahrenheit, 0},
    };
    // Returns the other setpoint's new value, or its old one when the gap already holds, the move
    // would leave its limits, or either setpoint is 0.
    for (const Case& c : cases)
        EXPECT_EQ(KeepDeadband(c.bCool, c.nCool, c.nHeat, *c.pLimits), c.nOther)
            << (c.bCool ? "cool " : "heat ") << c.nCool << "/" << c.nHeat;
}

TEST(PovYilStatusRules, NsFlagFollowsTheFirmware)
{
    struct Case
    {
        const char16_t* pszVersion;
        bool bWifi, bNs;
    };
    // Wired thermostats need V2.7 or later, and Wi-Fi ones V7.0 or later. The minor number
    // compares as a number (V2.14 passes), a missing V or minor gives false, and trailing letters
    // after the minor are allowed.
    const Case cases[] = {
        {u"V2.6", false, false}, {u"V2.7", false, true},  {u"V2.14", false, true}, {u"V3.0", false, true},
        {u"V1.9", false, false}, {u"V6.9", true, false},  {u"V7.0", true, true},   {u"V3.5", true, false},
        {u"2.7", false, false},  {u"", false, false},     {u"V2", false, false},   {u"V7.1b", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasNsFlag(QString::fromUtf16(c.pszVersion), c.bWifi), c.bNs)
            << QString::fromUtf16(c.pszVersion).toStdString() << (c.bWifi ? " WiFi" : " wired");
}
