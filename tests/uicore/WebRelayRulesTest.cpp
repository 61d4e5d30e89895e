// The rules behind the web relay view and its schedule day page.
#include "uicore/WebRelayRules.h"

#include "comm/WebRelayPages.h"
#include "model/TimeTestSupport.h"
#include "model/WebRelayEventIndex.h"
#include "res/Bitmaps.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace webrelay;

// The cases fit 42 events per relay and six per day, with Monday as day index 0: relay 2,
// Wednesday (index 2), slot 2 gives 42 + 2*6 + 2 = 56, and relay 1's Sunday starts at 6*6 = 36.
// The shown days have the single bits 32, 8, 1 and 64.
TEST(WebRelayEventIndex, SlotsDaysAndRelays)
{
    const struct
    {
        int nRelay, nDayId, nSlot, nEvent, nDayBit;
    } cases[] = {
        {1, DAYID_MONDAY, 0, 0, 32},
        {1, DAYID_SUNDAY, 0, 36, 64},
        {1, DAYID_SUNDAY, 5, 41, 64},
        {2, DAYID_MONDAY, 0, 42, 32},
        {2, DAYID_WEDNESDAY, 2, 56, 8}, // "Schedule #3" of relay 2
        {2, DAYID_SATURDAY, 5, 77, 1},
        {2, DAYID_SUNDAY, 5, 83, 64},
    };
    for (const auto& c : cases) {
        // Every case is checked both ways: the index built from relay, day and slot, and the
        // relay, day and slot taken back out of the index. A change to one side alone fails here.
        const int nDay = DayIndexFromDayId(c.nDayId);
        EXPECT_EQ(EventIndex(c.nRelay, nDay, c.nSlot), c.nEvent);
        EXPECT_EQ(EventRelay(c.nEvent), c.nRelay) << c.nEvent;
        EXPECT_EQ(EventDayIndex(c.nEvent), nDay) << c.nEvent;
        EXPECT_EQ(EventSlot(c.nEvent), c.nSlot) << c.nEvent;
        EXPECT_EQ(DayIdFromDayIndex(nDay), c.nDayId);
        EXPECT_EQ(EventDayBit(c.nEvent), c.nDayBit) << c.nEvent;
    }
    // A day id without a day and a day index past 6 both give -1 rather than a wrapped value.
    EXPECT_EQ(DayIndexFromDayId(DAYID_NONE), -1);
    EXPECT_EQ(DayIdFromDayIndex(7), -1);
    // The label names the day and counts slots from 1, without the relay: event 56 is Wednesday
    // slot 2, shown as Schedule #3.
    EXPECT_EQ(EventLabel(56), QStringLiteral("Wednesday Schedule #3"));
}

// Only states 0 and 1 are known. Any other value, here -1 and 2, is shown greyed as Unknown, with
// the first icon and a disabled button. For a known state the button carries the name of the other
// state.
TEST(WebRelayPoint, StatesShowAsTheirNamesIconsAndButton)
{
    const struct
    {
        int nState;
        const char* pszStatus;
        int nIcon;
        bool bGreyed;
        const char* pszButton;
        bool bEnabled;
        std::uint8_t nSwitchTo;
    } cases[] = {
        {0, "Status: Open", 7, false, "Shut", true, 0},
        {1, "Status: Shut", 8, false, "Open", true, 1},
        {-1, "Status: Unknown", 7, true, "Unknown", false, 1},
        {2, "Status: Unknown", 7, true, "Unknown", false, 1},
    };
    for (const auto& c : cases) {
        // The names Open and Shut belong to states 0 and 1, and so do icons 7 and 8. State 1
        // therefore shows icon 8 and the button Open.
        const SPointView view = PointView(c.nState, QStringLiteral("Open"), QStringLiteral("Shut"), 7, 8);
        EXPECT_EQ(view.strStatus, QString::fromLatin1(c.pszStatus)) << c.nState;
        EXPECT_EQ(view.nIcon, c.nIcon) << c.nState;
        EXPECT_EQ(view.bGreyed, c.bGreyed) << c.nState;
        EXPECT_EQ(view.strButton, QString::fromLatin1(c.pszButton)) << c.nState;
        EXPECT_EQ(view.bButtonEnabled, c.bEnabled) << c.nState;
        // SwitchState gives 0 for state 0, and 1 for state 1 and for both unknown states.
        EXPECT_EQ(SwitchState(c.nState), c.nSwitchTo) << c.nState;
    }
}

