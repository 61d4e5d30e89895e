// Where each reply is filed, checked for every catalogued id against a table
// written from the filing rules (not from the catalogue).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "comm/PovYilCommand.h"
#include "ipstat/PovYilReplyFiling.h"
#include "common/PovYilProject.h"
#include "platform/Time.h"

using namespace Elements;
using test::Project;
using test::kStat;

namespace {

// One expectation: the element a caller addresses, how the test fills the
// record before the reply, and whether the record (at p) landed where it should.
struct Expect
{
    // Element id passed to FilePovYilReply with the reply; the filing rule looks the record's
    // target up by this id, so a wrong one leaves the record unfiled.
    uint32_t element;
    // Fills the fresh record before filing so that rules which copy fields have a distinctive
    // value to look for; slot and freed entries use the no-op filler, since their check is by
    // address.
    std::function<void(SPovYilValue&)> prepare;
    // Given the project and the record's address taken before filing, tells whether the record
    // ended up where its rule says. Slot checks compare addresses, so they pass only if the record
    // object itself is kept rather than copied. Field checks ignore p and read the copied value.
    std::function<bool(Project&, SPovYilValue* p)> landed;
};

// Adapts a filler written for a concrete record type to the base type. The reference dynamic_cast
// throws std::bad_cast when the catalogue's record type for an id is not T, so a mismatched
// expectation fails loudly instead of filling the wrong record.
template <class T>
std::function<void(SPovYilValue&)> Prep(std::function<void(T&)> f)
{
    return [f](SPovYilValue& v) { f(dynamic_cast<T&>(v)); };
}

// Builds the table of expectations keyed by command id. The test requires exactly one entry for
// each catalogued id and none for any other id.
std::map<int, Expect> BuildExpectations()
{
    std::map<int, Expect> e;
    // Shared no-op filler for entries whose check does not depend on field values.
    auto none = [](SPovYilValue&) {};
    // Records that id, addressed to element, must leave the filed record itself in the slot
    // returned by where. It captures e by reference, so it may only be called inside this
    // function.
    auto slot = [&](int id, uint32_t element, std::function<const void*(Project&)> where) {
        e[id] = {element, none, [where](Project& pr, SPovYilValue* p) { return where(pr) == p; }};
    };
    // Marks an id whose success reply stores nothing the test can see; its check always passes.
    // These ids are listed again in the exclusions of the failure pass in the test below.
    auto freed = [&](int id, uint32_t element) {
        e[id] = {element, none, [](Project&, SPovYilValue*) { return true; }};
    };

    // Thermostat slots and fields.
    slot(CMD_RCS, kStat, [](Project& p) { return p.th->pClockScheduler.get(); });
    // Single-slot reads with no matching write in this table.
    slot(CMD_RLR, kStat, [](Project& p) { return p.th->pLedStates.get(); });
    // Read and write of the same setting file into one shared slot, so both ids get the same
    // check.
    for (int id : {CMD_RCCS, CMD_WCCS})
        slot(id, kStat, [](Project& p) { return p.th->pCloudServer.get(); });
    for (int id : {CMD_RCCT, CMD_WCCT})
        slot(id, kStat, [](Project& p) { return p.th->pCloudTiming.get(); });
    // Override minutes are copied out of the record into a plain field, so the check reads the
    // field for 75 and ignores p.
    for (int id : {CMD_ROR, CMD_WOR})
        e[id] = {kStat, Prep<SPovYilInt>([](SPovYilInt& r) { r.nValue = 75; }),
                 [](Project& p, SPovYilValue*) { return p.th->nOverrideMinutes == 75; }};
    // Only the HTTP port is checked; the API port value is filled but no check reads it.
    e[CMD_RMNS_PORTS] = {kStat, Prep<SPovYilNetworkPorts>([](SPovYilNetworkPorts& r) { r.wHttpPort = 8080; r.wApiPort = 9; }),
                [](Project& p, SPovYilValue*) { return p.th->wHttpPort == 8080; }};
    // NS read and write copy the flag into bNS.
    for (int id : {CMD_RNS, CMD_WNS})
        e[id] = {kStat, Prep<SPovYilFlag>([](SPovYilFlag& r) { r.bFlag = 1; }),
                 [](Project& p, SPovYilValue*) { return p.th->bNS == 1; }};

    // Basic configuration page.
    for (int id : {CMD_RTS, CMD_WTS})
        e[id] = {17, Prep<SPovYilInt>([](SPovYilInt& r) { r.nValue = 2; }),
                 [](Project& p, SPovYilValue*) { return p.basic->nScale == 2; }};
    // Basic-page read ids paired with the slot each files into.
    const std::pair<int, std::function<const void*(Project&)>> basicSlots[] = {
        {CMD_RMTG, [](Project& p) { return p.basic->pLedNames.get(); }},
        {CMD_RRT, [](Project& p) { return p.basic->pRecircFanTimer.get(); }},
        {CMD_ROP, [](Project& p) { return p.basic->pOverrideTimer.get(); }},
        {CMD_ROU, [](Project& p) { return p.basic->pHoldOverride.get(); }},
        {CMD_RCL, [](Project& p) { return p.basic->pSetpointRanges.get(); }},
        {CMD_RBL, [](Project& p) { return p.basic->pBalancePoints.get(); }},
        {CMD_RMTST, [](Project& p) { return p.basic->pSiteInfo.get(); }},
        {CMD_RMTE, [](Project& p) { return p.basic->pCloudLogin.get(); }},
    };
    // Registers each read id and the id numbered right after it against the same slot on element
    // 17. This assumes the catalogue numbers every basic-page write directly after its read.
    for (const auto& [read, where] : basicSlots) {
        slot(read, 17, where);
        slot(read + 1, 17, where); // the write shares the read's slot
    }

    // Vacation page.
    for (int id : {CMD_RMVS, CMD_WMVS})
        slot(id, 12, [](Project& p) { return p.vacation->pState.get(); });
    // Settings read and write share pSettings on element 12.
    for (int id : {CMD_RMVP, CMD_WMVP})
        slot(id, 12, [](Project& p) { return p.vacation->pSettings.get(); });
    // Event read and write share pEvent on element 12.
    for (int id : {CMD_RMVE, CMD_WMVE})
        slot(id, 12, [](Project& p) { return p.vacation->pEvent.get(); });
    // Status has only a read id.
    slot(CMD_RVS, 12, [](Project& p) { return p.vacation->pStatus.get(); });

    // DIP switches are read-only and file into element 21.
    slot(CMD_RDC, 21, [](Project& p) { return p.dip->pSwitches.get(); });

    // Alerts page: 38 slots.
    for (int k = 0; k < 6; ++k) {
        // Temperature alerts k = 0..5: the read and write of alert k share pTempAlerts[k], and its
        // triggered-state read fills pTempTriggered[k].
        slot(CMD_RAHI + k, 15, [k](Project& p) { return p.alerts->pTempAlerts[k].get(); });
        slot(CMD_WAHI + k, 15, [k](Project& p) { return p.alerts->pTempAlerts[k].get(); });
        slot(CMD_RAHIS + k, 15, [k](Project& p) { return p.alerts->pTempTriggered[k].get(); });
    }
    // Sensor alerts k = 0..7: their triggered-state reads fill pOtherTriggered[0..7]. The LED and
    // maintenance loops below continue the same array at 8 and 10, so it holds 13 entries.
    for (int k = 0; k < 8; ++k) {
        slot(CMD_RAHH + k, 15, [k](Project& p) { return p.alerts->pSensorAlerts[k].get(); });
        slot(CMD_WAHH + k, 15, [k](Project& p) { return p.alerts->pSensorAlerts[k].get(); });
        slot(CMD_RAHHS + k, 15, [k](Project& p) { return p.alerts->pOtherTriggered[k].get(); });
    }
    for (int k = 0; k < 2; ++k) {
        // LED alerts k = 0..1; their triggered-state reads use pOtherTriggered[8 + k].
        slot(CMD_RAL1I + k, 15, [k](Project& p) { return p.alerts->pLedAlerts[k].get(); });
        slot(CMD_WAL1I + k, 15, [k](Project& p) { return p.alerts->pLedAlerts[k].get(); });
        slot(CMD_RAL1IS + k, 15, [k](Project& p) { return p.alerts->pOtherTriggered[8 + k].get(); }); // slots 34, 35
    }
    for (int k = 0; k < 3; ++k) {
        // Maintenance alerts k = 0..2; their triggered-state reads use pOtherTriggered[10 + k].
        slot(CMD_RAHP + k, 15, [k](Project& p) { return p.alerts->pMaintenanceAlerts[k].get(); });
        slot(CMD_WAHP + k, 15, [k](Project& p) { return p.alerts->pMaintenanceAlerts[k].get(); });
        slot(CMD_RAHPS + k, 15, [k](Project& p) { return p.alerts->pOtherTriggered[10 + k].get(); }); // slots 36 to 38
    }
    // Writes to the triggered states store nothing. The upper bounds 40099 and 40151 are the same
    // ends as the ranges skipped in the failure pass, so a change to one must be made to the
    // other.
    for (int id = CMD_WAHIS; id <= 40099; ++id)
        freed(id, 15);
    for (int id = CMD_WAHHS; id <= 40151; ++id)
        freed(id, 15);

    // Alert delays: read 40260 + k and write 40274 + k share slot k.
    for (int k = 0; k < 14; ++k) {
        // Fourteen delay slots, indices 0..13, on element 16.
        slot(CMD_RAHID + k, 16, [k](Project& p) { return p.delays->pDelays[k].get(); });
        slot(CMD_WAHID + k, 16, [k](Project& p) { return p.delays->pDelays[k].get(); });
    }

    // Network and e-mail pages.
    for (int id : {CMD_RMNS, CMD_WMNS})
        slot(id, 20, [](Project& p) { return p.network->pNetwork.get(); });
    // Wi-Fi read and write share one slot on element 20.
    for (int id : {CMD_RMWS, CMD_WMWS})
        slot(id, 20, [](Project& p) { return p.network->pWifi.get(); });
    // The e-mail page slots below all sit on element 19.
    for (int id : {CMD_RMES, CMD_WMES})
        slot(id, 19, [](Project& p) { return p.email->pSmtp.get(); });
    for (int id : {CMD_RMUS, CMD_WMUS})
        slot(id, 19, [](Project& p) { return p.email->pUserContact.get(); });
    for (int id : {CMD_RMCS, CMD_WMCS})
        slot(id, 19, [](Project& p) { return p.email->pContractorContact.get(); });
    // Provider settings read and write share pProvider.
    for (int id : {CMD_RMESD, CMD_WMESD})
        slot(id, 19, [](Project& p) { return p.email->pProvider.get(); });
    // These two writes store nothing on success.
    freed(CMD_WMUT, 19);
    freed(CMD_WMCT, 19);

    // Date and time page.
    for (int id : {CMD_RMTZ, CMD_WMTZ})
        slot(id, 18, [](Project& p) { return p.datetime->pTimeZone.get(); });
    // The date-and-time page slots below all sit on element 18.
    for (int id : {CMD_RMDT, CMD_WMDT})
        slot(id, 18, [](Project& p) { return p.datetime->pDaylightSaving.get(); });
    // Time server read and write share one slot.
    for (int id : {CMD_RMTS, CMD_WMTS})
        slot(id, 18, [](Project& p) { return p.datetime->pTimeServer.get(); });
    // Sync status read and write share one slot.
    for (int id : {CMD_RMTSS, CMD_WMTSS})
        slot(id, 18, [](Project& p) { return p.datetime->pSyncStatus.get(); });
    // Time display mode is copied into nTimeDisplay, not kept as a record.
    for (int id : {CMD_RMTD, CMD_WMTD})
        e[id] = {18, Prep<SPovYilInt>([](SPovYilInt& r) { r.nValue = 2; }),
                 [](Project& p, SPovYilValue*) { return p.datetime->nTimeDisplay == 2; }};
    // Clock read: the record carries the PC's local time plus 120 seconds. Variant time counts
    // days, so 120 seconds is 120 / 86400 of a day.
    e[CMD_RMCL] = {18, Prep<SPovYilDateTime>([](SPovYilDateTime& r) {
                    // The rule turns the difference between the two clocks into whole seconds. The
                    // check expects 120, so it relies on filing happening well under half a second
                    // after this time is taken.
                    plat::SYSTEMTIME st;
                    plat::GetLocalTime(st);
                    plat::SystemTimeToVariantTime(st, r.dtValue.m_dt);
                    r.dtValue.m_dt += 120.0 / 86400.0;
                }),
                [](Project& p, SPovYilValue*) { return p.datetime->nClockOffset == 120; }};
    // A clock write files nothing, so its check always passes.
    freed(CMD_WMCL, 18);

    // The zip code text is copied into the weather element, element 14.
    e[CMD_RMTZC] = {14, Prep<SPovYilText>([](SPovYilText& r) { r.strText = u"90210"_qs; }),
                [](Project& p, SPovYilValue*) { return p.weather->strZipCode == u"90210"; }};

    // Remote sensors and humidity/relays pages.
    for (int id : {CMD_RRIN, CMD_WRIN})
        slot(id, 22, [](Project& p) { return p.remote->pNames.get(); });
    // Remote readings are read-only.
    slot(CMD_RRA, 22, [](Project& p) { return p.remote->pReadings.get(); });
    // Humidity source is read-only.
    slot(CMD_RRHSS, 22, [](Project& p) { return p.remote->pHumiditySource.get(); });
    // Relay slots in the same order as the ids CMD_RMRF + k and CMD_WMRF + k; the order must match
    // the catalogue's numbering.
    const std::function<const void*(Project&)> relaySlots[] = {
        [](Project& p) { return p.relay->pFunction.get(); },   [](Project& p) { return p.relay->pManualRelay.get(); },
        [](Project& p) { return p.relay->pDamper.get(); },     [](Project& p) { return p.relay->pDehumidify.get(); },
        [](Project& p) { return p.relay->pHumidify.get(); },
    };
    // Each relay read and its write share slot k on element 23.
    for (int k = 0; k < 5; ++k) {
        slot(CMD_RMRF + k, 23, relaySlots[k]);
        slot(CMD_WMRF + k, 23, relaySlots[k]);
    }
    // Outdoor humidity is read-only.
    slot(CMD_RMOH, 23, [](Project& p) { return p.relay->pOutdoorHumidity.get(); });

    // Day stores.
    for (int id : {CMD_RSCH, CMD_WSCH})
        e[id] = {11, Prep<SPovYilSchedulePeriod>([](SPovYilSchedulePeriod& r) { r.strDay = u"TU"_qs; r.nPeriod = 3; }),
                 [](Project& p, SPovYilValue* v) {
                     // A period record for day TU, period 3, must be stored as
                     // m_days["TU"]->pPeriods[2]. Period numbers count from 1 and the array from
                     // 0, and the day entry must exist after filing.
                     auto it = p.schedule->m_days.find(u"TU"_qs);
                     return it != p.schedule->m_days.end() && it->second->pPeriods[2].get() == v;
                 }};
    for (int id : {CMD_RR, CMD_WR})
        e[id] = {23, Prep<SPovYilRelayEvent>([](SPovYilRelayEvent& r) { r.strDay = u"SA"_qs; r.nEvent = 1; }),
                 [](Project& p, SPovYilValue* v) {
                     // Relay event 1 for SA must land in pEvents[0], again one below the event
                     // number.
                     auto it = p.relay->m_days.find(u"SA"_qs);
                     return it != p.relay->m_days.end() && it->second->pEvents[0].get() == v;
                 }};

    // Event stores copy into the arrays by event number.
    for (int id : {CMD_RMCA_E, CMD_WMCA_E})
        e[id] = {13, Prep<SPovYilEventData::CalendarEvent>([](auto& r) { r.nEvent = 7; r.strName = u"Party"_qs; }),
                 [](Project& p, SPovYilValue*) { return p.events->arrCalendarEvents[7].strName == u"Party"; }};
    // Special event 40 lands in arrSpecialEvents[40] with its duration copied.
    for (int id : {CMD_RMSP_E, CMD_WMSP_E})
        e[id] = {13, Prep<SPovYilEventData::SpecialEvent>([](auto& r) { r.nEvent = 40; r.nDuration = 45; }),
                 [](Project& p, SPovYilValue*) { return p.events->arrSpecialEvents[40].nDuration == 45; }};
    // Settings arrays grow only to fit the event number: event 3 gives size 4, and the size check
    // catches any over-growth.
    for (int id : {CMD_RMCA_P, CMD_WMCA_P})
        e[id] = {13, Prep<SPovYilEventSettings>([](auto& r) { r.nEvent = 3; r.nCoolSetpoint = 77; }),
                 [](Project& p, SPovYilValue*) {
                     return p.events->arrCalendarSettings.size() == 4 && p.events->arrCalendarSettings[3].nCoolSetpoint == 77;
                 }};
    // Special settings for event 2 must leave the array at exactly 3 entries.
    for (int id : {CMD_RMSP_P, CMD_WMSP_P})
        e[id] = {13, Prep<SPovYilEventSettings>([](auto& r) { r.nEvent = 2; r.nHeatSetpoint = 61; }),
                 [](Project& p, SPovYilValue*) {
                     return p.events->arrSpecialSettings.size() == 3 && p.events->arrSpecialSettings[2].nHeatSetpoint == 61;
                 }};
    // Calendar status for event 5 is copied into arrCalendarStatus[5].
    for (int id : {CMD_RMCA_S, CMD_WMCA_S})
        e[id] = {13, Prep<SPovYilEventStatus>([](auto& r) { r.nEvent = 5; r.nStatus = 1; }),
                 [](Project& p, SPovYilValue*) { return p.events->arrCalendarStatus[5].nStatus == 1; }};
    // Special status for event 6 is copied into arrSpecialStatus[6].
    for (int id : {CMD_RMSP_S, CMD_WMSP_S})
        e[id] = {13, Prep<SPovYilEventStatus>([](auto& r) { r.nEvent = 6; r.nStatus = 1; }),
                 [](Project& p, SPovYilValue*) { return p.events->arrSpecialStatus[6].nStatus == 1; }};

    // Special handlers.
    e[CMD_RAS] = {kStat, Prep<SPovYilStatus>([](SPovYilStatus& r) { r.nIndoorTemp = 71; }),
                [](Project& p, SPovYilValue*) { return p.th->lstStatus.size() == 1 && p.th->lstStatus.back().nIndoorTemp == 71; }};
    // The model text POV32IP is turned into model code 2, and the firmware text is copied as is.
    e[CMD_REV] = {kStat, Prep<SPovYilVersion>([](SPovYilVersion& r) { r.strModel = u"POV32IP"_qs; r.strFirmware = u"V2.1"_qs; }),
                [](Project& p, SPovYilValue*) { return p.th->nModelCode == 2 && p.th->strFirmware == u"V2.1"; }};
    // An accepted login with write access sets login state 4 and copies the hashed flag.
    e[CMD_WML] = {kStat, Prep<SPovYilLogin>([](SPovYilLogin& r) { r.bAccepted = 1; r.bWriteAccess = 1; r.bHashed = 1; }),
                [](Project& p, SPovYilValue*) { return p.th->nLoginState == 4 && p.th->bHashedLogin == 1; }};
    // A data-status reply copies its flag into bDataValid.
    e[CMD_RDS] = {kStat, Prep<SPovYilFlag>([](SPovYilFlag& r) { r.bFlag = 1; }),
                [](Project& p, SPovYilValue*) { return p.th->bDataValid == 1; }};
    // Name replies addressed to element 17 set the thermostat's name and cause exactly one refresh
    // when the name changes.
    for (int id : {CMD_RMTN, CMD_WMTN})
        e[id] = {17, Prep<SPovYilText>([](SPovYilText& r) { r.strText = u"Hall"_qs; }),
                 [](Project& p, SPovYilValue*) { return p.th->strName == u"Hall" && p.nRefreshes == 1; }};

    // The control writes, registration and clock writes, reboot store nothing.
    for (int id : std::initializer_list<int>{CMD_WAS, CMD_WOS, CMD_WNMS})
        freed(id, kStat);
    // This write on element 17 stores nothing.
    freed(CMD_WMTR, 17);
    // This write on the thermostat element stores nothing.
    freed(CMD_WMRN, kStat);
    return e;
}

// A default record of each catalogued id's type.
std::map<int, std::function<std::unique_ptr<SPovYilValue>()>> RecordFactories()
{
    // Generates one factory per catalogue row from the command list. Only the id and record
    // columns are used, and each factory returns a default record of that row's type.
    std::map<int, std::function<std::unique_ptr<SPovYilValue>()>> f;
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) \
    f[id] = [] { return std::unique_ptr<SPovYilValue>(new record()); };
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND
    return f;
}

} // namespace

