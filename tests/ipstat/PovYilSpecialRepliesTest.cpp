// The replies that do more than fill a slot: status list, data status, model
// answer, login, thermostat name, clock offset, day and event stores.
#include <gtest/gtest.h>

#include <functional>

#include "comm/SCommandRequest.h"
#include "comm/PovYilCommandIds.h"
#include "common/PovYilProject.h"
#include "ipstat/PovYilReplyFiling.h"
#include "platform/Time.h"

using test::kStat;
using test::Project;

namespace {

// Builds a default record of type T, runs the optional filler on it and returns it as the base
// type that FilePovYilReply takes.
template <class T>
std::unique_ptr<SPovYilValue> Rec(std::function<void(T&)> fill = {})
{
    auto p = std::make_unique<T>();
    if (fill)
        fill(*p);
    return p;
}

} // namespace

TEST(PovYilSpecialReplies, StatusListAndDataStatus)
{
    // FilePovYilReply is not given a project, so it files into the one built here.
    Project pr;
    // Three successful status replies are appended in order. The current status is the last one:
    // 70 + 2 = 72.
    for (int i = 0; i < 3; ++i)
        FilePovYilReply(CMD_RAS, kStat, 1, Rec<SPovYilStatus>([i](auto& r) { r.nIndoorTemp = 70 + i; }));
    ASSERT_EQ(pr.th->lstStatus.size(), 3u);
    EXPECT_EQ(pr.th->GetCurrentStatus()->nIndoorTemp, 72);
    // A not-connected result empties the status list rather than adding to it.
    FilePovYilReply(CMD_RAS, kStat, CMD_RESULT_NOT_CONNECTED, Rec<SPovYilStatus>());
    EXPECT_TRUE(pr.th->lstStatus.empty());

    FilePovYilReply(CMD_RDS, kStat, 1, Rec<SPovYilFlag>([](auto& r) { r.bFlag = 1; }));
    EXPECT_EQ(pr.th->bDataValid, 1);
    FilePovYilReply(CMD_RAS, kStat, 1, Rec<SPovYilStatus>());
    // A failed data-status reply also empties the status list filed just before it.
    FilePovYilReply(CMD_RDS, kStat, 0, Rec<SPovYilFlag>());
    EXPECT_TRUE(pr.th->lstStatus.empty());
    EXPECT_EQ(pr.th->bDataValid, 1); // a failed check keeps the flag
    // The default flag record carries 0, so a successful reply overwrites the flag back to 0
    // instead of only ever setting it.
    FilePovYilReply(CMD_RDS, kStat, 1, Rec<SPovYilFlag>());
    EXPECT_EQ(pr.th->bDataValid, 0);
}

