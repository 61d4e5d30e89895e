/*
 * Tests how the document keeps schedules attached to elements: attaching and detaching, changed
 * flags and their counts, controller capacity, and the per-controller schedule and vacation lists
 * built for download. `SetUp` builds one fixed element tree. Each test then adds schedules with
 * `AddSchedule` and attaches them before calling the method under test, because the counts and
 * lists are read from the attachments. Failures inside the document are checked through the trace
 * lines it writes, and redraw requests through the host calls it records.
 */
#include "DocTestSupport.h"

#include "model/Elements.h"
#include "model/ScheduleListItem.h"
#include "platform/Time.h"
#include "res/StringIds.h"

using namespace Elements;
using mtest::DocTest;

namespace {

// Builds one schedule entry. Every entry shares the same flags and time, so the list tests can
// check that these two values pass into the built lists unchanged.
SScheduleItem Item(int nEvent, bool bEnabled, float fCool = 0.0f, float fHeat = 0.0f, int nDays = 0x7F)
{
    SScheduleItem item;
    item.nEvent = nEvent;
    item.bEnabled = bEnabled ? 1 : 0;
    item.nDays = nDays;
    item.nFlags = 0x40;
    item.fCool = fCool;
    item.fHeat = fHeat;
    item.dtTime = plat::COleDateTime(0.25);
    return item;
}

// A KAZ line owner 0x10 (established) with wired thermostats 0x11 (address
// 3) and 0x12 (address 7), a relay module 0x13, a DAX controller 0x20 (not
// established) with thermostat 0x21, and a web relay 0x30 with its schedule 0x31.
class DocScheduleListsTest : public DocTest
{
protected:
    // Only the first controller gets a connection status of established and an online flag. The
    // second controller keeps its defaults, which the list tests rely on to leave it out.
    void SetUp() override
    {
        DocTest::SetUp();
        auto kaz = std::make_unique<SControllerKazData>(0x10);
        kaz->wNetworkAddress = 1;
        kaz->nModel = 16;
        kaz->status.nValidMask = 0x21;
        kaz->status.nConnectionStatus = IDS_CONN_ESTABLISHED;
        kaz->status.bOnline = 1;
        ASSERT_TRUE(doc.AddElement(std::move(kaz)));
        AddStat(0x11, 0x10, 3);
        AddStat(0x12, 0x10, 7);
        auto relay = std::make_unique<SControllerRelayData>(0x13);
        relay->dwParentID = 0x10;
        ASSERT_TRUE(doc.AddElement(std::move(relay)));
        ASSERT_TRUE(doc.AddElement(std::make_unique<SControllerDaxData>(0x20)));
        AddStat(0x21, 0x20, 1);
        auto web = std::make_unique<SWebRelayData>(0x30);
        ASSERT_TRUE(doc.AddElement(std::move(web)));
        auto webSchedule = std::make_unique<SScheduleWebRelayData>(0x31);
        webSchedule->dwParentID = 0x30;
        ASSERT_TRUE(doc.AddElement(std::move(webSchedule)));
    }

    void AddStat(uint32_t dwID, uint32_t dwParent, int nAddress)
    {
        auto stat = std::make_unique<SThermostatData>(dwID);
        stat->dwParentID = dwParent;
        stat->nAddress = nAddress;
        ASSERT_TRUE(doc.AddElement(std::move(stat)));
    }

