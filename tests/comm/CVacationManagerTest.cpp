// The vacation scheduler's decisions, tick by tick, with a fixed clock and
// scripted answers to its prompts.
#include "res/StringIds.h"
#include "comm/CVacationManager.h"

#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/SScheduleData.h"
#include "platform/DialogIds.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "platform/UiScript.h"
#include "platform/CJovSettings.h"
#include "platform/TraceLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// IDs SetUp uses: KAZ is the established controller, RELAY is its relay module, and KAZ_DOWN is a
// controller left with default status.
constexpr std::uint32_t KAZ = 1;
constexpr std::uint32_t RELAY = 2;
constexpr std::uint32_t KAZ_DOWN = 3;
// Each schedule ID is listed on the controller whose ID has the same suffix: SCHEDULE on KAZ,
// SCHEDULE_RELAY on RELAY, SCHEDULE_DOWN on KAZ_DOWN.
constexpr std::uint32_t SCHEDULE = 10;
constexpr std::uint32_t SCHEDULE_RELAY = 11;
constexpr std::uint32_t SCHEDULE_DOWN = 12;
// SetUp installs this as the clock override, so offsets given in seconds from it are exact.
constexpr std::int64_t T0 = 1718000000; // a fixed "now"

// Converts seconds since the epoch into the OLE date number that schedule items store, going
// through a local SYSTEMTIME first.
double Ole(std::int64_t t)
{
    plat::SYSTEMTIME st;
    plat::LocalTimeFromSeconds(t, st);
    double d = 0;
    plat::SystemTimeToVariantTime(st, d);
    return d;
}

// One command the fake frame was asked to send, with its payload reduced to a short text so whole
// sequences compare with ElementsAre.
struct Sent
{
    int nCommand;
    std::uint32_t dwID;
    std::string what;
    bool operator==(const Sent&) const = default;
};

// Lets gtest print a Sent in failure messages as command@id followed by the payload text.
std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << s.nCommand << "@" << s.dwID << " " << s.what;
}

// Stands in for both the host window and the trace sink. It records each call the manager makes
// instead of acting on it. Tests then inspect timer toggles, offline switches, sent commands, view
// hints and log lines.
class FakeFrame : public CVacationHost, public CTraceSink
{
public:
    void EnableVacationTimer(bool bOn) override { timer.push_back(bOn); }
    void SetWorkOffline(bool bOffline) override
    {
        offlineCalls.push_back(bOffline);
        // Also sets the global flag, so the next tick sees the switch the manager asked for.
        g_bWorkOffline = bOffline;
    }
    int SendCommand(int nCommand, std::uint32_t dwID, std::unique_ptr<SPovYilValue> pData) override
    {
        // Payload types not listed below leave what empty.
        std::string what;
        if (auto* f = dynamic_cast<SKazFlag*>(pData.get()))
            what = "scheduler " + std::to_string(f->bFlag);
        else if (auto* w = dynamic_cast<SKazStatWrite*>(pData.get()))
            what = "stat " + std::to_string(w->nStat) + " dn " + std::to_string(w->nDayNight) + " cool "
                   + std::to_string(w->nCool) + " heat " + std::to_string(w->nHeat) + " mode "
                   + std::to_string(w->nMode) + " fan " + std::to_string(w->nFan);
        else if (auto* r = dynamic_cast<SKazRelayMode*>(pData.get()))
            what = "relay " + std::to_string(r->nRelay) + " mode " + std::to_string(r->nMode);
        sent.push_back({nCommand, dwID, what});
        // Zero stands for a refused send. Otherwise the return is a sequence number counting from
        // 1, which the reply tests use to address OnCmd_ and OnSendResult calls to events.
        return bRefuse ? 0 : ++nSequence;
    }
    void UpdateAllViews(std::uint32_t dwHint) override { hints.push_back(dwHint); }
    void AddTraceEvent(int nLevel, const QString& strText, const QString&) override
    {
        log.push_back(std::to_string(nLevel) + " " + strText.toStdString());
    }
    // True if any recorded line contains part; lines are stored as the level, a space, then the
    // text.
    bool Logged(const std::string& part) const
    {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<bool> timer;
    std::vector<bool> offlineCalls;
    std::vector<Sent> sent;
    std::vector<std::uint32_t> hints;
    std::vector<std::string> log;
    // When set, SendCommand returns 0 for every command.
    bool bRefuse = false;
    int nSequence = 0;
};

class VacationTest : public ::testing::Test
{
protected:
    // Clears scripted dialogs, pins the clock and starts online. It then builds the document: an
    // established controller with a relay module under it, and a second controller with default
    // status.
    void SetUp() override
    {
        plat::script::Reset();
        plat::SetNowOverride(T0);
        g_bWorkOffline = false;
        // Routes the manager's trace output into frame.log, where Logged searches it.
        SetTraceSink(&frame);

        Elements::SControllerKazData kaz(KAZ);
        kaz.strName = "Main controller";
        kaz.wNetworkAddress = 1;
        Establish(kaz);
        kaz.arrScheduleIDs = {SCHEDULE};
        // The schedule list is set after Establish, and the controller is added with both.
        ASSERT_TRUE(doc.AddControllerKaz(kaz));

        Elements::SControllerRelayData relay(RELAY);
        relay.dwParentID = KAZ;
        relay.wNetworkAddress = 5;
        relay.arrScheduleIDs = {SCHEDULE_RELAY};
        ASSERT_TRUE(doc.AddControllerRelay(relay));

        Elements::SControllerKazData down(KAZ_DOWN);
        down.arrScheduleIDs = {SCHEDULE_DOWN};
        ASSERT_TRUE(doc.AddControllerKaz(down));
    }
    // Undoes the global state SetUp changed, then checks that no queued dialog answer was left
    // unused.
    void TearDown() override
    {
        SetTraceSink(nullptr);
        plat::ClearNowOverride();
        g_bWorkOffline = false;
        EXPECT_EQ(plat::script::PendingAnswers(), 0) << "every scripted answer was used";
    }

