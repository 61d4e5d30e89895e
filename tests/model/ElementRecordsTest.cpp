/*
 * Tests for the element record types, one behaviour per test case. The cases cover the type bit
 * and default name each kind reports, the defaults constructors set, how IsEstablished decides for
 * each connection root, and what Reset clears and keeps. They also cover what copying carries
 * over, the capped status history, storing event and day-page replies by number, schedule item
 * equality, and image file names. Each case builds its own records, so no state passes between
 * cases and they may run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "model/Elements.h"
#include "res/StringIds.h"

using namespace Elements;

namespace {

// Converting to std::string lets EXPECT_EQ compare directly against string literals and print
// readable text when a check fails.
std::string Str(const QString& s)
{
    return s.toStdString();
}

// One row of the per-kind table: a factory that returns the record through its SDataHeader base,
// the type value GetType must report, and the name the constructor is expected to set.
struct KindRow
{
    std::function<std::unique_ptr<SDataHeader>()> make;
    uint32_t type;
    const char* name;
};

// Builds a factory that constructs T with id 7 and returns it as SDataHeader, so every kind fits
// in one table and is only inspected through the base interface.
template <class T>
std::function<std::unique_ptr<SDataHeader>()> Maker()
{
    return [] { return std::unique_ptr<SDataHeader>(new T(7)); };
}

} // namespace

TEST(ElementRecords, TypeBitAndNameAtConstructionOfEveryKind)
{
    // Every row expects id 7 and an empty setPending. The kinds down to SPovYilData expect an
    // empty name, while each page kind after it expects a fixed title.
    const KindRow rows[] = {
        {Maker<SControllerKazData>(), ET_CONTROLLER_KAZ, ""},
        {Maker<SControllerRelayData>(), ET_CONTROLLER_RELAY, ""},
        {Maker<SThermostatData>(), ET_THERMOSTAT, ""},
        {Maker<SScheduleData>(), ET_SCHEDULE, ""},
        {Maker<SControllerDaxData>(), ET_CONTROLLER_DAX, ""},
        {Maker<SWebRelayData>(), ET_WEB_RELAY, ""},
        {Maker<SScheduleWebRelayData>(), ET_SCHEDULE_WEB_RELAY, ""},
        {Maker<SLocationData>(), ET_LOCATION, ""},
        {Maker<SPovYilData>(), ET_POVYIL, ""},
        {Maker<SPovYilScheduleData>(), ET_POVYIL_SCHEDULE, "Weekly Schedule"},
        {Maker<SPovYilVacationData>(), ET_POVYIL_VACATION, "Vacation Schedule"},
        {Maker<SPovYilEventData>(), ET_POVYIL_EVENT, "Events"},
        {Maker<SPovYilWeatherData>(), ET_POVYIL_WEATHER, "Weather"},
        {Maker<SPovYilAlertsData>(), ET_POVYIL_ALERTS, "Alerts"},
        {Maker<SPovYilAlertDelaysData>(), ET_POVYIL_ALERT_DELAYS, "Alert Delays"},
        {Maker<SPovYilConfigBasicData>(), ET_POVYIL_CONFIG_BASIC, "Basic Config"},
        {Maker<SPovYilDateTimeData>(), ET_POVYIL_DATE_TIME, "Date-Time"},
        {Maker<SPovYilEmailData>(), ET_POVYIL_EMAIL, "Email Settings"},
        {Maker<SPovYilNetworkData>(), ET_POVYIL_NETWORK, "Network Settings"},
        {Maker<SPovYilDipSwitchesData>(), ET_POVYIL_DIP_SWITCHES, "Switches"},
        {Maker<SPovYilRemoteData>(), ET_POVYIL_REMOTE, "Remote Sensors"},
        {Maker<SPovYilRelayData>(), ET_POVYIL_RELAY, "Humidity/Relays"},
        {Maker<SCustomUrlData>(), ET_CUSTOM_URL, "URL"},
    };
    // Collects the type bits of all earlier rows; a row whose value overlaps any earlier one
    // fails, so together the 23 kinds in the table are checked to share no bits.
    uint32_t seen = 0;
    for (const auto& row : rows) {
        const auto record = row.make();
        EXPECT_EQ(record->GetType(), row.type) << row.name;
        EXPECT_EQ(record->dwID, 7u) << row.name;
        // The failure message prints the type in hex because the name is the value under test here
        // and may itself be wrong.
        EXPECT_EQ(Str(record->strName), row.name) << std::hex << row.type;
        EXPECT_TRUE(record->setPending.empty());
        EXPECT_EQ(seen & row.type, 0u) << "type bit used twice: " << std::hex << row.type;
        seen |= row.type;
    }
    // SPovYilGraphData is checked apart from the table and built without an id; a plain
    // SDataHeader reports type 0.
    EXPECT_EQ(SPovYilGraphData().GetType(), ET_POVYIL_GRAPH);
    EXPECT_EQ(SDataHeader().GetType(), 0u);
}

TEST(ElementRecords, ConstructionDefaults)
{
    const SPovYilData stat(1);
    // The address starts as AF_INET with port and address zero, whereas the web relay below
    // defaults to port 80.
    EXPECT_EQ(stat.addr.sin_family, AF_INET);
    EXPECT_EQ(stat.addr.sin_port, 0);
    EXPECT_EQ(stat.addr.sin_addr.s_addr, 0u);
    // The IDS_CONN_* constants are compared as int, the type the connection status fields hold.
    EXPECT_EQ(stat.nConnectionStatus, int(IDS_CONN_UNKNOWN));
    EXPECT_EQ(stat.nLoginState, 0);
    EXPECT_EQ(stat.nModelCode, 0);
    // With no status records added yet there is no current status, and the four optional slots
    // stay empty until something fills them.
    EXPECT_EQ(stat.GetCurrentStatus(), nullptr);
    EXPECT_FALSE(stat.pClockScheduler || stat.pLedStates || stat.pCloudServer || stat.pCloudTiming);

    const SWebRelayData relay(2);
    EXPECT_EQ(relay.addr.sin_port, 80);
    EXPECT_EQ(relay.addr.sin_family, AF_INET);
    EXPECT_EQ(relay.wConnectionKind, 1024);
    EXPECT_EQ(relay.AdjustForDST, 1);
    EXPECT_EQ(relay.status.nConnectionStatus, int(IDS_CONN_UNKNOWN));
    EXPECT_EQ(relay.status.nValidMask, 0);
    // All four relay and input states start at -1, the same value Reset restores in the test
    // further down.
    for (int state : {relay.status.nRelay1State, relay.status.nRelay2State, relay.status.nInput1State,
                      relay.status.nInput2State})
        EXPECT_EQ(state, -1);
    EXPECT_EQ(relay.schedule.dwID, 0u);
    EXPECT_TRUE(relay.schedule.items.empty());

    const SScheduleWebRelayItem relayItem;
    EXPECT_EQ(relayItem.nEvent, -1);
    EXPECT_EQ(relayItem.nAction, 0);
    // Schedule item times start with null status rather than as a zero date.
    EXPECT_EQ(relayItem.dtTime.GetStatus(), plat::COleDateTime::null);
    // An exact float comparison is fine here because both sides come from the same 0.2f literal.
    EXPECT_EQ(relayItem.fPulse, 0.2f);

    const SControllerKazData kaz(3);
    EXPECT_EQ(kaz.bAdjustForDST, 1);
    EXPECT_EQ(kaz.wConnectionKind, 0);
    EXPECT_EQ(kaz.status.nConnectionStatus, int(IDS_CONN_UNKNOWN));
    EXPECT_EQ(kaz.modem.bToneDialling, 1);
    EXPECT_EQ(kaz.modem.nSpeakerVolume, 0);
    EXPECT_EQ(kaz.wNetworkAddress, 0);

    const SControllerRelayData module(4);
    // Checks every element of the relay state array, not only the first.
    for (int state : module.status.nRelayStates)
        EXPECT_EQ(state, -1);

    const SScheduleData schedule(5);
    EXPECT_EQ(schedule.nTarget, -1);
    const SScheduleItem item;
    EXPECT_EQ(item.nEvent, -1);
    EXPECT_EQ(item.dtTime.GetStatus(), plat::COleDateTime::null);
    EXPECT_EQ(item.nFlags, 0);
    EXPECT_EQ(item.fCool, 0.0f);
    EXPECT_EQ(item.fHeat, 0.0f);

    // The date-time page starts its clock offset at the largest int rather than 0, and the weather
    // page starts both outdoor readings at 255.
    EXPECT_EQ(SPovYilDateTimeData(6).nClockOffset, 2147483647);
    const SPovYilWeatherData weather(7);
    EXPECT_EQ(weather.nOutdoorTemperature, 255);
    EXPECT_EQ(weather.nOutdoorHumidity, 255);
}

TEST(ElementRecords, IsEstablishedOfEveryConnectionRoot)
{
    struct Row
    {
        const char* what;
        std::function<std::unique_ptr<STarget>()> make;
        bool established;
    };
    // Each helper returns a factory that captures its arguments by value, so the factory stays
    // valid after the helper returns and builds a fresh record each time a row runs.
    const auto stat = [](int status, int model) {
        return [=] {
            auto p = std::make_unique<SPovYilData>(1);
            p->nConnectionStatus = status;
            p->nModelCode = model;
            // The record is returned as STarget, so each expectation only holds if IsEstablished
            // dispatches to the derived kind.
            return std::unique_ptr<STarget>(std::move(p));
        };
    };
    const auto relay = [](int mask, int status) {
        return [=] {
            auto p = std::make_unique<SWebRelayData>(1);
            p->status.nValidMask = mask;
            p->status.nConnectionStatus = status;
            return std::unique_ptr<STarget>(std::move(p));
        };
    };
    const auto kaz = [](int mask, int status, uint8_t online) {
        return [=] {
            auto p = std::make_unique<SControllerKazData>(1);
            p->status.nValidMask = mask;
            p->status.nConnectionStatus = status;
            p->status.bOnline = online;
            return std::unique_ptr<STarget>(std::move(p));
        };
    };
    const auto dax = [](int mask, int status, uint8_t online) {
        return [=] {
            auto p = std::make_unique<SControllerDaxData>(1);
            p->status.nValidMask = mask;
            p->status.nConnectionStatus = status;
            p->status.bOnline = online;
            return std::unique_ptr<STarget>(std::move(p));
        };
    };
    // The rows pin down the rules per kind. A thermostat needs an established status and a model
    // code other than 1 (0 and 2 both pass). A web relay needs mask bit 0x02 and any status but
    // disconnected, so unknown and pending count. KAZ needs bits 0x01 and 0x20, an established
    // status and bOnline. DAX needs bOnline along with the full mask and an established status.
    const Row rows[] = {
        {"target base", [] { return std::make_unique<STarget>(1); }, false},
        {"stat established, POV32", stat(IDS_CONN_ESTABLISHED, 2), true},
        {"stat established, model not yet known", stat(IDS_CONN_ESTABLISHED, 0), true},
        {"stat established, no known model", stat(IDS_CONN_ESTABLISHED, 1), false},
        {"stat pending", stat(IDS_CONN_PENDING, 2), false},
        {"relay unknown with mask 0x02", relay(0x02, IDS_CONN_UNKNOWN), true},
        {"relay pending with mask 0x02", relay(0x02, IDS_CONN_PENDING), true},
        {"relay disconnected", relay(0x02, IDS_CONN_DISCONNECTED), false},
        {"relay established, mask clear", relay(0x01, IDS_CONN_ESTABLISHED), false},
        {"KAZ all set", kaz(0x21, IDS_CONN_ESTABLISHED, 1), true},
        {"KAZ offline", kaz(0x21, IDS_CONN_ESTABLISHED, 0), false},
        {"KAZ online unknown", kaz(0x20, IDS_CONN_ESTABLISHED, 1), false},
        {"KAZ status unknown", kaz(0x01, IDS_CONN_ESTABLISHED, 1), false},
        {"KAZ pending", kaz(0x21, IDS_CONN_PENDING, 1), false},
        {"DAX all set", dax(0xFF, IDS_CONN_ESTABLISHED, 1), true},
        {"DAX offline", dax(0xFF, IDS_CONN_ESTABLISHED, 0), false},
    };
    // Each row builds a new record, so one row's settings cannot leak into the next.
    for (const auto& row : rows)
        EXPECT_EQ(row.make()->IsEstablished(), row.established) << row.what;
}

TEST(ElementRecords, ResetForgetsLiveStateAndKeepsConfiguration)
{
    SPovYilData stat(1);
    stat.strUser = QStringLiteral("admin");
    stat.nConnectionStatus = IDS_CONN_ESTABLISHED;
    stat.nLoginState = 4;
    stat.bWriteAccess = 1;
    stat.AddStatus(SPovYilStatus());
    stat.AddStatus(SPovYilStatus());
    stat.pLedStates = std::make_unique<SPovYilLedStates>();
    // For the IP thermostat, Reset drops the login state and status history but keeps the user
    // name, connection status, write access and the LED slot.
    stat.Reset();
    EXPECT_EQ(stat.nLoginState, 0);
    EXPECT_TRUE(stat.lstStatus.empty());
    EXPECT_EQ(Str(stat.strUser), "admin");
    EXPECT_EQ(stat.nConnectionStatus, int(IDS_CONN_ESTABLISHED));
    EXPECT_EQ(stat.bWriteAccess, 1);
    EXPECT_TRUE(stat.pLedStates);

    SWebRelayData relay(2);
    relay.Relay1Name = QStringLiteral("Pump");
    relay.status.nValidMask = 0x1FF;
    relay.status.bVoltageValid = 1;
    relay.status.nConnectionStatus = IDS_CONN_ESTABLISHED;
    relay.status.nClockOffset = 12;
    relay.status.nRelay1State = relay.status.nRelay2State = 0;
    relay.status.nInput1State = relay.status.nInput2State = 1;
    relay.status.tLastQuery = 99;
    // The web relay's Reset returns the whole status block to its constructor values: mask,
    // voltage flag and clock offset become 0, connection status becomes unknown, and relay and
    // input states become -1. Relay names are configuration and stay.
    relay.Reset();
    EXPECT_EQ(relay.status.nValidMask, 0);
    EXPECT_EQ(relay.status.bVoltageValid, 0);
    EXPECT_EQ(relay.status.nConnectionStatus, int(IDS_CONN_UNKNOWN));
    EXPECT_EQ(relay.status.nClockOffset, 0);
    EXPECT_EQ(relay.status.nRelay1State, -1);
    EXPECT_EQ(relay.status.nInput2State, -1);
    EXPECT_EQ(relay.status.tLastQuery, 0);
    EXPECT_EQ(Str(relay.Relay1Name), "Pump");

    SControllerDaxData dax(3);
    dax.strTimeZone = QStringLiteral("Pacific Standard Time");
    dax.status.nValidMask = 0xFF;
    dax.status.bOnline = 1;
    dax.status.nConnectionStatus = IDS_CONN_ESTABLISHED;
    dax.status.tNextSchedule = 5;
    // The DAX controller's Reset likewise clears mask, online flag, connection status and the
    // next-schedule time, while the time zone string survives.
    dax.Reset();
    EXPECT_EQ(dax.status.nValidMask, 0);
    EXPECT_EQ(dax.status.bOnline, 0);
    EXPECT_EQ(dax.status.nConnectionStatus, int(IDS_CONN_UNKNOWN));
    EXPECT_EQ(dax.status.tNextSchedule, 0);
    EXPECT_EQ(Str(dax.strTimeZone), "Pacific Standard Time");

    SControllerRelayData module(4);
    module.strRelayNames[0] = QStringLiteral("Fan");
    module.status.nRelayStates[2] = 0;
    module.status.bOnline = 1;
    // For the relay module, Reset resets relay states to -1 and clears the online flag, but leaves
    // the relay names.
    module.Reset();
    EXPECT_EQ(module.status.nRelayStates[2], -1);
    EXPECT_EQ(module.status.bOnline, 0);
    EXPECT_EQ(Str(module.strRelayNames[0]), "Fan");

    SThermostatData wired(5);
    wired.strModel = QStringLiteral("HP32-BAXO");
    wired.status.nValidMask = 0x7FFFF;
    wired.status.strMode = QStringLiteral("COOL");
    wired.status.nIndoorTemp = 72;
    wired.status.tIndoorSnoozeUntil = 100;
    wired.alarm.bIndoorEnabled = 1;
    // For the wired thermostat, Reset also empties status strings and the snooze time, while the
    // model string and alarm settings are kept.
    wired.Reset();
    EXPECT_EQ(wired.status.nValidMask, 0);
    EXPECT_TRUE(wired.status.strMode.isEmpty());
    EXPECT_EQ(wired.status.nIndoorTemp, 0);
    EXPECT_EQ(wired.status.tIndoorSnoozeUntil, 0);
    EXPECT_EQ(Str(wired.strModel), "HP32-BAXO");
    EXPECT_EQ(wired.alarm.bIndoorEnabled, 1);

    // Kinds without live state keep everything.
    SScheduleData schedule(6);
    schedule.bChanged = 1;
    schedule.items.resize(2);
    schedule.Reset();
    EXPECT_EQ(schedule.bChanged, 1);
    EXPECT_EQ(schedule.items.size(), 2u);
    SPovYilDateTimeData clock(7);
    clock.nClockOffset = 3;
    clock.pTimeZone = std::make_unique<SPovYilText>();
    // The date-time page keeps both its clock offset and its time zone slot through Reset, unlike
    // the thermostat's login state.
    clock.Reset();
    EXPECT_EQ(clock.nClockOffset, 3);
    EXPECT_TRUE(clock.pTimeZone);
}

namespace {

// For record type T, checks that both the copy constructor and copy assignment take dwID and
// strName but never setPending. A copy-constructed record starts with no pending requests.
// Assignment leaves the target's own set, here {9}, and the source's {5, 7} unchanged.
template <class T>
void ExpectCopyLeavesPendingBehind(const char* what)
{
    T source(0x40);
    source.strName = QStringLiteral("source");
    source.setPending = {5, 7};
    const T copy(source);
    EXPECT_EQ(copy.dwID, 0x40u) << what;
    EXPECT_EQ(Str(copy.strName), "source") << what;
    EXPECT_TRUE(copy.setPending.empty()) << what;

    T target(0x41);
    target.setPending = {9};
    // Assignment copies the identity too: target's id changes from 0x41 to the source's 0x40.
    target = source;
    EXPECT_EQ(target.dwID, 0x40u) << what;
    EXPECT_EQ(Str(target.strName), "source") << what;
    EXPECT_EQ(target.setPending, std::set<uint32_t>{9}) << what;
    EXPECT_EQ(source.setPending, (std::set<uint32_t>{5, 7})) << what;
}

} // namespace

// The same copy rule is checked for ten record kinds, each labelled in failure messages.
TEST(ElementRecords, CopiesTakeIdAndNameButNoPendingRequests)
{
    ExpectCopyLeavesPendingBehind<SPovYilData>("IP thermostat");
    ExpectCopyLeavesPendingBehind<SWebRelayData>("web relay");
    ExpectCopyLeavesPendingBehind<SScheduleWebRelayData>("web relay schedule");
    ExpectCopyLeavesPendingBehind<SLocationData>("location");
    ExpectCopyLeavesPendingBehind<SCustomUrlData>("custom web page");
    ExpectCopyLeavesPendingBehind<SControllerKazData>("KAZ controller");
    ExpectCopyLeavesPendingBehind<SControllerDaxData>("DAX controller");
    ExpectCopyLeavesPendingBehind<SControllerRelayData>("relay module");
    ExpectCopyLeavesPendingBehind<SThermostatData>("wired thermostat");
    ExpectCopyLeavesPendingBehind<SScheduleData>("controller schedule");
}

TEST(ElementRecords, ThermostatCopyKeepsStatusListButNoSlots)
{
    SPovYilData source(0x10);
    source.dwParentID = 0x2;
    source.addr.sin_port = 10001;
    // htonl puts the address in network byte order as sockaddr_in expects, and the copy is
    // compared in that same order.
    source.addr.sin_addr.s_addr = htonl(0xC0A80105);
    source.strPassword = QStringLiteral("secret");
    source.nModelCode = 3;
    source.nFailureScore = 20;
    for (int t = 1; t <= 3; ++t) {
        SPovYilStatus status;
        status.tTime = t;
        source.AddStatus(status);
    }
    source.pClockScheduler = std::make_unique<SPovYilTextDigit>();
    source.pLedStates = std::make_unique<SPovYilLedStates>();
    source.pCloudServer = std::make_unique<SPovYilCloudServer>();
    source.pCloudTiming = std::make_unique<SPovYilCloudTiming>();

    // The copy constructor takes parent id, address, password, model code, failure score and the
    // whole status history (three entries, newest tTime 3), but leaves all four unique_ptr slots
    // empty instead of taking them.
    const SPovYilData copy(source);
    EXPECT_EQ(copy.dwParentID, 0x2u);
    EXPECT_EQ(copy.addr.sin_port, 10001);
    EXPECT_EQ(copy.addr.sin_addr.s_addr, htonl(0xC0A80105));
    EXPECT_EQ(Str(copy.strPassword), "secret");
    EXPECT_EQ(copy.nModelCode, 3);
    EXPECT_EQ(copy.nFailureScore, 20);
    ASSERT_EQ(copy.lstStatus.size(), 3u);
    EXPECT_EQ(copy.GetCurrentStatus()->tTime, 3);
    EXPECT_FALSE(copy.pClockScheduler || copy.pLedStates || copy.pCloudServer || copy.pCloudTiming);

    // An edited working copy written back leaves the stored record's slots alone.
    SPovYilData edited(copy);
    edited.strName = QStringLiteral("Lobby");
    source = edited;
    // The name from the edited copy replaces the stored one, which shows the assignment did copy
    // fields while keeping the slots.
    EXPECT_EQ(Str(source.strName), "Lobby");
    EXPECT_TRUE(source.pClockScheduler && source.pLedStates && source.pCloudServer && source.pCloudTiming);
}

TEST(ElementRecords, WebRelayCopyTakesScheduleAndStatus)
{
    SWebRelayData source(0x20);
    source.Input2OffStateName = QStringLiteral("Closed");
    source.Input2OffIcon = 12;
    source.Timezone = QStringLiteral("UTC");
    // Resizing to 43 makes index 42 the last item, so the check proves the whole schedule vector
    // is copied, values included, not just its first entries.
    source.schedule.items.resize(43);
    source.schedule.items[42].nEvent = 42;
    source.schedule.items[42].fPulse = 1.5f;
    // Unlike setPending, the status block is copied along with the configuration.
    source.status.nValidMask = 0x02;
    source.status.nRelay2State = 0;
    const SWebRelayData copy(source);
    EXPECT_EQ(Str(copy.Input2OffStateName), "Closed");
    EXPECT_EQ(copy.Input2OffIcon, 12);
    EXPECT_EQ(Str(copy.Timezone), "UTC");
    ASSERT_EQ(copy.schedule.items.size(), 43u);
    EXPECT_EQ(copy.schedule.items[42].nEvent, 42);
    EXPECT_EQ(copy.schedule.items[42].fPulse, 1.5f);
    EXPECT_EQ(copy.status.nValidMask, 0x02);
    EXPECT_EQ(copy.status.nRelay2State, 0);
}

TEST(ElementRecords, StatusListKeepsTheNewestThousand)
{
    SPovYilData stat(1);
    // Adding 1005 records leaves the front at tTime 6, so the five oldest (t 1 to 5) were dropped
    // and the newest 1000 kept, with the last added as current.
    for (int t = 1; t <= 1005; ++t) {
        SPovYilStatus status;
        status.tTime = t;
        stat.AddStatus(status);
    }
    ASSERT_EQ(stat.lstStatus.size(), SPovYilData::MAX_STATUS_RECORDS);
    EXPECT_EQ(stat.lstStatus.front().tTime, 6);
    EXPECT_EQ(stat.GetCurrentStatus()->tTime, 1005);
}

// Records that repeat the one before share its values: dropping the oldest
// still brings back each record as it was added, whatever changed between.
TEST(ElementRecords, StatusListGivesBackEachRecordAsAdded)
{
    SPovYilData stat(1);
    std::vector<SPovYilStatus> added;
    // 1300 records go in and 1000 are kept, so the first 300 are dropped; this is why the checking
    // loop starts at index 300.
    for (int t = 1; t <= 1300; ++t) {
        SPovYilStatus status;
        status.tTime = 1700000000 + t;
        // Temperature steps every seven additions: t 1 to 6 give 70, t 7 to 13 give 71, t 14 to 20
        // give 72, then 70 again.
        status.nIndoorTemp = 70 + (t / 7) % 3; // runs of seven, some values coming back
        // Stage 2 appears only at t 400, 800 and 1200, and each time only for that one record.
        status.nStage = t % 400 == 0 ? 2 : 0;  // a lone record now and then
        // The event string is non-empty only for the last 50 records, t 1251 to 1300.
        status.strEvent = t > 1250 ? u"CE3"_qs : QString();
        // Module 2 occurs only at t 500 and t 1000.
        status.nModule = t % 500 == 0 ? 2 : 1;
        stat.AddStatus(status);
        added.push_back(status);
    }
    ASSERT_EQ(stat.lstStatus.size(), SPovYilData::MAX_STATUS_RECORDS);
    // Pops the oldest record one at a time and checks that each new front matches what was added,
    // so removing a record never changes the values of those after it. The current status stays
    // the last added (t 1300) until the list is empty.
    for (size_t i = 300; i < added.size(); ++i) {
        // The front is copied by value so it can be compared before pop_front destroys it.
        const SPovYilStatus front = stat.lstStatus.front();
        ASSERT_EQ(front.tTime, added[i].tTime);
        EXPECT_EQ(front.nIndoorTemp, added[i].nIndoorTemp) << i;
        EXPECT_EQ(front.nStage, added[i].nStage) << i;
        EXPECT_EQ(front.strEvent, added[i].strEvent) << i;
        EXPECT_EQ(front.nModule, added[i].nModule) << i;
        EXPECT_EQ(stat.GetCurrentStatus()->tTime, added.back().tTime);
        stat.lstStatus.pop_front();
    }
    // After 1000 pops the list is empty and GetCurrentStatus falls back to nullptr.
    EXPECT_TRUE(stat.lstStatus.empty());
    EXPECT_EQ(stat.GetCurrentStatus(), nullptr);
}

TEST(ElementRecords, EventsPageStartsWithFortyOneNamedEntriesOfEachKind)
{
    const SPovYilEventData events(1);
    // Both event lists and both status lists start with 41 entries, while the settings arrays
    // start empty and only grow when replies are stored.
    EXPECT_EQ(events.nEventCount, 41);
    ASSERT_EQ(events.arrCalendarEvents.size(), 41u);
    ASSERT_EQ(events.arrSpecialEvents.size(), 41u);
    ASSERT_EQ(events.arrCalendarStatus.size(), 41u);
    ASSERT_EQ(events.arrSpecialStatus.size(), 41u);
    EXPECT_TRUE(events.arrCalendarSettings.empty());
    EXPECT_TRUE(events.arrSpecialSettings.empty());
    // Entry 0 of each list is named "Start Now", and every other entry is named after its kind and
    // index.
    EXPECT_EQ(Str(events.arrCalendarEvents[0].strName), "Start Now");
    EXPECT_EQ(Str(events.arrSpecialEvents[0].strName), "Start Now");
    EXPECT_EQ(Str(events.arrCalendarEvents[7].strName), "Calendar Event 7");
    EXPECT_EQ(Str(events.arrSpecialEvents[40].strName), "Special Event 40");
    EXPECT_EQ(events.arrCalendarEvents[7].bPresent, 0);
    EXPECT_EQ(events.arrCalendarEvents[7].dtStart.m_dt, 0.0);
    // Each status entry carries its own index as nEvent; calendar entries start with module 1 and
    // special ones with module 0.
    for (int n = 0; n < 41; ++n) {
        EXPECT_EQ(events.arrCalendarStatus[n].nEvent, n);
        EXPECT_EQ(events.arrCalendarStatus[n].nModule, 1);
        EXPECT_EQ(events.arrSpecialStatus[n].nEvent, n);
        EXPECT_EQ(events.arrSpecialStatus[n].nModule, 0);
        EXPECT_EQ(events.arrSpecialStatus[n].nStatus, 0);
    }
}

TEST(ElementRecords, EventRepliesAreKeptByEventNumberWithinTheCount)
{
    SPovYilEventData events(1);
    SPovYilEventSettings settings;
    settings.nEvent = 3;
    settings.nMode = 2;
    // Storing event 3 into the empty settings array grows it to four entries (indexes 0 to 3) and
    // fills 0 to 2 with defaults whose nEvent is -1.
    EXPECT_TRUE(events.StoreCalendarSettings(settings));
    ASSERT_EQ(events.arrCalendarSettings.size(), 4u);
    EXPECT_EQ(events.arrCalendarSettings[3].nMode, 2);
    EXPECT_EQ(events.arrCalendarSettings[1].nEvent, -1);   // filled with defaults

    // -1 is below the range, 41 equals the count and so is the first number past the end, and 45
    // is further out. Every Store call refuses these, returns false and leaves its array
    // untouched.
    for (int n : {-1, 41, 45}) {
        settings.nEvent = n;
        EXPECT_FALSE(events.StoreSpecialSettings(settings)) << n;
        SPovYilEventStatus status;
        status.nEvent = n;
        EXPECT_FALSE(events.StoreCalendarStatus(status)) << n;
        SPovYilEventData::SpecialEvent special;
        special.nEvent = n;
        EXPECT_FALSE(events.StoreSpecialEvent(special)) << n;
    }
    EXPECT_TRUE(events.arrSpecialSettings.empty());
    EXPECT_EQ(events.arrSpecialEvents.size(), 41u);

    SPovYilEventData::CalendarEvent entry;
    entry.nEvent = 40;
    entry.bPresent = 1;
    entry.strName = QStringLiteral("Vacation week");
    // 40 is the last valid number; the entry is replaced in place and the list size stays 41.
    EXPECT_TRUE(events.StoreCalendarEvent(entry));
    EXPECT_EQ(Str(events.arrCalendarEvents[40].strName), "Vacation week");
    EXPECT_EQ(events.arrCalendarEvents.size(), 41u);
    SPovYilEventStatus status;
    status.nEvent = 0;
    status.nStatus = 1;
    // The stored special status ends up with module 1, not the 0 the page started with, so the
    // whole entry is replaced by the reply rather than only its status field.
    EXPECT_TRUE(events.StoreSpecialStatus(status));
    EXPECT_EQ(events.arrSpecialStatus[0].nStatus, 1);
    EXPECT_EQ(events.arrSpecialStatus[0].nModule, 1);
}

TEST(ElementRecords, DayPagesKeepRepliesUnderDayCodeAndSlot)
{
    SPovYilScheduleData weekly(1);
    // A period with no day code is refused and does not create a day entry.
    EXPECT_FALSE(weekly.StorePeriod(std::make_unique<SPovYilSchedulePeriod>()));
    EXPECT_TRUE(weekly.m_days.empty());

    auto period = std::make_unique<SPovYilSchedulePeriod>(QStringLiteral("TU"));
    period->nPeriod = 5;
    // Period 5 is out of range and refused, yet the TU day entry has already been created, with
    // all its slots empty.
    EXPECT_FALSE(weekly.StorePeriod(std::move(period)));
    ASSERT_EQ(weekly.m_days.count(QStringLiteral("TU")), 1u);
    for (const auto& slot : weekly.m_days[QStringLiteral("TU")]->pPeriods)
        EXPECT_FALSE(slot);

    period = std::make_unique<SPovYilSchedulePeriod>(QStringLiteral("TU"));
    period->nPeriod = 2;
    period->nCoolSetpoint = 75;
    // Period numbers start at 1, so period 2 lands in slot 1 and the other slots stay empty.
    EXPECT_TRUE(weekly.StorePeriod(std::move(period)));
    const auto& tuesday = weekly.m_days[QStringLiteral("TU")]->pPeriods;
    ASSERT_TRUE(tuesday[1]);
    EXPECT_EQ(tuesday[1]->nCoolSetpoint, 75);
    EXPECT_FALSE(tuesday[0] || tuesday[2] || tuesday[3]);
    period = std::make_unique<SPovYilSchedulePeriod>(QStringLiteral("TU"));
    period->nPeriod = 2;
    period->nCoolSetpoint = 78;
    // Storing the same day and period again replaces the slot's contents, taking the setpoint from
    // 75 to 78.
    EXPECT_TRUE(weekly.StorePeriod(std::move(period)));
    EXPECT_EQ(weekly.m_days[QStringLiteral("TU")]->pPeriods[1]->nCoolSetpoint, 78);

    SPovYilRelayData relays(2);
    auto event = std::make_unique<SPovYilRelayEvent>(QStringLiteral("SA"));
    event->nEvent = 4;
    event->strAction = QStringLiteral("PULSE");
    // Relay events are also numbered from 1: event 4 is stored in slot 3 of the SA day.
    EXPECT_TRUE(relays.StoreEvent(std::move(event)));
    ASSERT_TRUE(relays.m_days[QStringLiteral("SA")]->pEvents[3]);
    EXPECT_EQ(Str(relays.m_days[QStringLiteral("SA")]->pEvents[3]->strAction), "PULSE");
    event = std::make_unique<SPovYilRelayEvent>(QStringLiteral("SU"));
    EXPECT_FALSE(relays.StoreEvent(std::move(event)));   // event 0
    // m_days now holds SA and SU; the SU day was added even though its event was refused.
    EXPECT_EQ(relays.m_days.size(), 2u);
    // An event with no day code is refused and adds no day entry.
    EXPECT_FALSE(relays.StoreEvent(std::make_unique<SPovYilRelayEvent>()));
    EXPECT_EQ(relays.m_days.size(), 2u);
}

TEST(ElementRecords, ScheduleItemsCompareWithoutDaysOrFiredFlag)
{
    SScheduleItem a;
    a.nEvent = 2;
    a.bEnabled = 1;
    a.nDays = 2;
    a.dtTime = plat::COleDateTime(0.25);
    a.nFlags = 0x41;
    a.fCool = 297.0f;
    a.fHeat = 293.0f;
    SScheduleItem b = a;
    b.nDays = 64;
    b.bFired = 1;
    // m_dt counts days, so adding 0.4 / 86400 shifts the time by 0.4 seconds. Together with the
    // different nDays and bFired, the items still compare equal.
    b.dtTime.m_dt += 0.4 / 86400.0;
    EXPECT_TRUE(a == b);

    struct Change { const char* what; std::function<void(SScheduleItem&)> apply; };
    // Changing any one of these fields alone makes the items unequal. A whole second of time
    // difference counts, unlike the 0.4 seconds above, and a null time differs from a set one.
    const Change changes[] = {
        {"event", [](SScheduleItem& i) { i.nEvent = 3; }},
        {"enabled", [](SScheduleItem& i) { i.bEnabled = 0; }},
        {"time a second later", [](SScheduleItem& i) { i.dtTime.m_dt += 1.0 / 86400.0; }},
        {"time null", [](SScheduleItem& i) { i.dtTime.SetStatus(plat::COleDateTime::null); }},
        {"flags", [](SScheduleItem& i) { i.nFlags = 0x40; }},
        {"cool", [](SScheduleItem& i) { i.fCool = 298.0f; }},
        {"heat", [](SScheduleItem& i) { i.fHeat = 292.0f; }},
    };
    for (const auto& change : changes) {
        SScheduleItem c = a;
        change.apply(c);
        EXPECT_FALSE(a == c) << change.what;
    }
    // Two default items, whose times are both null, compare equal.
    EXPECT_TRUE(SScheduleItem() == SScheduleItem());   // both null
}

TEST(ElementRecords, ImageFileNameIsTheLastPathPart)
{
    SLocationData location(1);
    location.strImagePath = QStringLiteral("/home/ann/.local/share/Zantrel-IP/Corvane/house.png");
    // Both '/' and '\\' are treated as separators, and the part after the last one is returned.
    EXPECT_EQ(Str(location.GetImageFileName()), "house.png");
    location.strImagePath = QStringLiteral("C:\\Users\\ann\\Pictures\\house.png");
    EXPECT_EQ(Str(location.GetImageFileName()), "house.png");
    location.strImagePath.clear();
    // An empty path gives an empty name, and a path with no separator is returned whole.
    EXPECT_EQ(Str(location.GetImageFileName()), "");
    SCustomUrlData page(2);
    page.strImagePath = QStringLiteral("Bullhorn");
    EXPECT_EQ(Str(page.GetImageFileName()), "Bullhorn");
}