TEST(WebRelayPoint, IconNumbersOneToTwelveHaveBitmaps)
{
    // Icon numbers 1 to 12 map onto the consecutive bitmap ids 316 to 327, and any number outside
    // that range gives 0.
    EXPECT_EQ(RelayIconBitmap(1), 316u);
    EXPECT_EQ(RelayIconBitmap(12), 327u);
    for (int n : {0, 13, -1})
        EXPECT_EQ(RelayIconBitmap(n), 0u) << n;
    // Every icon is drawn, and the two pictures of a pair differ.
    for (int n = 1; n <= 12; n += 2) {
        // Icons come in pairs (1, 2), (3, 4) up to (11, 12). Both pictures of each pair must load,
        // and they must not be identical images.
        const QImage on = res::LoadBitmap(RelayIconBitmap(n)).toImage();
        const QImage off = res::LoadBitmap(RelayIconBitmap(n + 1)).toImage();
        ASSERT_FALSE(on.isNull()) << n;
        ASSERT_FALSE(off.isNull()) << n + 1;
        EXPECT_NE(on, off) << n;
    }
    // The contact and module bitmaps shown beside the relay icons must load as well.
    for (unsigned nID : {IDB_CONTACTS_NC, IDB_CONTACTS_NO, IDB_RELAY_MODULE})
        EXPECT_FALSE(res::LoadBitmap(nID).isNull()) << nID;
}

// A pulse in range passes unchanged with an empty message. Outside 0.1 to 86400 it is clamped, and
// the message gives the found value with one decimal, so 0.05 reads as 0.1 too low. The text keeps
// one decimal; 0.25 and 2.75 are exact in binary and round to the even digit, giving 0.2 and 2.8.
TEST(WebRelayPulse, ClampedWithMessagesAndShownWithOneDecimal)
{
    const struct
    {
        float fIn;
        float fOut;
        const char* pszMessage;
        const char* pszText;
    } cases[] = {
        {0.05f, 0.1f, "Found pulse time 0.1 too low.  Adjusted to 0.1.", "0.1"},
        {0.0f, 0.1f, "Found pulse time 0.0 too low.  Adjusted to 0.1.", "0.1"},
        {100000.0f, 86400.0f, "Found pulse time 100000.0 too high.  Adjusted to 86400.0.", "86400.0"},
        {0.1f, 0.1f, "", "0.1"},
        {86400.0f, 86400.0f, "", "86400.0"},
        {0.25f, 0.25f, "", "0.2"},
        {2.75f, 2.75f, "", "2.8"},
    };
    for (const auto& c : cases) {
        const SPulseCheck check = CheckPulse(c.fIn);
        EXPECT_EQ(check.fPulse, c.fOut) << c.fIn;
        EXPECT_EQ(check.strMessage, QString::fromLatin1(c.pszMessage)) << c.fIn;
        EXPECT_EQ(PulseText(check.fPulse), QString::fromLatin1(c.pszText)) << c.fIn;
    }
}

// A time of day as a fraction of a day with a date part of zero: 07:30 is 450 / 1440 = 0.3125.
plat::COleDateTime TimeOfDay(int nHour, int nMinute)
{
    return plat::COleDateTime((nHour * 60 + nMinute) / 1440.0);
}

