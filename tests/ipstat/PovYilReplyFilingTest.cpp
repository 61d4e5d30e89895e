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
    uint32_t element;
    std::function<void(SPovYilValue&)> prepare;
    std::function<bool(Project&, SPovYilValue* p)> landed;
};

template <class T>
std::function<void(SPovYilValue&)> Prep(std::function<void(T&)> f)
{
    return [f](SPovYilValue& v) { f(dynamic_cast<T&>(v)); };
}

std::map<int, Expect> BuildExpectations()
{
    std::map<int, Expect> e;
    auto none = [](SPovYilValue&) {};
    auto slot = [&](int id, uint32_t element, std::function<const void*(Project&)> where) {
        e[id] = {element, none, [where](Project& pr, SPovYilValue* p) { return where(pr) == p; }};
    };
    auto freed = [&](int id, uint32_t element) {
        e[id] = {element, none, [](Project&, SPovYilValue*) { return true; }};
    };

    // Thermostat slots and fields.
    slot(40015, kStat, [](Project& p) { return p.th->pClockScheduler.get(); });
    slot(40052, kStat, [](Project& p) { return p.th->pLedStates.get(); });
    for (int id : {40254, 40255})
        slot(id, kStat, [](Project& p) { return p.th->pCloudServer.get(); });
    for (int id : {40256, 40257})
        slot(id, kStat, [](Project& p) { return p.th->pCloudTiming.get(); });
    for (int id : {40041, 40042})
        e[id] = {kStat, Prep<SPovYilInt>([](SPovYilInt& r) { r.nValue = 75; }),
                 [](Project& p, SPovYilValue*) { return p.th->nOverrideMinutes == 75; }};
    e[40226] = {kStat, Prep<SPovYilNetworkPorts>([](SPovYilNetworkPorts& r) { r.wHttpPort = 8080; r.wApiPort = 9; }),
                [](Project& p, SPovYilValue*) { return p.th->wHttpPort == 8080; }};
    for (int id : {40310, 40311})
        e[id] = {kStat, Prep<SPovYilFlag>([](SPovYilFlag& r) { r.bFlag = 1; }),
                 [](Project& p, SPovYilValue*) { return p.th->bNS == 1; }};

    // Basic configuration page.
    for (int id : {40019, 40020})
        e[id] = {17, Prep<SPovYilInt>([](SPovYilInt& r) { r.nValue = 2; }),
                 [](Project& p, SPovYilValue*) { return p.basic->nScale == 2; }};
    const std::pair<int, std::function<const void*(Project&)>> basicSlots[] = {
        {40053, [](Project& p) { return p.basic->pLedNames.get(); }},
        {40056, [](Project& p) { return p.basic->pRecircFanTimer.get(); }},
        {40058, [](Project& p) { return p.basic->pOverrideTimer.get(); }},
        {40060, [](Project& p) { return p.basic->pHoldOverride.get(); }},
        {40062, [](Project& p) { return p.basic->pSetpointRanges.get(); }},
        {40064, [](Project& p) { return p.basic->pBalancePoints.get(); }},
        {40066, [](Project& p) { return p.basic->pSiteInfo.get(); }},
        {40070, [](Project& p) { return p.basic->pCloudLogin.get(); }},
    };
    for (const auto& [read, where] : basicSlots) {
        slot(read, 17, where);
        slot(read + 1, 17, where); // the write shares the read's slot
    }

    // Vacation page.
    for (int id : {40046, 40047})
        slot(id, 12, [](Project& p) { return p.vacation->pState.get(); });
    for (int id : {40044, 40045})
        slot(id, 12, [](Project& p) { return p.vacation->pSettings.get(); });
    for (int id : {40048, 40049})
        slot(id, 12, [](Project& p) { return p.vacation->pEvent.get(); });
    slot(40212, 12, [](Project& p) { return p.vacation->pStatus.get(); });

    slot(40073, 21, [](Project& p) { return p.dip->pSwitches.get(); });

    // Alerts page: 38 slots.
    for (int k = 0; k < 6; ++k) {
        slot(40076 + k, 15, [k](Project& p) { return p.alerts->pTempAlerts[k].get(); });
        slot(40088 + k, 15, [k](Project& p) { return p.alerts->pTempAlerts[k].get(); });
        slot(40082 + k, 15, [k](Project& p) { return p.alerts->pTempTriggered[k].get(); });
    }
    for (int k = 0; k < 8; ++k) {
        slot(40100 + k, 15, [k](Project& p) { return p.alerts->pSensorAlerts[k].get(); });
        slot(40126 + k, 15, [k](Project& p) { return p.alerts->pSensorAlerts[k].get(); });
        slot(40113 + k, 15, [k](Project& p) { return p.alerts->pOtherTriggered[k].get(); });
    }
    for (int k = 0; k < 2; ++k) {
        slot(40111 + k, 15, [k](Project& p) { return p.alerts->pLedAlerts[k].get(); });
        slot(40137 + k, 15, [k](Project& p) { return p.alerts->pLedAlerts[k].get(); });
        slot(40124 + k, 15, [k](Project& p) { return p.alerts->pOtherTriggered[8 + k].get(); }); // slots 34, 35
    }
    for (int k = 0; k < 3; ++k) {
        slot(40108 + k, 15, [k](Project& p) { return p.alerts->pMaintenanceAlerts[k].get(); });
        slot(40134 + k, 15, [k](Project& p) { return p.alerts->pMaintenanceAlerts[k].get(); });
        slot(40121 + k, 15, [k](Project& p) { return p.alerts->pOtherTriggered[10 + k].get(); }); // slots 36 to 38
    }
    for (int id = 40094; id <= 40099; ++id)
        freed(id, 15);
    for (int id = 40139; id <= 40151; ++id)
        freed(id, 15);

    // Alert delays: read 40260 + k and write 40274 + k share slot k.
    for (int k = 0; k < 14; ++k) {
        slot(40260 + k, 16, [k](Project& p) { return p.delays->pDelays[k].get(); });
        slot(40274 + k, 16, [k](Project& p) { return p.delays->pDelays[k].get(); });
    }

    // Network and e-mail pages.
    for (int id : {40200, 40201})
        slot(id, 20, [](Project& p) { return p.network->pNetwork.get(); });
    for (int id : {40202, 40203})
        slot(id, 20, [](Project& p) { return p.network->pWifi.get(); });
    for (int id : {40204, 40205})
        slot(id, 19, [](Project& p) { return p.email->pSmtp.get(); });
    for (int id : {40206, 40207})
        slot(id, 19, [](Project& p) { return p.email->pUserContact.get(); });
    for (int id : {40208, 40209})
        slot(id, 19, [](Project& p) { return p.email->pContractorContact.get(); });
    for (int id : {40252, 40253})
        slot(id, 19, [](Project& p) { return p.email->pProvider.get(); });
    freed(40210, 19);
    freed(40211, 19);

    // Date and time page.
    for (int id : {40213, 40219})
        slot(id, 18, [](Project& p) { return p.datetime->pTimeZone.get(); });
    for (int id : {40214, 40220})
        slot(id, 18, [](Project& p) { return p.datetime->pDaylightSaving.get(); });
    for (int id : {40215, 40221})
        slot(id, 18, [](Project& p) { return p.datetime->pTimeServer.get(); });
    for (int id : {40216, 40222})
        slot(id, 18, [](Project& p) { return p.datetime->pSyncStatus.get(); });
    for (int id : {40217, 40223})
        e[id] = {18, Prep<SPovYilInt>([](SPovYilInt& r) { r.nValue = 2; }),
                 [](Project& p, SPovYilValue*) { return p.datetime->nTimeDisplay == 2; }};
    e[40218] = {18, Prep<SPovYilDateTime>([](SPovYilDateTime& r) {
                    plat::SYSTEMTIME st;
                    plat::GetLocalTime(st);
                    plat::SystemTimeToVariantTime(st, r.dtValue.m_dt);
                    r.dtValue.m_dt += 120.0 / 86400.0;
                }),
                [](Project& p, SPovYilValue*) { return p.datetime->nClockOffset == 120; }};
    freed(40224, 18);

    e[40225] = {14, Prep<SPovYilText>([](SPovYilText& r) { r.strText = u"90210"_qs; }),
                [](Project& p, SPovYilValue*) { return p.weather->strZipCode == u"90210"; }};

    // Remote sensors and humidity/relays pages.
    for (int id : {40227, 40228})
        slot(id, 22, [](Project& p) { return p.remote->pNames.get(); });
    slot(40229, 22, [](Project& p) { return p.remote->pReadings.get(); });
    slot(40251, 22, [](Project& p) { return p.remote->pHumiditySource.get(); });
    const std::function<const void*(Project&)> relaySlots[] = {
        [](Project& p) { return p.relay->pFunction.get(); },   [](Project& p) { return p.relay->pManualRelay.get(); },
        [](Project& p) { return p.relay->pDamper.get(); },     [](Project& p) { return p.relay->pDehumidify.get(); },
        [](Project& p) { return p.relay->pHumidify.get(); },
    };
    for (int k = 0; k < 5; ++k) {
        slot(40240 + k, 23, relaySlots[k]);
        slot(40245 + k, 23, relaySlots[k]);
    }
    slot(40250, 23, [](Project& p) { return p.relay->pOutdoorHumidity.get(); });

    // Day stores.
    for (int id : {40038, 40039})
        e[id] = {11, Prep<SPovYilSchedulePeriod>([](SPovYilSchedulePeriod& r) { r.strDay = u"TU"_qs; r.nPeriod = 3; }),
                 [](Project& p, SPovYilValue* v) {
                     auto it = p.schedule->m_days.find(u"TU"_qs);
                     return it != p.schedule->m_days.end() && it->second->pPeriods[2].get() == v;
                 }};
    for (int id : {40320, 40321})
        e[id] = {23, Prep<SPovYilRelayEvent>([](SPovYilRelayEvent& r) { r.strDay = u"SA"_qs; r.nEvent = 1; }),
                 [](Project& p, SPovYilValue* v) {
                     auto it = p.relay->m_days.find(u"SA"_qs);
                     return it != p.relay->m_days.end() && it->second->pEvents[0].get() == v;
                 }};

    // Event stores copy into the arrays by event number.
    for (int id : {40290, 40296})
        e[id] = {13, Prep<SPovYilEventData::CalendarEvent>([](auto& r) { r.nEvent = 7; r.strName = u"Party"_qs; }),
                 [](Project& p, SPovYilValue*) { return p.events->arrCalendarEvents[7].strName == u"Party"; }};
    for (int id : {40293, 40299})
        e[id] = {13, Prep<SPovYilEventData::SpecialEvent>([](auto& r) { r.nEvent = 40; r.nDuration = 45; }),
                 [](Project& p, SPovYilValue*) { return p.events->arrSpecialEvents[40].nDuration == 45; }};
    for (int id : {40291, 40297})
        e[id] = {13, Prep<SPovYilEventSettings>([](auto& r) { r.nEvent = 3; r.nCoolSetpoint = 77; }),
                 [](Project& p, SPovYilValue*) {
                     return p.events->arrCalendarSettings.size() == 4 && p.events->arrCalendarSettings[3].nCoolSetpoint == 77;
                 }};
    for (int id : {40294, 40300})
        e[id] = {13, Prep<SPovYilEventSettings>([](auto& r) { r.nEvent = 2; r.nHeatSetpoint = 61; }),
                 [](Project& p, SPovYilValue*) {
                     return p.events->arrSpecialSettings.size() == 3 && p.events->arrSpecialSettings[2].nHeatSetpoint == 61;
                 }};
    for (int id : {40292, 40298})
        e[id] = {13, Prep<SPovYilEventStatus>([](auto& r) { r.nEvent = 5; r.nStatus = 1; }),
                 [](Project& p, SPovYilValue*) { return p.events->arrCalendarStatus[5].nStatus == 1; }};
    for (int id : {40295, 40301})
        e[id] = {13, Prep<SPovYilEventStatus>([](auto& r) { r.nEvent = 6; r.nStatus = 1; }),
                 [](Project& p, SPovYilValue*) { return p.events->arrSpecialStatus[6].nStatus == 1; }};

    // Special handlers.
    e[40007] = {kStat, Prep<SPovYilStatus>([](SPovYilStatus& r) { r.nIndoorTemp = 71; }),
                [](Project& p, SPovYilValue*) { return p.th->lstStatus.size() == 1 && p.th->lstStatus.back().nIndoorTemp == 71; }};
    e[40009] = {kStat, Prep<SPovYilVersion>([](SPovYilVersion& r) { r.strModel = u"POV32IP"_qs; r.strFirmware = u"V2.1"_qs; }),
                [](Project& p, SPovYilValue*) { return p.th->nModelCode == 2 && p.th->strFirmware == u"V2.1"; }};
    e[40043] = {kStat, Prep<SPovYilLogin>([](SPovYilLogin& r) { r.bAccepted = 1; r.bWriteAccess = 1; r.bHashed = 1; }),
                [](Project& p, SPovYilValue*) { return p.th->nLoginState == 4 && p.th->bHashedLogin == 1; }};
    e[40288] = {kStat, Prep<SPovYilFlag>([](SPovYilFlag& r) { r.bFlag = 1; }),
                [](Project& p, SPovYilValue*) { return p.th->bDataValid == 1; }};
    for (int id : {40050, 40051})
        e[id] = {17, Prep<SPovYilText>([](SPovYilText& r) { r.strText = u"Hall"_qs; }),
                 [](Project& p, SPovYilValue*) { return p.th->strName == u"Hall" && p.nRefreshes == 1; }};

    // The control writes, registration and clock writes, reboot store nothing.
    for (int id : {40008, 40027, 40313})
        freed(id, kStat);
    freed(40072, 17);
    freed(40289, kStat);
    return e;
}