    // Marks a controller online with an established connection. KAZ_DOWN lacks this, and
    // RootNotReadyLogsOnceThenAsks shows the manager then holds its schedule back.
    static void Establish(Elements::SControllerKazData& c)
    {
        c.status.nValidMask = 0x21;
        c.status.bOnline = 1;
        c.status.nConnectionStatus = IDS_CONN_ESTABLISHED;
    }

    // A vacation schedule leaving and returning at these offsets from now.
    Elements::SScheduleData* AddVacation(std::uint32_t dwID, std::int64_t leaveOffset, std::int64_t returnOffset,
                                         int nFlags = 0x24)
    {
        Elements::SScheduleData s(dwID);
        s.strName = dwID == SCHEDULE ? "Ski week" : "Other";
        s.bEnabled = 1;
        s.nKind = 5;
        // Column 0 is the leave event with the caller's flags, and column 1 is the return event
        // with flags 0x41. Both carry cool 300 and heat 290 before scaling.
        for (int e = 0; e < 2; ++e) {
            Elements::SScheduleItem item;
            item.nEvent = e;
            item.bEnabled = 1;
            item.dtTime = plat::COleDateTime(Ole(T0 + (e == 0 ? leaveOffset : returnOffset)));
            item.nFlags = e == 0 ? nFlags : 0x41;
            item.fCool = 300.0f;
            item.fHeat = 290.0f;
            s.items.push_back(item);
        }
        // The returned pointer is into the document, not to the local s, so changes the test makes
        // through it are what the manager reads.
        EXPECT_TRUE(doc.AddSchedule(s));
        return doc.GetScheduleData(dwID);
    }

    // Each message box shown, as caption, colon and the first line of its text, so tests match
    // headings without the longer explanation.
    std::vector<QString> Prompts() const
    {
        std::vector<QString> texts;
        for (const auto& box : plat::script::MessageBoxes())
            texts.push_back(box.strCaption + ": " + box.strText.section(u'\n', 0, 0));
        return texts;
    }