// The item's wall-clock time on the given date is written as if it were UTC, whatever the
// machine's zone. 07:30 on 10 March gives 07:30 UTC. 01:30 and 23:59 that day lie exactly 6 h
// before it and 16 h 29 min after it, with no daylight hour skipped or added.
TEST(WebRelaySendTime, WallClockOfTheDayWrittenAsUtcAlsoOnChangeDays)
{
    plat::SYSTEMTIME day;
    day.wMonth = 3;
    day.wYear = 2024;
    // 1709710200 = 2024-03-06 07:30 UTC; 1710055800 = 2024-03-10 07:30 UTC.
    const struct
    {
        int nDay;
        int nHour, nMinute;
        std::int64_t tExpected;
    } cases[] = {
        {6, 7, 30, 1709710200},
        {10, 7, 30, 1710055800},      // US daylight time begins at 02:00 that day
        {10, 1, 30, 1710055800 - 6 * 3600},
        {10, 23, 59, 1710055800 + 16 * 3600 + 29 * 60},
    };
    // New York starts daylight time that day and Sydney has yet another offset, but the expected
    // seconds are the same in all three zones.
    for (const char* pszTz : {"UTC", "America/New_York", "Australia/Sydney"}) {
        test::PinnedTime pin(pszTz);
        for (const auto& c : cases) {
            day.wDay = static_cast<std::uint16_t>(c.nDay);
            EXPECT_EQ(EventSetupTime(day, TimeOfDay(c.nHour, c.nMinute)), c.tExpected) << pszTz << " " << c.nHour;
        }
    }
    // Only the time of day of the item counts: the date in it is ignored.
    day.wDay = 6;
    // 45000.3125 carries another date, but its fraction .3125 is 07:30, so the result is 6 March
    // 07:30 UTC.
    EXPECT_EQ(EventSetupTime(day, plat::COleDateTime(45000.3125)), 1709710200);
}

// The other direction goes through the local zone. 1710055800 is 07:30 UTC on 10 March, and New
// York is at UTC-4 after the 02:00 change, so the item shows 03:30.
TEST(WebRelaySendTime, ReportedMomentIsShownAsLocalTime)
{
    test::PinnedTime pin("America/New_York");
    plat::SYSTEMTIME st;
    ASSERT_TRUE(plat::VariantTimeToSystemTime(EventTimeFromSeconds(1710055800).m_dt, st));
    EXPECT_EQ(st.wHour, 3); // 07:30 UTC is 03:30 daylight time
    EXPECT_EQ(st.wMinute, 30);
}

// Accepted records a request id with its event. Answered settles it and returns false for an id
// never accepted, such as 99. Refused records an event that never went out. The report is complete
// once no accepted request is outstanding, and it shows the success text only if nothing was
// refused or answered false.
TEST(WebRelaySendReport, SuccessOnlyWhenEveryOneWasAcceptedAndDone)
{
    const QString kOk = QStringLiteral("Schedules sent successfully.");
    const QString kBad = QStringLiteral("Not every schedule was sent.");
    {
        CSendReport report;
        report.Accepted(10, 0);
        report.Accepted(11, 1);
        EXPECT_FALSE(report.IsComplete());
        EXPECT_TRUE(report.Answered(11, true));
        EXPECT_FALSE(report.Answered(99, true));
        EXPECT_FALSE(report.IsComplete());
        EXPECT_TRUE(report.Answered(10, true));
        EXPECT_TRUE(report.IsComplete());
        EXPECT_EQ(report.Text(kOk, kBad), kOk);
    }
    {
        CSendReport report;
        // Event 42 is relay 2's Monday slot 0 and 43 is its slot 1, so the lines read Monday
        // Schedule #1 and #2. Refusals are listed before failed confirmations.
        report.Refused(42);
        report.Accepted(5, 43);
        report.Accepted(6, 44);
        report.Answered(5, false);
        report.Answered(6, true);
        ASSERT_TRUE(report.IsComplete());
        EXPECT_EQ(report.Text(kOk, kBad),
                  kBad + "\n\nNot sent (no connection): Monday Schedule #1"
                         "\nNot confirmed by the relay: Monday Schedule #2");
    }
    {
        CSendReport report;
        for (int n : {36, 37})
            report.Refused(n);
        // With nothing accepted the report is complete at once, and several refused events share
        // one line, joined by commas.
        EXPECT_TRUE(report.IsComplete());
        EXPECT_EQ(report.Text(kOk, kBad), kBad + "\n\nNot sent (no connection): Sunday Schedule #1, Sunday Schedule #2");
    }
}

} // namespace