TEST(PovYilSpecialReplies, ModelAnswer)
{
    // Each row is a model answer and the thermostat fields expected after it succeeds. Unmatched
    // text, such as ABC or the lower-case name, falls back to code 1 with the Wi-Fi flag set.
    struct Case
    {
        const char16_t* model;
        int code;
        int wifi;
        int humidity;
        int e;
    } cases[] = {
        {u"POV32IP", 2, 0, 0, 0},
        {u"YIL32H", 3, 1, 1, 0},
        {u"ABC", 1, 1, 0, 0},
        {u"X-YIL32", 2, 1, 0, 0},   // "X" is tested before "YIL32"
        {u"pov32ip", 1, 1, 0, 0},   // case-sensitive
        {u"YIL32-IPE", 3, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh project, so no flag carries over between rows.
        SCOPED_TRACE(QString::fromUtf16(c.model).toStdString());
        Project pr;
        FilePovYilReply(CMD_REV, kStat, 1, Rec<SPovYilVersion>([&](auto& r) {
                            r.strModel = QString::fromUtf16(c.model);
                            r.strFirmware = u"V1.9"_qs;
                        }));
        EXPECT_EQ(pr.th->nModelCode, c.code);
        EXPECT_EQ(pr.th->bWifi, c.wifi);
        EXPECT_EQ(pr.th->bHumidity, c.humidity);
        EXPECT_EQ(pr.th->bEFlag, c.e);
        EXPECT_EQ(pr.th->strModel, QString::fromUtf16(c.model));
        EXPECT_EQ(pr.th->strFirmware, u"V1.9");
    }
    // A later answer without "H" leaves the humidity flag set; a failed one changes nothing.
    Project pr;
    FilePovYilReply(CMD_REV, kStat, 1, Rec<SPovYilVersion>([](auto& r) { r.strModel = u"YIL32H"_qs; }));
    // The code checked below is 3, left by the YIL32 answers; the failed POV32 reply does not
    // replace it.
    FilePovYilReply(CMD_REV, kStat, 1, Rec<SPovYilVersion>([](auto& r) { r.strModel = u"YIL32"_qs; }));
    EXPECT_EQ(pr.th->bHumidity, 1);
    FilePovYilReply(CMD_REV, kStat, 0, Rec<SPovYilVersion>([](auto& r) { r.strModel = u"POV32"_qs; }));
    EXPECT_EQ(pr.th->nModelCode, 3);
}

TEST(PovYilSpecialReplies, LoginStates)
{
    // Rows show the rule: success and accepted gives state 4 and copies the write-access and
    // hashed bytes; success but rejected gives 2; any other result gives 3 whatever the accepted
    // byte says. Only the first case touches the two bytes.
    struct Case
    {
        int result;
        int accepted;
        int state;
        int write;  // thermostat bytes after the reply (both start at 7)
        int hashed;
    } cases[] = {
        {1, 1, 4, 1, 0},
        {1, 0, 2, 7, 7},
        {0, 1, 3, 7, 7},
        {CMD_RESULT_NOT_CONNECTED, 0, 3, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.result << " " << c.accepted);
        Project pr;
        // Both bytes are seeded with 7 so that untouched fields can be told apart from a copied 0
        // or 1.
        pr.th->bWriteAccess = 7;
        pr.th->bHashedLogin = 7;
        FilePovYilReply(CMD_WML, kStat, c.result, Rec<SPovYilLogin>([&](auto& r) {
                            r.bAccepted = uint8_t(c.accepted);
                            r.bWriteAccess = 1;
                            r.bHashed = 0;
                        }));
        EXPECT_EQ(pr.th->nLoginState, c.state);
        EXPECT_EQ(pr.th->bWriteAccess, c.write);
        EXPECT_EQ(pr.th->bHashedLogin, c.hashed);
    }
}

TEST(PovYilSpecialReplies, ThermostatName)
{
    Project pr;
    pr.th->strName = u"Lobby"_qs;
    auto name = [](const char16_t* t) { return Rec<SPovYilText>([t](auto& r) { r.strText = QString::fromUtf16(t); }); };
    // Reading back the same name causes no refresh.
    FilePovYilReply(CMD_RMTN, pr.basic->dwID, 1, name(u"Lobby"));
    EXPECT_EQ(pr.nRefreshes, 0);
    // The comparison is case-sensitive, so lobby counts as a new name: it is stored and triggers
    // one refresh.
    FilePovYilReply(CMD_WMTN, pr.basic->dwID, 1, name(u"lobby"));
    EXPECT_EQ(pr.th->strName, u"lobby");
    EXPECT_EQ(pr.nRefreshes, 1);
    // A failed reply neither stores the name nor refreshes.
    FilePovYilReply(CMD_RMTN, pr.basic->dwID, 0, name(u"Hall"));
    EXPECT_EQ(pr.th->strName, u"lobby");
    // Addressed to the thermostat itself, the parent is the location: nothing changes.
    FilePovYilReply(CMD_RMTN, kStat, 1, name(u"Hall"));
    EXPECT_EQ(pr.th->strName, u"lobby");
    EXPECT_EQ(pr.nRefreshes, 1);
}

// The filed offset is the clock difference in seconds rounded half away from zero: 90.6 gives 91,
// -90.4 gives -90, -90.6 gives -91 and 2.51 gives 3.
TEST(PovYilSpecialReplies, ClockOffsetRoundsHalfAwayFromZero)
{
    plat::SetNowOverride(1709647629); // a fixed PC clock
    plat::SYSTEMTIME st;
    plat::GetLocalTime(st);
    double now = 0;
    // The fixed time is turned into variant time, measured in days, so the cases can add a known
    // number of seconds to it.
    ASSERT_TRUE(plat::SystemTimeToVariantTime(st, now));
    struct Case
    {
        double seconds;
        int offset;
    } cases[] = {{90.6, 91}, {-90.4, -90}, {-90.6, -91}, {2.51, 3}, {0.0, 0}, {-3600.0, -3600}};
    for (const auto& c : cases) {
        Project pr;
        // A fresh date-and-time element starts at INT_MAX before any clock reply.
        EXPECT_EQ(pr.datetime->nClockOffset, 2147483647);
        FilePovYilReply(CMD_RMCL, pr.datetime->dwID, 1, Rec<SPovYilDateTime>([&](auto& r) {
                            // The case's seconds are added as a fraction of a day.
                            r.dtValue.m_dt = now + c.seconds / 86400.0;
                        }));
        EXPECT_EQ(pr.datetime->nClockOffset, c.offset) << c.seconds;
        FilePovYilReply(CMD_WMCL, pr.datetime->dwID, 1, Rec<SPovYilDateTime>());
        EXPECT_EQ(pr.datetime->nClockOffset, c.offset) << "a clock write stores nothing";
    }
    // Lifts the fixed clock so that later tests see real time.
    plat::ClearNowOverride();
}

TEST(PovYilSpecialReplies, DayAndEventStores)
{
    Project pr;
    auto period = [](const char16_t* day, int n) {
        return Rec<SPovYilSchedulePeriod>([=](auto& r) {
            r.strDay = QString::fromUtf16(day);
            r.nPeriod = n;
        });
    };
    // A period record with an empty day name is not stored, and no day entry is made.
    FilePovYilReply(CMD_RSCH, pr.schedule->dwID, 1, period(u"", 1));
    EXPECT_TRUE(pr.schedule->m_days.empty());
    // Period 5 creates the MO entry, yet the check that follows finds every period slot still
    // null.
    FilePovYilReply(CMD_RSCH, pr.schedule->dwID, 1, period(u"MO", 5));
    ASSERT_EQ(pr.schedule->m_days.count(u"MO"_qs), 1u);
    for (const auto& slot : pr.schedule->m_days[u"MO"_qs]->pPeriods)
        EXPECT_EQ(slot, nullptr);

    auto settings = [](int n) { return Rec<SPovYilEventSettings>([=](auto& r) { r.nEvent = n; }); };
    // Event numbers 45 and -1 are both refused and leave the settings array empty; event 3 then
    // grows it to exactly 4 entries.
    FilePovYilReply(CMD_RMCA_P, pr.events->dwID, 1, settings(45));
    FilePovYilReply(CMD_RMCA_P, pr.events->dwID, 1, settings(-1));
    EXPECT_TRUE(pr.events->arrCalendarSettings.empty());
    FilePovYilReply(CMD_RMCA_P, pr.events->dwID, 1, settings(3));
    EXPECT_EQ(pr.events->arrCalendarSettings.size(), 4u);
}

TEST(PovYilSpecialReplies, ElementGoneOrOfAnotherKind)
{
    Project pr;
    // A slot reply addressed to the wrong kind of element, or to none, is dropped.
    EXPECT_TRUE(FilePovYilReply(CMD_RDC, pr.basic->dwID, 1, Rec<SPovYilDipSwitches>()));
    // 999 names no element in this project.
    EXPECT_TRUE(FilePovYilReply(CMD_RDC, 999, 1, Rec<SPovYilDipSwitches>()));
    EXPECT_EQ(pr.dip->pSwitches, nullptr);
    // A record of another type than the command's is not stored either.
    EXPECT_TRUE(FilePovYilReply(CMD_RDC, pr.dip->dwID, 1, Rec<SPovYilInt>()));
    EXPECT_EQ(pr.dip->pSwitches, nullptr);
    // A later good reply replaces the slot's record.
    FilePovYilReply(CMD_RDC, pr.dip->dwID, 1, Rec<SPovYilDipSwitches>([](auto& r) { r.bSwitches[0] = 1; }));
    FilePovYilReply(CMD_RDC, pr.dip->dwID, 1, Rec<SPovYilDipSwitches>([](auto& r) { r.bSwitches[3] = 1; }));
    ASSERT_NE(pr.dip->pSwitches, nullptr);
    EXPECT_EQ(pr.dip->pSwitches->bSwitches[0], 0);
    EXPECT_EQ(pr.dip->pSwitches->bSwitches[3], 1);
}