    CJovDoc doc;
    FakeFrame frame;
    // Declared after frame, so the host pointer it receives already refers to a constructed
    // member.
    CVacationManager manager{&frame};
};

// One tick per row, from a fresh schedule on the established controller.
TEST_F(VacationTest, DecisionsOfOneTick)
{
    // One tick's setup and outcome. Setup is the leave and return offsets, the leave item's fired
    // and enabled flags, and the answers to queue. Outcome is the expected sends, prompt lines,
    // fired flags and schedule enable.
    struct Row
    {
        const char* what;
        std::int64_t leave, back;  // seconds from now
        bool leaveFired;
        bool leaveEnabled;
        std::vector<int> answers;
        int sends;                 // commands sent
        std::vector<std::string> prompts;
        bool firedLeave, firedReturn, enabled;
    } rows[] = {
        {"leave 3 minutes late is sent without asking", -180, 86400, false, true, {}, 2, {}, true, false, true},
        {"5 minutes 59 seconds late still counts as 5", -359, 86400, false, true, {}, 2, {}, true, false, true},
        {"6 minutes late asks; Send Now sends", -360, 86400, false, true, {plat::IDCUSTOM1}, 2,
         {"Vacation Schedule: The leave event for vacation schedule \"Ski week\" was missed."}, true, false, true},
        {"6 minutes late asks; a time-out sends", -360, 86400, false, true, {plat::IDTIMEOUT}, 2,
         {"Vacation Schedule: The leave event for vacation schedule \"Ski week\" was missed."}, true, false, true},
        {"6 minutes late asks; Disable disables", -360, 86400, false, true, {plat::IDCUSTOM2}, 0,
         {"Vacation Schedule: The leave event for vacation schedule \"Ski week\" was missed."}, false, false, false},
        {"both in the past and never left: disabled with a notice", -7200, -3600, false, true, {plat::IDOK}, 0,
         {"Schedule Missed: The vacation schedule \"Ski week\" occurs completely in the past."}, false, false, false},
        {"return due after the leave was sent", -86400, -60, true, true, {}, 2, {}, true, true, true},
        {"return due now while the leave never fired: deactivated silently", -86400, 0, false, false, {}, 0, {},
         false, false, false},
        {"nothing due yet", 60, 86400, false, true, {}, 0, {}, false, false, true},
    };
    // The rows pin the thresholds. Up to 5 minutes 59 seconds late, the leave is sent silently.
    // From 6 minutes late a prompt asks, and a time-out counts as Send Now. A sent leave is always
    // two commands.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row replaces the previous row's schedule with a fresh one, while the controllers
        // stay as SetUp left them.
        doc.RemoveElement(SCHEDULE);
        Elements::SScheduleData* s = AddVacation(SCHEDULE, r.leave, r.back);
        s->items[0].bFired = r.leaveFired;
        s->items[0].bEnabled = r.leaveEnabled;
        // Drops the boxes the previous row recorded before queueing this row's answers.
        plat::script::Reset();
        for (int a : r.answers)
            plat::script::PushMessageBoxAnswer(a);
        frame.sent.clear();

        manager.CheckVacationSchedules();

        EXPECT_EQ(int(frame.sent.size()), r.sends);
        std::vector<std::string> prompts;
        for (const QString& p : Prompts())
            prompts.push_back(p.toStdString());
        EXPECT_EQ(prompts, r.prompts);
        EXPECT_EQ(bool(s->items[0].bFired), r.firedLeave);
        EXPECT_EQ(bool(s->items[1].bFired), r.firedReturn);
        EXPECT_EQ(bool(s->bEnabled), r.enabled);
        // This one tick used every answer queued for it.
        EXPECT_EQ(plat::script::PendingAnswers(), 0);
    }
}

TEST_F(VacationTest, LeaveTurnsTheSchedulerOffAndWritesTheVacationSettingsReturnTurnsItOn)
{
    Elements::SScheduleData* s = AddVacation(SCHEDULE, -60, 86400, 0x25);
    manager.CheckVacationSchedules();
    // One minute past the return time, so the second tick fires the return.
    plat::SetNowOverride(T0 + 86400 + 60);
    manager.CheckVacationSchedules();

    const int cool = doc.GetScaledTemperature(300.0f);
    const int heat = doc.GetScaledTemperature(290.0f);
    // Expected payloads: leave writes day/night 4 and mode 32, return writes day/night 0 and mode
    // 64. Both use the scaled cool and heat of the items.
    const std::string leave = "stat 0 dn 4 cool " + std::to_string(cool) + " heat " + std::to_string(heat)
                              + " mode 32 fan 1";
    const std::string back = "stat 0 dn 0 cool " + std::to_string(cool) + " heat " + std::to_string(heat)
                             + " mode 64 fan 1";
    // Each event is a scheduler write followed by a thermostat write to the controller: scheduler
    // off on leave and back on at return.
    EXPECT_THAT(frame.sent, ElementsAre(Sent{CMD_WCS, KAZ, "scheduler 0"}, Sent{CMD_WAS, KAZ, leave},
                                        Sent{CMD_WCS, KAZ, "scheduler 1"}, Sent{CMD_WAS, KAZ, back}));
    EXPECT_TRUE(s->items[0].bFired && s->items[1].bFired);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(frame.Logged("1 CVacationManager::MarkFired()  marking schedule 0xa column 1 as fired"));
    EXPECT_THAT(frame.timer, ElementsAre(false, true, false, true)) << "the timer stops during each tick";
}