// A default record of each catalogued id's type.
std::map<int, std::function<std::unique_ptr<SPovYilValue>()>> RecordFactories()
{
    std::map<int, std::function<std::unique_ptr<SPovYilValue>()>> f;
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) \
    f[id] = [] { return std::unique_ptr<SPovYilValue>(new record()); };
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND
    return f;
}

} // namespace

TEST(PovYilReplyFiling, EveryIdIsFiledWhereItsRuleSays)
{
    const auto expectations = BuildExpectations();
    const auto factories = RecordFactories();
    int n = 0;
    const PovYilCommandInfo* all = PovYilCommands(n);
    ASSERT_EQ(int(factories.size()), n);
    std::set<int> checked;
    for (int i = 0; i < n; ++i) {
        const int id = all[i].nId;
        SCOPED_TRACE(std::to_string(id) + " " + all[i].pszName);
        auto it = expectations.find(id);
        ASSERT_NE(it, expectations.end()) << "no expectation for this id";
        const Expect& x = it->second;

        // Result 1 files the record.
        {
            Project project;
            std::unique_ptr<SPovYilValue> rec = factories.at(id)();
            x.prepare(*rec);
            SPovYilValue* raw = rec.get();
            EXPECT_TRUE(FilePovYilReply(id, x.element, 1, std::move(rec)));
            EXPECT_TRUE(x.landed(project, raw));
        }
        // Any other result changes nothing that the rule checks (the special
        // ones that react to failure are tested on their own).
        if (id != 40007 && id != 40043 && id != 40288 && !(id >= 40094 && id <= 40099) &&
            !(id >= 40139 && id <= 40151) && id != 40008 && id != 40027 && id != 40313 && id != 40072 &&
            id != 40210 && id != 40211 && id != 40224 && id != 40289) {
            Project project;
            std::unique_ptr<SPovYilValue> rec = factories.at(id)();
            x.prepare(*rec);
            SPovYilValue* raw = rec.get();
            EXPECT_TRUE(FilePovYilReply(id, x.element, 0, std::move(rec)));
            EXPECT_FALSE(x.landed(project, raw));
        }
        checked.insert(id);
    }
    EXPECT_EQ(checked.size(), expectations.size()) << "expectations for ids the catalogue does not hold";
    EXPECT_FALSE(FilePovYilReply(40500, kStat, 1, std::make_unique<SPovYilValue>()));
}
