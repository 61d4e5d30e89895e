// The device clock helpers: a device's wall clock in its own zone, and the
// Internet-time correction against a time server on loopback.
#include "dialogs/DeviceClock.h"

#include "common/Pump.h"
#include "model/CTimeZone.h"
#include "model/SControllerData.h"
#include "model/SWebRelayData.h"
#include "model/TimeTestSupport.h"
#include "platform/MessageTarget.h"
#include "platform/BuildDate.h"
#include "platform/CJovSettings.h"
#include "platform/SntpClient.h"
#include "sim/SntpSim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr std::int64_t kJuly2024 = 1720099800;   // 2024-07-04 13:30 UTC
constexpr std::int64_t kJanuary2024 = 1705320000; // 2024-01-15 12:00 UTC
const QString kEastern = QStringLiteral("(UTC-05:00) Eastern Time (US & Canada)");

// Seconds between the zone's wall clock and UTC at the pinned moment.
std::int64_t ZoneLead(const plat::SYSTEMTIME& local, std::int64_t tUtc)
{
    return plat::SecondsFromUtcTime(local) - tUtc;
}

TEST(DeviceClock, WebRelayWallClockFollowsItsZoneAndDaylightFlag)
{
    const struct
    {
        QString strZone;
        std::uint8_t bDst;
        std::int64_t tNow;
        std::int64_t nLeadHours;
    } cases[] = {
        {kEastern, 0, kJuly2024, -5},
        {kEastern, 1, kJuly2024, -4},
        {kEastern, 0, kJanuary2024, -5},
        {kEastern, 1, kJanuary2024, -5},
        // Found by its standard name as well; the southern summer is January.
        {QStringLiteral("AUS Eastern Standard Time"), 1, kJanuary2024, 11},
        {QStringLiteral("AUS Eastern Standard Time"), 1, kJuly2024, 10},
        {QStringLiteral("AUS Eastern Standard Time"), 0, kJanuary2024, 10},
        {QStringLiteral("(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi"), 1, kJuly2024, 0},
        {QStringLiteral("Atlantis Standard Time"), 1, kJuly2024, 0},
        {QString(), 1, kJanuary2024, 0},
    };
    for (const auto& c : cases) {
        test::PinnedTime pin("UTC", c.tNow);
        Elements::SWebRelayData relay;
        relay.Timezone = c.strZone;
        relay.AdjustForDST = c.bDst;
        const plat::SYSTEMTIME local = GetWebRelayLocalSystemTime(&relay);
        std::int64_t nExpected = c.nLeadHours * 3600;
        if (c.strZone.startsWith(u"(UTC+05:30)"))
            nExpected = 5 * 3600 + 1800;
        EXPECT_EQ(ZoneLead(local, c.tNow), nExpected) << c.strZone.toStdString() << " dst " << int(c.bDst);
        // As a PC local time (here UTC) the same wall clock.
        EXPECT_EQ(GetWebRelayLocalTime(&relay), c.tNow + nExpected);
    }
}

TEST(DeviceClock, ControllerUsesItsOwnZoneFields)
{
    test::PinnedTime pin("UTC", kJuly2024);
    Elements::SControllerKazData controller;
    controller.strTimeZone = kEastern;
    controller.bAdjustForDST = 1;
    EXPECT_EQ(GetControllerLocalTime(&controller), kJuly2024 - 4 * 3600);
    controller.bAdjustForDST = 0;
    EXPECT_EQ(GetControllerLocalTime(&controller), kJuly2024 - 5 * 3600);
}

TEST(DeviceClock, ValueIsReadAsPcLocalTime)
{
    // A PC in Berlin (UTC+2 in July) shows the relay's New York wall clock
    // 09:30 when the value is formatted as its own local time.
    test::PinnedTime pin("Europe/Berlin", kJuly2024);
    Elements::SWebRelayData relay;
    relay.Timezone = kEastern;
    EXPECT_EQ(plat::FormatLocalTime(u"%H:%M", GetWebRelayLocalTime(&relay)), QStringLiteral("09:30"));
}