    // Returns a raw pointer taken before ownership moves to the document. Tests later write flags
    // through it and expect the document to see them, relying on the document holding this same
    // object.
    SScheduleData* AddSchedule(uint32_t dwID, int nKind, bool bEnabled, std::vector<SScheduleItem> items,
                               int nTarget = -1)
    {
        auto schedule = std::make_unique<SScheduleData>(dwID);
        schedule->nKind = nKind;
        schedule->bEnabled = bEnabled ? 1 : 0;
        schedule->nTarget = nTarget;
        schedule->items = std::move(items);
        SScheduleData* p = schedule.get();
        EXPECT_TRUE(doc.AddElement(std::move(schedule)));
        return p;
    }
};

TEST_F(DocScheduleListsTest, AttachingAndDetaching)
{
    // An empty schedule is enough for attaching; `SetModifiedFlag(false)` then lets the attach
    // show that it marks the document modified.
    SScheduleData* pSchedule = AddSchedule(0x40, 2, true, {});
    doc.SetModifiedFlag(false);

    EXPECT_TRUE(doc.AttachSchedule(0x11, 0x40));
    EXPECT_TRUE(pSchedule->bChanged);
    EXPECT_TRUE(doc.IsModified());
    // Attaching a schedule that is already attached returns false and adds no second entry.
    EXPECT_FALSE(doc.AttachSchedule(0x11, 0x40));   // twice: one entry
    std::vector<uint32_t> ids;
    EXPECT_TRUE(doc.GetSchedules(0x11, ids));
    EXPECT_EQ(ids, std::vector<uint32_t>({0x40}));
    EXPECT_TRUE(doc.IsScheduleAttached(0x11, 0x40));
    EXPECT_FALSE(doc.IsScheduleAttached(0x12, 0x40));
    // The web relay's schedule is its child, not an entry in a list, so it never counts as
    // attached.
    EXPECT_FALSE(doc.IsScheduleAttached(0x30, 0x31));
    EXPECT_FALSE(doc.GetSchedules(0x30, ids));
    EXPECT_FALSE(doc.AttachSchedule(0x11, 0x99));   // unknown schedule

    // A web relay keeps no list: its schedule is marked changed all the same.
    EXPECT_FALSE(doc.AttachSchedule(0x30, 0x31));
    EXPECT_TRUE(doc.GetScheduleWebRelayData(0x31)->bChanged);

    doc.SetModifiedFlag(false);
    trace.lines.clear();
    EXPECT_TRUE(doc.DetachSchedule(0x11, 0x40));
    EXPECT_FALSE(doc.IsScheduleAttached(0x11, 0x40));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(trace.lines.isEmpty());

    doc.SetModifiedFlag(false);
    // The document is still marked modified even though detaching fails. The two trace lines
    // record first the missing list, then the missing entry.
    EXPECT_FALSE(doc.DetachSchedule(0x30, 0x31));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(trace.lines,
              QStringList({"4 CJovDoc::DetachSchedule()  unable to get schedule list for dwParentID = 0x30",
                           "4 CJovDoc::DetachSchedule()  schedule 0x31 not found in list for dwParentID = 0x30"}));
    trace.lines.clear();
    EXPECT_FALSE(doc.DetachSchedule(0x11, 0x40));
    EXPECT_EQ(trace.lines,
              QStringList({"4 CJovDoc::DetachSchedule()  schedule 0x40 not found in list for dwParentID = 0x11"}));
}

TEST_F(DocScheduleListsTest, MultiEventScheduleAndCapacity)
{
    AddSchedule(0x40, 5, true, {});
    AddSchedule(0x41, 3, true, {});
    doc.AttachSchedule(0x11, 0x40);
    // With only the kind-5 schedule attached, the element does not count as having a multi-event
    // schedule; adding the kind-3 schedule makes it count.
    EXPECT_FALSE(doc.ElementHasMultiEventSchedule(0x11));
    doc.AttachSchedule(0x11, 0x41);
    EXPECT_TRUE(doc.ElementHasMultiEventSchedule(0x11));
    trace.lines.clear();
    EXPECT_FALSE(doc.ElementHasMultiEventSchedule(0x30));
    EXPECT_EQ(trace.lines,
              QStringList({"4 CJovDoc::ElementHasMultiEventSchedule()  unable to get schedules of parent dwID = 0x30"}));

    // Pairs of KAZ model number and expected thermostat capacity. Models 8 and 0 give no capacity.
    const std::pair<int, int> models[] = {{2, 32}, {32, 32}, {16, 16}, {8, 0}, {0, 0}};
    for (auto [nModel, nCount] : models) {
        doc.GetControllerKazData(0x10)->nModel = nModel;
        EXPECT_EQ(doc.GetControllerMaxStatCount(0x10), nCount) << nModel;
    }
    // The DAX controller reports 32 without any model having been set on it.
    EXPECT_EQ(doc.GetControllerMaxStatCount(0x20), 32);
    trace.lines.clear();
    // The relay module is not a KAZ controller, so the lookup fails, returns 0 and writes a trace
    // line.
    EXPECT_EQ(doc.GetControllerMaxStatCount(0x13), 0);
    EXPECT_EQ(trace.lines,
              QStringList({"4 CJovDoc::GetControllerMaxStatCount()  unable to get ControllerKAZ object for dwID = 0x13"}));
}

TEST_F(DocScheduleListsTest, ChangedMarksAndCounts)
{
    AddSchedule(0x40, 2, true, {});
    AddSchedule(0x41, 2, true, {});
    AddSchedule(0x42, 2, true, {});
    doc.AttachSchedule(0x10, 0x40);
    doc.AttachSchedule(0x11, 0x41);
    doc.AttachSchedule(0x12, 0x41);
    doc.AttachSchedule(0x13, 0x42);
    doc.AttachSchedule(0x21, 0x42);
    // Attaching marks each schedule changed, so changed schedules exist before any flag is set by
    // hand.
    EXPECT_TRUE(doc.HasChangedSchedules());

    int nController = 0;
    int nStats = 0;
    doc.CountChangedSchedules(0x10, nController, nStats);
    EXPECT_EQ(nController, 1);
    // Schedule 0x41 is on both thermostats, so it adds 2 to the thermostat count; the controller's
    // own 0x40 adds 1 to the controller count.
    EXPECT_EQ(nStats, 2);   // one schedule on two thermostats counts twice
    doc.CountChangedSchedules(0x13, nController, nStats);   // no controller: nothing
    // The counts are not reset for an element that is not a controller; the previous 1 is left in
    // place.
    EXPECT_EQ(nController, 1);
    int nRelay = 5;
    doc.CountChangedRelaySchedules(0x13, nRelay);
    // The counter is added to rather than overwritten: it starts at 5 and reads 6 after one
    // changed relay schedule.
    EXPECT_EQ(nRelay, 6);

    int n[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    // All nine outputs start at 9, so each value checked below must have been written by the call.
    EXPECT_EQ(doc.GetScheduleCounts(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8]), 5);
    // controllers, not established, relay modules, web relays, 0, controller,
    // thermostat and relay-module schedules, 0
    EXPECT_EQ(std::vector<int>(n, n + 9), std::vector<int>({2, 1, 1, 1, 0, 1, 3, 1, 0}));

    // Clearing after a download: the schedules of the targets sent to (a
    // controller's own and its thermostats'), nothing else.
    host.calls.clear();
    doc.SetModifiedFlag(false);
    doc.GetScheduleWebRelayData(0x31)->bChanged = 1;
    doc.ClearScheduleChangedFlags({0x10});
    EXPECT_FALSE(doc.GetScheduleData(0x40)->bChanged);
    EXPECT_FALSE(doc.GetScheduleData(0x41)->bChanged);
    // Schedule 0x42 is still marked changed: it belongs to the relay module and the DAX
    // thermostat, neither of which is a target of this call.
    EXPECT_TRUE(doc.GetScheduleData(0x42)->bChanged) << "the relay module's and the DAX thermostat's";
    EXPECT_TRUE(doc.GetScheduleWebRelayData(0x31)->bChanged) << "web relays are not downloaded";
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(host.calls, QStringList({"redraw tree"}));
    // The changed flag belongs to the schedule, not to the attachment. Clearing it through the
    // relay module also clears it for the DAX thermostat, leaving no changed schedule.
    doc.ClearScheduleChangedFlags({0x13});
    EXPECT_FALSE(doc.HasChangedSchedules());
    EXPECT_TRUE(doc.GetScheduleWebRelayData(0x31)->bChanged);

    // A changed web relay schedule is not a changed controller schedule.
    doc.GetScheduleWebRelayData(0x31)->bChanged = 1;
    EXPECT_FALSE(doc.HasChangedSchedules());
}

TEST_F(DocScheduleListsTest, ScheduleListsHoldTheEnabledEventsOfEstablishedOwners)
{
    doc.SetTemperatureScale(IDS_SCALE_FAHRENHEIT);
    // Setpoints are stored in internal units, and the built list is expected to give them back as
    // 72 and 68 on the Fahrenheit scale.
    const float f72 = CJovDoc::GetInternalTemperature(72, IDS_SCALE_FAHRENHEIT);
    const float f68 = CJovDoc::GetInternalTemperature(68, IDS_SCALE_FAHRENHEIT);
    // Event 1 is disabled and left out, so this schedule contributes two entries to the controller
    // list.
    AddSchedule(0x40, 2, true, {Item(0, true, f72, f68), Item(1, false), Item(2, true, f72, f68, 0x3E)});
    AddSchedule(0x41, 4, true, {Item(0, true, f72, f68)});
    AddSchedule(0x42, 1, false, {Item(0, true)});              // disabled schedule
    AddSchedule(0x43, 5, true, {Item(0, true), Item(1, true)});  // vacation: none
    AddSchedule(0x44, 6, true, {Item(3, true)}, 2);             // relay module's, target relay 2
    AddSchedule(0x45, 2, true, {Item(0, true)});
    doc.AttachSchedule(0x10, 0x40);
    doc.AttachSchedule(0x11, 0x41);
    doc.AttachSchedule(0x11, 0x42);
    doc.AttachSchedule(0x12, 0x43);
    doc.AttachSchedule(0x13, 0x44);
    // Schedule 0x45 sits under a controller that is not established, so it appears in no list even
    // though it is attached twice.
    doc.AttachSchedule(0x21, 0x45);   // under the DAX controller, which is not established
    doc.AttachSchedule(0x20, 0x45);

    CJovDoc::ScheduleLists lists;
    int nTotal = -1;
    int nSecond = -1;
    doc.BuildScheduleLists(lists, false, nTotal, nSecond);
    // The total is 4: three entries for the KAZ controller and one for the relay module. Disabled
    // schedules, vacation schedules and the DAX controller's schedule add nothing.
    EXPECT_EQ(nTotal, 4);
    EXPECT_EQ(nSecond, 0);
    ASSERT_EQ(lists.size(), 2u);   // the KAZ controller and the relay module; no DAX, no web relay

    const auto& kaz = lists.at(0x10);
    ASSERT_EQ(kaz.size(), 3u);
    struct Expected
    {
        uint16_t wAddress, wKind;
        int nPerDay, nDays, nCool, nHeat;
    };
    // The controller's own entries come first with address 0, then thermostat 0x11's at its
    // address 3. The test expects 8 events per day for that thermostat's schedule, whose kind is
    // 4, and 4 for the kind-2 schedule.
    const Expected expected[] = {{0, 1, 4, 0x7F, 72, 68}, {0, 1, 4, 0x3E, 72, 68}, {3, 1, 8, 0x7F, 72, 68}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(kaz[i].wAddress, expected[i].wAddress) << i;
        EXPECT_EQ(kaz[i].wOwnerKind, expected[i].wKind) << i;
        EXPECT_EQ(kaz[i].nEventsPerDay, expected[i].nPerDay) << i;
        EXPECT_EQ(kaz[i].nDays, expected[i].nDays) << i;
        EXPECT_EQ(kaz[i].nCool, expected[i].nCool) << i;
        EXPECT_EQ(kaz[i].nHeat, expected[i].nHeat) << i;
        EXPECT_EQ(kaz[i].nFlags, 0x40);
        EXPECT_EQ(kaz[i].dtTime, plat::COleDateTime(0.25));
    }
    const auto& relay = lists.at(0x13);
    ASSERT_EQ(relay.size(), 1u);
    // A relay module's entry carries the schedule's target relay as its address, and owner kind 2
    // rather than 1.
    EXPECT_EQ(relay[0].wAddress, 2);
    EXPECT_EQ(relay[0].wOwnerKind, 2);
    EXPECT_EQ(relay[0].nEventsPerDay, 4);
}

TEST_F(DocScheduleListsTest, ChangedOnlyListsOwnersWithAChangeAndThenAllTheirSchedules)
{
    SScheduleData* pOwn = AddSchedule(0x40, 2, true, {Item(0, true)});
    SScheduleData* pStat = AddSchedule(0x41, 2, true, {Item(0, true), Item(1, true)});
    SScheduleData* pRelay = AddSchedule(0x44, 2, true, {Item(0, true)}, 1);
    doc.AttachSchedule(0x10, 0x40);
    doc.AttachSchedule(0x11, 0x41);
    doc.AttachSchedule(0x13, 0x44);
    // Attaching marked all three as changed, so they are cleared here to start with nothing
    // changed.
    pOwn->bChanged = pStat->bChanged = pRelay->bChanged = 0;

    CJovDoc::ScheduleLists lists;
    int nTotal = 0;
    int nSecond = 0;
    doc.BuildScheduleLists(lists, true, nTotal, nSecond);
    // In changed-only mode, with no changed schedule, no owner is listed and the total is 0.
    EXPECT_TRUE(lists.empty());
    EXPECT_EQ(nTotal, 0);

    pStat->bChanged = 1;   // a thermostat's change brings in its controller, unchanged schedules too
    doc.BuildScheduleLists(lists, true, nTotal, nSecond);
    ASSERT_EQ(lists.size(), 1u);
    // The list holds the controller's own schedule and the thermostat's two events. The relay
    // module stays out because its schedule is unchanged.
    EXPECT_EQ(lists.at(0x10).size(), 3u);
    EXPECT_EQ(nTotal, 3);
}

TEST_F(DocScheduleListsTest, VacationListsHoldTheDueEventsOfTwoItemSchedules)
{
    // 2026-03-10 12:00 local.
    plat::SYSTEMTIME now{2026, 3, 2, 10, 12, 0, 0, 0};
    // Fixing the current time makes which vacation items count as due repeatable from run to run.
    plat::SetNowOverride(plat::SecondsFromLocalTime(now));
    double dNow = 0.0;
    ASSERT_TRUE(plat::SystemTimeToVariantTime(now, dNow));
    // One minute as a fraction of a day, the unit of these date values.
    const double dMinute = 1.0 / 1440.0;

    // Builds a vacation schedule of kind 5, one enabled item per time, with internal setpoints of
    // 300 and 290.
    auto vacation = [&](uint32_t dwID, std::vector<double> times, bool bEnabled = true) {
        std::vector<SScheduleItem> items;
        for (size_t i = 0; i < times.size(); ++i) {
            SScheduleItem item = Item(static_cast<int>(i), true, 300.0f, 290.0f);
            item.dtTime = plat::COleDateTime(times[i]);
            items.push_back(item);
        }
        return AddSchedule(dwID, 5, bEnabled, items);
    };
    // An item timed exactly at the current time counts as due.
    SScheduleData* pDue = vacation(0x40, {dNow - dMinute, dNow});           // both due
    vacation(0x41, {dNow - dMinute, dNow + dMinute});                       // one due, one a minute ahead
    // Only schedules with exactly two items are looked at, so three past items yield nothing.
    vacation(0x42, {dNow - 1, dNow - 1, dNow - 1});                         // three items: none
    vacation(0x43, {dNow - 1, dNow - 1}, false);                            // disabled: none
    SScheduleData* pRelay = vacation(0x44, {dNow - 1, dNow - 1});
    // An item already marked fired and an item that is disabled are both skipped, leaving this
    // relay module with nothing due.
    pRelay->items[0].bFired = 1;                                           // already sent
    pRelay->items[1].bEnabled = 0;                                         // disabled item
    AddSchedule(0x45, 2, true, {Item(0, true), Item(1, true)});            // no vacation
    vacation(0x46, {dNow - 1, dNow - 1});                                   // on a DAX controller: not looked at
    doc.AttachSchedule(0x10, 0x40);
    doc.AttachSchedule(0x10, 0x41);
    doc.AttachSchedule(0x10, 0x42);
    doc.AttachSchedule(0x10, 0x43);
    doc.AttachSchedule(0x10, 0x45);
    doc.AttachSchedule(0x13, 0x44);
    doc.AttachSchedule(0x20, 0x46);
    // The scale is set after the schedules are built and is applied when the list is built, so 300
    // and 290 come out as 27 and 17 on the Celsius scale.
    doc.SetTemperatureScale(IDS_SCALE_CELSIUS);

    CJovDoc::VacationLists lists;
    // Returns the number of due entries over all owners: two from 0x40 and one from 0x41.
    EXPECT_EQ(doc.BuildVacationLists(lists), 3);
    ASSERT_EQ(lists.size(), 1u);   // the relay module has nothing due and is left out
    const auto& due = lists.at(0x10);
    // Entries follow schedule order, then item order within each schedule.
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0].dwScheduleID, 0x40u);
    EXPECT_EQ(due[0].nEvent, 0);
    EXPECT_EQ(due[1].dwScheduleID, 0x40u);
    EXPECT_EQ(due[1].nEvent, 1);
    EXPECT_EQ(due[1].dtTime, pDue->items[1].dtTime);
    EXPECT_EQ(due[2].dwScheduleID, 0x41u);
    EXPECT_EQ(due[2].nHeat, 17);
    EXPECT_EQ(due[2].nCool, 27);
}

} // namespace