TEST_F(VacationTest, RelayModuleGetsTheRelayModeOfTheLowFlags)
{
    // Flags 0x23 on the relay module's schedule; the expected relay mode 3 comes from their low
    // bits, and no thermostat write is sent.
    AddVacation(SCHEDULE_RELAY, -60, 86400, 0x23);
    manager.CheckVacationSchedules();
    EXPECT_THAT(frame.sent, ElementsAre(Sent{CMD_WCS, RELAY, "scheduler 0"}, Sent{CMD_WDM, RELAY, "relay 0 mode 3"}));
    EXPECT_TRUE(frame.Logged("sending relay vacation schedule to dwTargetID = 0x2"));
}

TEST_F(VacationTest, RootNotReadyLogsOnceThenAsks)
{
    // KAZ_DOWN lacks the established status, so the first tick only logs and shows nothing.
    Elements::SScheduleData* s = AddVacation(SCHEDULE_DOWN, -60, 86400);
    manager.CheckVacationSchedules();
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(frame.Logged("root element of 0x3 not ready; automatically will retry once at next timer"));

    // The second tick asks, with Disable and Try Again buttons and a 60000 ms time-out; Try Again
    // sends nothing.
    plat::script::PushMessageBoxAnswer(plat::IDCUSTOM2); // Try Again
    manager.CheckVacationSchedules();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_THAT(Prompts()[0].toStdString(),
                HasSubstr("The vacation schedule \"Other\" cannot be sent because the controller"));
    EXPECT_EQ(plat::script::MessageBoxes()[0].customButtons, (QStringList{"Disable", "Try Again"}));
    EXPECT_EQ(plat::script::MessageBoxes()[0].nTimeoutMs, 60000);

    manager.CheckVacationSchedules(); // silent again
    EXPECT_EQ(Prompts().size(), 1u);
    plat::script::PushMessageBoxAnswer(plat::IDCUSTOM1); // Disable
    manager.CheckVacationSchedules();
    EXPECT_EQ(Prompts().size(), 2u);
    EXPECT_FALSE(s->bEnabled);
    // Disabling the schedule notifies the views once, with the schedule ID as hint.
    EXPECT_THAT(frame.hints, ElementsAre(SCHEDULE_DOWN));
    EXPECT_TRUE(frame.sent.empty());
}

TEST_F(VacationTest, OfflineGoOnlineSendsNothingThisTickAndSendsAtTheNext)
{
    AddVacation(SCHEDULE, -60, 86400);
    g_bWorkOffline = true;
    // Go Online is the first custom button. The frame records the switch to online, but this tick
    // still sends nothing.
    plat::script::PushMessageBoxAnswer(plat::IDCUSTOM1);
    manager.CheckVacationSchedules();
    EXPECT_THAT(frame.offlineCalls, ElementsAre(false));
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_EQ(plat::script::MessageBoxes()[0].customButtons, (QStringList{"Go Online", "Disable"}));

    // Now online, the same due leave goes out as its two commands with no further prompt.
    manager.CheckVacationSchedules();
    EXPECT_EQ(frame.sent.size(), 2u);
    EXPECT_EQ(plat::script::MessageBoxes().size(), 1u) << "online: no prompt";
}