TEST(DeviceClock, WithoutRecordTimeIsZeroed)
{
    EXPECT_EQ(GetWebRelayLocalSystemTime(nullptr), plat::SYSTEMTIME());
    EXPECT_EQ(GetControllerLocalSystemTime(nullptr), plat::SYSTEMTIME());
    EXPECT_EQ(GetWebRelayLocalTime(nullptr), 0);
    EXPECT_EQ(GetControllerLocalTime(nullptr), 0);
}

TEST(DeviceClock, ChangeMomentsOfTheZoneRules)
{
    // US rules of 2024: daylight time from 10 March 07:00 UTC to 3 November 06:00 UTC.
    CTimeZoneArray zones;
    zones.LoadForYear(2024);
    TIME_ZONE_INFORMATION tzi;
    zones.FindByName(kEastern).ToTimeZoneInformation(tzi);
    const struct
    {
        std::int64_t tUtc;
        int nLeadHours;
    } cases[] = {
        {1710053999, -5}, {1710054000, -4}, // 2024-03-10 06:59:59 / 07:00:00 UTC
        {1730613599, -4}, {1730613600, -5}, // 2024-11-03 05:59:59 / 06:00:00 UTC
    };
    for (const auto& c : cases) {
        plat::SYSTEMTIME utc, local;
        ASSERT_TRUE(plat::UtcTimeFromSeconds(c.tUtc, utc));
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(tzi, utc, local));
        EXPECT_EQ(ZoneLead(local, c.tUtc), c.nLeadHours * 3600) << c.tUtc;
    }
}

// Internet time.

class InternetTime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings::TimeServer.Write(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
        // A ceiling for a server that answers; a case that waits out silence sets a short one.
        settings::TimeServerTimeout.Write(test::kHangCeilingMs);
    }
    void TearDown() override
    {
        settings::TimeServer.Write(QString());
        settings::TimeServerTimeout.Write(0);
    }

    // Off the user-interface thread, as the helper requires.
    bool Query(std::int32_t& nCorrection)
    {
        bool bOk = false;
        std::thread worker([&] { bOk = GetInternetTimeCorrection(nCorrection); });
        worker.join();
        return bOk;
    }

    sim::SntpSim server;
};

TEST_F(InternetTime, CorrectionIsTheServersLeadInWholeSeconds)
{
    for (const double dLead : {100.5, -42.5, 0.25}) {
        sim::SntpSim::Answer answer;
        answer.dClockOffset = dLead;
        server.SetAnswer(answer);
        std::int32_t nCorrection = 12345;
        ASSERT_TRUE(Query(nCorrection)) << dLead;
        EXPECT_EQ(nCorrection, static_cast<std::int32_t>(dLead)) << dLead;
    }
}

TEST_F(InternetTime, UnusableRepliesLeaveTheValueUntouched)
{
    const auto Make = [](auto change) {
        sim::SntpSim::Answer a;
        a.dClockOffset = 30;
        change(a);
        return a;
    };
    const struct
    {
        const char* pszName;
        sim::SntpSim::Answer answer;
    } cases[] = {
        {"silent", Make([](auto& a) { a.bSilent = true; })},
        {"wrong originate", Make([](auto& a) { a.bWrongOriginate = true; })},
        {"client mode", Make([](auto& a) { a.nMode = 3; })},
        {"broadcast mode", Make([](auto& a) { a.nMode = 5; })},
        {"stratum 0", Make([](auto& a) { a.nStratum = 0; })},
        {"stratum 16", Make([](auto& a) { a.nStratum = 16; })},
        {"unsynchronised", Make([](auto& a) { a.nLeap = 3; })},
        {"no transmit time", Make([](auto& a) { a.bZeroTransmit = true; })},
    };
    settings::TimeServerTimeout.Write(300);
    for (const auto& c : cases) {
        server.SetAnswer(c.answer);
        const int nBefore = server.Requests();
        std::int32_t nCorrection = 777;
        const auto tStart = std::chrono::steady_clock::now();
        EXPECT_FALSE(Query(nCorrection)) << c.pszName;
        const auto nWaited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                  tStart).count();
        EXPECT_EQ(nCorrection, 777) << c.pszName;
        // A request left unanswered is counted in the server's own time.
        ASSERT_TRUE(test::PumpUntil([&] { return server.Requests() > nBefore; })) << c.pszName;
        EXPECT_EQ(server.Requests(), nBefore + 1) << c.pszName;
        // Dropped replies do not end the wait early, nor does it run on to a hang.
        EXPECT_GE(nWaited, 250) << c.pszName;
        EXPECT_LT(nWaited, test::kHangCeilingMs) << c.pszName;
    }
    settings::TimeServerTimeout.Write(test::kHangCeilingMs);
    // A leap second announced is still a synchronised server. Half a second
    // over the whole number keeps the round trip's delay out of the result.
    server.SetAnswer(Make([](auto& a) {
        a.nLeap = 1;
        a.dClockOffset = 30.5;
    }));
    std::int32_t nCorrection = 0;
    EXPECT_TRUE(Query(nCorrection));
    // A loaded machine can hold one leg of the round trip back by a second.
    EXPECT_NEAR(nCorrection, 30, 1);
}