// Runs every catalogued id through FilePovYilReply twice: once as a success, which must file the
// record per its rule, and once as a failure, which must not. Each run uses a fresh project.
TEST(PovYilReplyFiling, EveryIdIsFiledWhereItsRuleSays)
{
    const auto expectations = BuildExpectations();
    const auto factories = RecordFactories();
    // PovYilCommands reports the number of rows through n and returns the first of them.
    int n = 0;
    const PovYilCommandInfo* all = PovYilCommands(n);
    // Rows sharing an id would overwrite each other in the factory map, so a duplicate id shows up
    // here as a count mismatch.
    ASSERT_EQ(int(factories.size()), n);
    std::set<int> checked;
    for (int i = 0; i < n; ++i) {
        const int id = all[i].nId;
        // Tags every failure below with the id and its name.
        SCOPED_TRACE(std::to_string(id) + " " + all[i].pszName);
        auto it = expectations.find(id);
        // Stops the test at the first catalogued id that has no expectation.
        ASSERT_NE(it, expectations.end()) << "no expectation for this id";
        const Expect& x = it->second;

        // Result 1 files the record.
        {
            // FilePovYilReply is not given the project, so the Project built here is what it files
            // into; building a fresh one keeps results from earlier ids out of the check.
            Project project;
            std::unique_ptr<SPovYilValue> rec = factories.at(id)();
            x.prepare(*rec);
            // The address is kept before ownership is handed over, since rec may be empty after
            // the call.
            SPovYilValue* raw = rec.get();
            // Result 1 is success. Returning true means the id was recognised.
            EXPECT_TRUE(FilePovYilReply(id, x.element, 1, std::move(rec)));
            EXPECT_TRUE(x.landed(project, raw));
        }
        // Any other result changes nothing that the rule checks (the special
        // ones that react to failure are tested on their own).
        if (id != CMD_RAS && id != CMD_WML && id != CMD_RDS && !(id >= 40094 && id <= 40099) &&
            !(id >= 40139 && id <= 40151) && id != CMD_WAS && id != CMD_WOS && id != CMD_WNMS && id != CMD_WMTR &&
            id != CMD_WMUT && id != CMD_WMCT && id != CMD_WMCL && id != CMD_WMRN) {
            // A fresh project is used again, so nothing filed by the success run above can satisfy
            // the check.
            Project project;
            std::unique_ptr<SPovYilValue> rec = factories.at(id)();
            x.prepare(*rec);
            SPovYilValue* raw = rec.get();
            // A failed result is still a recognised id, so the call returns true, yet the record
            // must not land.
            EXPECT_TRUE(FilePovYilReply(id, x.element, 0, std::move(rec)));
            EXPECT_FALSE(x.landed(project, raw));
        }
        // Each catalogued id is counted once here.
        checked.insert(id);
    }
    // Every catalogued id was already matched above, so a larger expectation table means some
    // entries name ids the catalogue lacks.
    EXPECT_EQ(checked.size(), expectations.size()) << "expectations for ids the catalogue does not hold";
    // An id outside the catalogue is refused with false.
    EXPECT_FALSE(FilePovYilReply(40500, kStat, 1, std::make_unique<SPovYilValue>()));
}