TEST_F(VacationTest, OfflineDisableDisablesEveryScheduleThatComesDueForTheRestOfTheRun)
{
    Elements::SScheduleData* first = AddVacation(SCHEDULE, -60, 86400);
    Elements::SScheduleData* later = AddVacation(SCHEDULE_RELAY, 3600, 86400);
    g_bWorkOffline = true;
    // Disable on the offline prompt sets a manager-wide flag that outlasts this tick.
    plat::script::PushMessageBoxAnswer(plat::IDCUSTOM2);
    manager.CheckVacationSchedules();
    EXPECT_TRUE(manager.IsDisableAll());
    EXPECT_FALSE(first->bEnabled);
    EXPECT_TRUE(later->bEnabled) << "not due yet";

    g_bWorkOffline = false;
    // An hour on, the second schedule's leave is due. Although back online, it is disabled without
    // a prompt or a send.
    plat::SetNowOverride(T0 + 3600);
    manager.CheckVacationSchedules();
    EXPECT_FALSE(later->bEnabled);
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_EQ(plat::script::MessageBoxes().size(), 1u);
}

TEST_F(VacationTest, RefusedSendsAreNotFiredAndGoOutAtTheNextTick)
{
    Elements::SScheduleData* s = AddVacation(SCHEDULE, -60, 86400);
    // Every send in this tick returns 0, so the leave stays unfired and is logged for retry.
    frame.bRefuse = true;
    manager.CheckVacationSchedules();
    EXPECT_FALSE(s->items[0].bFired);
    EXPECT_TRUE(frame.Logged("vacation event of schedule 0xa column 0 was not sent; trying again at next timer"));

    frame.bRefuse = false;
    frame.sent.clear();
    manager.CheckVacationSchedules();
    EXPECT_EQ(frame.sent.size(), 2u);
    EXPECT_TRUE(s->items[0].bFired);
}

TEST_F(VacationTest, AFailedReplyMakesTheEventDueAgain)
{
    Elements::SScheduleData* s = AddVacation(SCHEDULE, -60, 86400);
    manager.CheckVacationSchedules();
    ASSERT_TRUE(s->items[0].bFired);
    auto reply = [](int nSequence, int nResult) {
        auto r = std::make_unique<SCommandRequest>();
        r->nSequence = nSequence;
        r->nResult = nResult;
        r->pData = std::make_unique<SKazStatWrite>();
        return r;
    };
    // The fake frame numbered the leave's two commands 1 and 2; replies find their event by these
    // numbers.
    manager.OnCmd_WCS(reply(1, 1));   // the scheduler write went through
    // A result of 0 on the thermostat write clears the leave's fired flag, so the next tick sends
    // it again.
    manager.OnCmd_WAS(reply(2, 0));   // the thermostat write did not
    EXPECT_FALSE(s->items[0].bFired);
    EXPECT_TRUE(frame.Logged("controller did not take schedule 0xa column 0 (result 0); it is due again"));
    manager.OnSendResult(2, 0);   // an unknown or repeated sequence number changes nothing

    frame.sent.clear();
    manager.CheckVacationSchedules();
    EXPECT_EQ(frame.sent.size(), 2u);
    EXPECT_TRUE(s->items[0].bFired);
    // The re-sent commands were numbered 3 and 4; successful results leave the event fired.
    manager.OnSendResult(3, 1);
    manager.OnSendResult(4, 1);
    EXPECT_TRUE(s->items[0].bFired);
}

// An event whose time was never set is not due: nothing is sent, nothing is
// asked, and the schedule stays as it was.
TEST_F(VacationTest, AnEventWithoutATimeIsNotDue)
{
    Elements::SScheduleData* s = AddVacation(SCHEDULE, -60, 86400);
    for (Elements::SScheduleItem& item : s->items)
        item.dtTime = Elements::SScheduleItem().dtTime;
    manager.CheckVacationSchedules();
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_TRUE(plat::script::MessageBoxes().empty());
    EXPECT_TRUE(s->bEnabled);
    EXPECT_FALSE(s->items[0].bFired);

    // A leave that is due goes out although the return has no time yet: an
    // unset return does not make the schedule lie in the past.
    s->items[0].dtTime = plat::COleDateTime(Ole(T0 - 60));
    manager.CheckVacationSchedules();
    EXPECT_EQ(frame.sent.size(), 2u);
    EXPECT_TRUE(s->items[0].bFired);
    EXPECT_TRUE(s->bEnabled);
    EXPECT_TRUE(plat::script::MessageBoxes().empty());
}

} // namespace