// A server decades off answers well-formed replies, but no clock may be set
// from them: the query fails as if the server had not answered.
TEST_F(InternetTime, ATimeDecadesOffIsRefused)
{
    constexpr double kYear = 365.25 * 86400;
    for (const double dOffset : {50 * kYear, -50 * kYear, 21 * kYear}) {
        sim::SntpSim::Answer answer;
        answer.dClockOffset = dOffset;
        server.SetAnswer(answer);
        std::int32_t nCorrection = 777;
        EXPECT_FALSE(Query(nCorrection)) << dOffset / kYear;
        EXPECT_EQ(nCorrection, 777) << dOffset / kYear;
    }
    double dOffset = 1;
    server.SetAnswer(sim::SntpSim::Answer{.dClockOffset = 50 * kYear});
    EXPECT_EQ(plat::SntpQuery(QStringLiteral("127.0.0.1:%1").arg(server.Port()), test::kHangCeilingMs, dOffset),
              plat::SntpStatus::Implausible);
    EXPECT_EQ(dOffset, 1);
}

// The offset uses the server's receive time as well as its transmit time, so
// a reply counts only when both can be right and agree with each other: the
// server held the request for no negative time, and not for long.
TEST_F(InternetTime, BothServerTimesMustBePlausibleAndAgree)
{
    settings::TimeServerTimeout.Write(60000);
    const QString strServer = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    // 2038-01-19, past the end of the first era of the stamps.
    constexpr std::uint64_t k2038 = ((std::uint64_t(1) << 31) + 2208988800ULL) & 0xFFFFFFFFu;
    const struct
    {
        const char* pszName;
        sim::SntpSim::Answer answer;
    } refused[] = {
        {"receive time 0, read as 2036", {.nReceiveStamp = 0}},
        {"receive time in 1968", {.nReceiveStamp = 0x80000000ULL << 32}},
        {"receive time in 2038", {.nReceiveStamp = k2038 << 32}},
        {"receive time in 2104", {.nReceiveStamp = 0x7FFFFFFFULL << 32}},
        {"receive time an hour before the transmit time", {.dHeld = 3600}},
        {"receive time after the transmit time", {.dHeld = -1}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.pszName);
        server.SetAnswer(c.answer);
        double dOffset = 1;
        EXPECT_EQ(plat::SntpQuery(strServer, 60000, dOffset), plat::SntpStatus::Implausible);
        EXPECT_EQ(dOffset, 1);
        std::int32_t nCorrection = 777;
        EXPECT_FALSE(Query(nCorrection));
        EXPECT_EQ(nCorrection, 777);
    }
    server.SetAnswer({.dClockOffset = 30.5, .dHeld = 0.25});
    double dOffset = 0;
    ASSERT_EQ(plat::SntpQuery(strServer, 60000, dOffset), plat::SntpStatus::Ok);
    // Half the hold comes off the lead; a loaded machine can hold one leg of
    // the round trip back by a second.
    EXPECT_NEAR(dOffset, 30.375, 1);
}

TEST(SntpPlausibleTime, FromTheBuildDayToTwentyYearsOn)
{
    constexpr std::int64_t tBuilt = 1717200000; // 2024-06-01
    constexpr double kDay = 86400;
    const struct
    {
        double dServer;
        bool bPlausible;
    } cases[] = {
        {tBuilt - 1.0, false},
        {tBuilt, true},
        {tBuilt + 3650 * kDay, true},
        {tBuilt + 7304 * kDay, true},
        {tBuilt + 7306 * kDay, false},
        {0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::IsPlausibleServerTime(c.dServer, tBuilt), c.bPlausible) << std::fixed << c.dServer;
    // The program's own build day lies behind this machine's clock, and not
    // in the distant past.
    const std::int64_t tNow = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_LE(plat::ProgramBuildTime(), tNow);
    EXPECT_GT(plat::ProgramBuildTime(), 1704067200); // 2024-01-01

    // The compiler's date is the build machine's own day: built at 00:30 on
    // 14 December 2026 fourteen hours east of UTC, it was 10:30 on the 13th in
    // UTC, and a server that says so is right.
    const std::int64_t tDec14 = plat::EarliestBuildTime(QStringLiteral("Dec 14 2026"));
    EXPECT_TRUE(plat::IsPlausibleServerTime(1797157800, tDec14)); // 2026-12-13 10:30 UTC
    EXPECT_FALSE(plat::IsPlausibleServerTime(1797120000 - 1.0, tDec14)); // the 12th
    // The day of a one-digit date is padded with a blank.
    EXPECT_EQ(plat::EarliestBuildTime(QStringLiteral("Dec  4 2026")), 1796342400 - 86400);
    EXPECT_EQ(plat::EarliestBuildTime(QStringLiteral("??? ?? ????")), 0);
}

TEST_F(InternetTime, NotConfiguredAsksNobody)
{
    settings::TimeServer.Write(QStringLiteral("  "));
    EXPECT_FALSE(IsInternetTimeConfigured());
    std::int32_t nCorrection = 5;
    EXPECT_FALSE(Query(nCorrection));
    EXPECT_EQ(nCorrection, 5);
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(InternetTime, RefusedOnTheUserInterfaceThreadAndAnsweredByPostFromAWorker)
{
    sim::SntpSim::Answer answer;
    answer.dClockOffset = -7.5;
    server.SetAnswer(answer);
    std::int32_t nCorrection = 9;
    EXPECT_FALSE(GetInternetTimeCorrection(nCorrection));
    EXPECT_EQ(nCorrection, 9);
    EXPECT_EQ(server.Requests(), 0);

    constexpr plat::UINT kReply = plat::WM_APP + 1;
    struct Receiver : plat::MessageTarget
    {
        plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM w, plat::LPARAM l) override
        {
            if (msg == kReply) {
                ++nReplies;
                bOk = w == 1;
                nValue = l;
            }
            return 0;
        }
        int nReplies = 0;
        bool bOk = false;
        plat::LPARAM nValue = 0;
    } receiver;
    RequestInternetTimeCorrection(receiver.GetSafeHwnd(), kReply);
    ASSERT_TRUE(test::PumpUntil([&] { return receiver.nReplies == 1; }));
    EXPECT_TRUE(receiver.bOk);
    EXPECT_EQ(receiver.nValue, -7);

    settings::TimeServerTimeout.Write(300);
    server.SetAnswer(sim::SntpSim::Answer{.bSilent = true});
    RequestInternetTimeCorrection(receiver.GetSafeHwnd(), kReply);
    ASSERT_TRUE(test::PumpUntil([&] { return receiver.nReplies == 2; }));
    EXPECT_FALSE(receiver.bOk);
}

TEST(SntpServerText, BadServerNamesFailWithoutWaiting)
{
    settings::TimeServerTimeout.Write(test::kUncutWaitMs);
    for (const char* psz : {"127.0.0.1:0", "127.0.0.1:99999", "[::1", "127.0.0.1:x"}) {
        settings::TimeServer.Write(QString::fromLatin1(psz));
        std::int32_t nCorrection = 3;
        bool bOk = true;
        const auto tStart = std::chrono::steady_clock::now();
        std::thread worker([&] { bOk = GetInternetTimeCorrection(nCorrection); });
        worker.join();
        EXPECT_FALSE(bOk) << psz;
        EXPECT_EQ(nCorrection, 3) << psz;
        EXPECT_LT(std::chrono::steady_clock::now() - tStart, std::chrono::milliseconds(test::kCutBoundMs))
            << psz << ": the time-out was waited out";
    }
    settings::TimeServer.Write(QString());
    settings::TimeServerTimeout.Write(0);
}

} // namespace
