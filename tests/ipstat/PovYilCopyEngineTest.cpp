// The page copy engine against simulated thermostats on loopback: which pages
// and targets a copy takes, which settings it reads and writes (gated by
// firmware, heat pump, model and humidity), how it accounts for failed reads,
// failed writes and requests that could not be sent, the weekly schedule and
// event rules, the relay follow-ups, the results with Retry, and the busy
// state on every way a copy ends.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "comm/PovYilCommandIds.h"
#include "common/AgentTable.h"
#include "common/LineDrain.h"
#include "common/MessageTexts.h"
#include "common/PovYilFleet.h"
#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/CPovYilCopyEngine.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDocHost.h"
#include "model/Elements.h"
#include "model/PovYilValue.h"
#include "platform/CJovSettings.h"
#include "platform/MessageBox.h"
#include "platform/MessageTarget.h"
#include "platform/UiScript.h"

using namespace Elements;
using sim::PovYilFault;
using sim::PovYilThermostat;

namespace {

// The results dialog's lines, "+ " before a successful one and "- " before a failed one.
QStringList Lines(const CopyOperations& finished)
{
    // Collects one dialog's lines in the exact order ResultLines gives them; tests compare these
    // lists whole, so any change in the engine's line order or prefixes shows up as a failed
    // equality.
    QStringList lines;
    for (const CopyResultLine& line : CPovYilCopyEngine::ResultLines(finished))
        lines << (line.bFailed ? QStringLiteral("- ") : QStringLiteral("+ ")) + line.strText;
    return lines;
}

// The status bar and the results dialog as the engine sees them.
struct Ui : IPovYilCopyHost
{
    // One operation as the results dialog received it: its page type and its target pages in the
    // engine's order. The defaulted equality lets a whole run's plan be checked with a single
    // EXPECT_EQ.
    struct Plan
    {
        int nPageType;
        std::vector<uint32_t> targets;
        bool operator==(const Plan&) const = default;
    };

    // nRange and nSteps add up over one run, and ResetProgress moves them into resets.
    // ProgressComplete can then check afterwards that each run stepped exactly as far as it
    // announced; for example AddProgressRange(10) followed by ten StepProgress(1) records the pair
    // (10, 10).
    int nRange = 0;
    int nSteps = 0;
    std::vector<std::pair<int, int>> resets; // range and steps when a run's progress was reset
    QStringList statusTexts;
    std::vector<QStringList> shown;          // "+ line" or "- line" per results dialog
    QStringList titles;
    std::vector<std::vector<Plan>> plans;
    // The results dialog's answer; Close when not set.
    std::function<int(const CopyOperations&)> answer;

    void ResetProgress() override
    {
        // A reset with no range announced since the last one records nothing, so only runs that
        // announced progress appear in resets, and ProgressComplete still needs at least one of
        // them.
        if (nRange)
            resets.emplace_back(nRange, nSteps);
        nRange = nSteps = 0;
    }
    void AddProgressRange(int n) override { nRange += n; }
    void StepProgress(int n) override { nSteps += n; }
    void SetStatusText(const QString& strText) override { statusTexts << strText; }
    // Records three views of the same finished set (the printed lines, the title and the plan)
    // before answering. When no answer is scripted it returns plat::IDCANCEL, which the tests use
    // as Close, so no retry starts.
    int ShowResults(const CopyOperations& finished) override
    {
        shown.push_back(Lines(finished));
        titles << CPovYilCopyEngine::ResultsTitle(finished);
        std::vector<Plan> plan;
        // The plan keeps the order in which the finished container yields its operations, so the
        // expected plans list page types in that same order.
        for (const auto& [nGroup, pOp] : finished)
            plan.push_back({pOp->nPageType, pOp->targets});
        plans.push_back(plan);
        return answer ? answer(finished) : plat::IDCANCEL;
    }
};

struct Host : CJovDocHost
{
    CPovYilCopyEngine* pEngine = nullptr;
    // Hands each command completion the document receives to the engine under test; this is the
    // only way replies from the simulated thermostats reach it.
    void OnCommandResult(uint32_t dwID, const SCommandResult* pResult) override
    {
        // pEngine is set in SetUp; completions that arrive before then are dropped.
        if (pEngine)
            pEngine->OnCommandComplete(dwID, pResult);
    }
};

// The page set of an ordinary thermostat. Slot 1 holds the vacation page, and tests that want an
// events thermostat overwrite that slot with ET_POVYIL_EVENT, so the order of this list matters.
const std::vector<uint32_t> kVacationPages = {ET_POVYIL_SCHEDULE, ET_POVYIL_VACATION,     ET_POVYIL_CONFIG_BASIC,
                                              ET_POVYIL_DIP_SWITCHES, ET_POVYIL_ALERTS,   ET_POVYIL_ALERT_DELAYS,
                                              ET_POVYIL_EMAIL,    ET_POVYIL_DATE_TIME,    ET_POVYIL_NETWORK,
                                              ET_POVYIL_REMOTE,   ET_POVYIL_RELAY};

class CopyEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both links must be in place before any CopyPages call, because copies whose requests are
        // all refused finish inside that call and report to ui at once.
        host.pEngine = &engine;
        engine.SetHost(&ui);
    }

    // g_bWorkOffline is global; resetting it here keeps it from leaking into the next test
    // whichever way this one ends.
    void TearDown() override { g_bWorkOffline = false; }

    // A thermostat of the location with those pages; a connected one answers
    // through its own simulated thermostat.
    uint32_t AddStat(const QString& strName, bool bConnected, const std::vector<uint32_t>& pages = kVacationPages)
    {
        // With bConnected false the thermostat's line is down, and the tests rely on every request
        // to it being refused without reaching any simulation.
        const uint32_t dwStat = fleet.Add(strName, bConnected);
        for (uint32_t dwType : pages)
            AddPage(dwStat, dwType);
        return dwStat;
    }

    void AddPage(uint32_t dwStat, uint32_t dwType)
    {
        std::unique_ptr<SDataHeader> p;
        // The lambda sets the parent and hands ownership to p, which keeps each case of the switch
        // to one line; p stays empty only for an unknown type.
        auto make = [&](auto* pPage) {
            pPage->dwParentID = dwStat;
            p.reset(pPage);
        };
        const uint32_t dwID = fleet.doc.NewElementID();
        switch (dwType) {
        case ET_POVYIL_SCHEDULE: make(new SPovYilScheduleData(dwID)); break;
        case ET_POVYIL_VACATION: make(new SPovYilVacationData(dwID)); break;
        case ET_POVYIL_EVENT: make(new SPovYilEventData(dwID)); break;
        case ET_POVYIL_CONFIG_BASIC: make(new SPovYilConfigBasicData(dwID)); break;
        case ET_POVYIL_DIP_SWITCHES: make(new SPovYilDipSwitchesData(dwID)); break;
        case ET_POVYIL_ALERTS: make(new SPovYilAlertsData(dwID)); break;
        case ET_POVYIL_ALERT_DELAYS: make(new SPovYilAlertDelaysData(dwID)); break;
        case ET_POVYIL_EMAIL: make(new SPovYilEmailData(dwID)); break;
        case ET_POVYIL_DATE_TIME: make(new SPovYilDateTimeData(dwID)); break;
        case ET_POVYIL_NETWORK: make(new SPovYilNetworkData(dwID)); break;
        case ET_POVYIL_REMOTE: make(new SPovYilRemoteData(dwID)); break;
        case ET_POVYIL_RELAY: make(new SPovYilRelayData(dwID)); break;
        // FAIL() returns from this void helper, so an unknown type adds nothing and marks the test
        // failed.
        default: FAIL() << "no page of type " << dwType;
        }
        // An ASSERT inside a helper leaves only the helper; a refused add marks the test failed,
        // but the caller keeps running.
        ASSERT_TRUE(fleet.doc.AddElement(std::move(p)));
    }

    // A zero result means the thermostat has no page of that type; the expected plans use this to
    // drop targets, for example Basement, which has no relay page.
    uint32_t Page(uint32_t dwStat, uint32_t dwType) const { return fleet.doc.GetChild(dwStat, dwType); }
    SPovYilData& Rec(uint32_t dwStat) { return *fleet.doc.GetPovYilData(dwStat); }

    // Waits until n results dialogs have been shown and nothing is outstanding.
    bool WaitForResults(size_t n = 1)
    {
        // n lets the Retry tests wait for the second dialog. IsCopying must also be false, so that
        // the counts read afterwards include every request of the run; the bool from PumpUntil is
        // what callers assert on.
        return test::PumpUntil([&] { return ui.shown.size() >= n && !engine.IsCopying(); });
    }

    template <class F>
    auto With(uint32_t dwStat, F f)
    {
        // Every touch of a simulated thermostat goes through With, which runs f against it and
        // returns f's result.
        return fleet.Sim(dwStat).With(f);
    }
    void Set(uint32_t dwStat, const std::string& key, const std::string& value)
    {
        With(dwStat, [&](PovYilThermostat& t) {
            // The lambda returns 0 only because With passes f's result back; Set itself has
            // nothing to return.
            t.Set(key, value);
            return 0;
        });
    }
    std::string Reg(uint32_t dwStat, const std::string& key)
    {
        return With(dwStat, [&](PovYilThermostat& t) { return t.Get(key); });
    }
    void Inject(uint32_t dwStat, const std::string& mnemonic, int nTimes = -1)
    {
        With(dwStat, [&](PovYilThermostat& t) {
            // Each matching request is answered with the "ERROR" word. nTimes defaults to -1 and
            // is passed straight through, and the Retry tests call ClearFaults to make the line
            // answer normally again.
            t.Inject(mnemonic, PovYilFault::MakeWord("ERROR"), nTimes);
            return 0;
        });
    }
    void ClearFaults(uint32_t dwStat)
    {
        With(dwStat, [](PovYilThermostat& t) {
            t.ClearFaults();
            return 0;
        });
    }
    // The lines a thermostat logged of all sent to it so far: a read sent to
    // it now comes back after all of that. The read's own line is left out.
    std::vector<std::string> LinesSoFar(uint32_t dwStat)
    {
        // EXPECT rather than ASSERT, so that even a failed drain still returns the log and the
        // comparison shows what was sent.
        EXPECT_TRUE(test::DrainLine(dwStat, CMD_RMTN, std::make_unique<SPovYilText>()));
        std::vector<std::string> lines = fleet.Sim(dwStat).Lines();
        // rfind(x, 0) == 0 is a starts-with test. If the last logged line is not the RMTN read,
        // the log is returned uncut so the mismatch is visible.
        if (lines.empty() || lines.back().rfind("RMTN", 0) != 0) {
            ADD_FAILURE() << "the read sent last is not the last line the thermostat logged";
            return lines;
        }
        lines.pop_back();
        return lines;
    }
    // Lines the thermostat received that start with the prefix.
    int Count(uint32_t dwStat, const std::string& prefix)
    {
        // Counts by prefix over the whole log, so the prefix decides the breadth: "W" counts every
        // write, "RA" every alerts read, and "WAHID1D" the writes of one setting only.
        int n = 0;
        for (const std::string& line : fleet.Sim(dwStat).Lines())
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
    // Every run's progress reached its end.
    bool ProgressComplete() const
    {
        // Fails when no run recorded progress, so a copy that never announced a range cannot pass.
        // For example resets {(12, 12), (5, 5)} passes, while {(12, 11)} fails.
        return !ui.resets.empty()
               && std::all_of(ui.resets.begin(), ui.resets.end(), [](const auto& r) { return r.first == r.second; });
    }

    // Members are built in declaration order: host exists before fleet takes its address, and
    // table exists before engine takes table.agent. Moving these declarations would hand out
    // members that are not yet built.
    Host host;
    test::PovYilFleet fleet{&host, QStringLiteral("Plant")};
    test::AgentTable table;
    CPovYilCopyEngine engine{table.agent};
    Ui ui;
};

} // namespace

// ---------------------------------------------------------------- plan

// With the source's line down every read is refused at once, so each page's
// operation lands in the results straight away and shows what was planned.
TEST_F(CopyEngineTest, PagePlanOfEachKindOfSource)
{
    const uint32_t s = AddStat(u"Source"_qs, false);
    const uint32_t a = AddStat(u"Annex"_qs, false);
    // Basement has only three pages, so it shows how target pages the thermostat lacks drop out of
    // the plan.
    const uint32_t b = AddStat(u"Basement"_qs, false, {ET_POVYIL_SCHEDULE, ET_POVYIL_ALERTS, ET_POVYIL_NETWORK});
    std::vector<uint32_t> eventPages = kVacationPages;
    // Slot 1 becomes the events page, so these thermostats have events in place of vacation.
    eventPages[1] = ET_POVYIL_EVENT;
    const uint32_t se = AddStat(u"Events Source"_qs, false, eventPages);
    // Only the source gets bEFlag. The expected plan shows that with it set, a whole-thermostat
    // copy takes the events page, which reaches Events Annex only, since Annex has no events page.
    Rec(se).bEFlag = 1;
    const uint32_t ae = AddStat(u"Events Annex"_qs, false, eventPages);
    auto p = [&](uint32_t dwStat, uint32_t dwType) { return Page(dwStat, dwType); };
    using Plan = Ui::Plan;
    // Builds the plan expected for a whole-thermostat copy: nine page types in order, each with
    // the targets that have that page, and any type no target has left out. For Basement this
    // gives only schedule and alerts, because network is not in the list.
    auto whole = [&](uint32_t dwSecond, const std::vector<uint32_t>& targets) {
        std::vector<Plan> plan;
        for (uint32_t dwType : {ET_POVYIL_SCHEDULE, dwSecond, ET_POVYIL_CONFIG_BASIC, ET_POVYIL_ALERTS,
                                ET_POVYIL_ALERT_DELAYS, ET_POVYIL_EMAIL, ET_POVYIL_DATE_TIME, ET_POVYIL_REMOTE,
                                ET_POVYIL_RELAY}) {
            std::vector<uint32_t> pages;
            for (uint32_t dwTarget : targets)
                if (p(dwTarget, dwType))
                    pages.push_back(p(dwTarget, dwType));
            if (!pages.empty())
                plan.push_back({int(dwType), pages});
        }
        return plan;
    };

    // A target may be a whole thermostat or one of its pages; for a single-page source, the
    // matching page of each target thermostat is what gets written.
    const struct
    {
        const char* name;
        uint32_t dwSource;
        std::vector<uint32_t> targets;
        std::vector<Plan> plan; // empty: nothing copied
    } cases[] = {
        {"whole thermostat: vacation", s, {a}, whole(ET_POVYIL_VACATION, {a})},
        {"whole thermostat with the E flag: events, where the target has them", se, {a, ae},
         whole(ET_POVYIL_EVENT, {a, ae})},
        {"missing target pages are left out", s, {b}, whole(ET_POVYIL_VACATION, {b})},
        {"one page to a thermostat and to another page of a thermostat", p(s, ET_POVYIL_ALERTS),
         {a, p(b, ET_POVYIL_SCHEDULE)}, {{int(ET_POVYIL_ALERTS), {p(a, ET_POVYIL_ALERTS), p(b, ET_POVYIL_ALERTS)}}}},
        {"pages of the source itself are dropped, a page named twice is written once", p(s, ET_POVYIL_ALERTS),
         {s, p(s, ET_POVYIL_SCHEDULE), p(a, ET_POVYIL_ALERTS), a},
         {{int(ET_POVYIL_ALERTS), {p(a, ET_POVYIL_ALERTS)}}}},
        {"only pages of the source itself", s, {s, p(s, ET_POVYIL_ALERTS)}, {}},
        {"no target has the page", p(s, ET_POVYIL_RELAY), {b}, {}},
        {"the network page is not copied", p(s, ET_POVYIL_NETWORK), {a, b}, {}},
        {"the DIP switches are not copied", p(s, ET_POVYIL_DIP_SWITCHES), {a}, {}},
        {"a location is not copied", fleet.dwLocation, {a}, {}},
    };
    // All cases share one engine. Clearing ui.plans isolates each case's dialog, and every case
    // must leave the engine idle and the global busy flag clear.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.plans.clear();
        // No pumping is needed: with every line down, the dialog has already been shown by the
        // time CopyPages returns.
        engine.CopyPages(c.dwSource, c.targets);
        if (c.plan.empty()) {
            // An empty expected plan means no dialog is shown at all, not an empty one.
            EXPECT_TRUE(ui.plans.empty());
        } else {
            ASSERT_EQ(ui.plans.size(), 1u);
            EXPECT_EQ(ui.plans[0], c.plan);
        }
        EXPECT_FALSE(engine.IsCopying());
        EXPECT_FALSE(g_bBusy);
    }
}

// ---------------------------------------------------------------- reads, writes, gates

TEST_F(CopyEngineTest, FirmwareRuleOfHoldOverrideUntilUnoccupied)
{
    const struct
    {
        const char* firmware;
        uint8_t bWifi;
        bool bNew;
    } cases[] = {
        {"V2.6", 0, false}, {"V2.7", 0, true},  {"V2.14", 0, true}, {"V3.0", 0, true},   {"V1.9", 0, false},
        {"V6.9", 1, false}, {"V7.0", 1, true},  {"V2.7", 1, false}, {"2.7", 0, false},   {"V2", 0, false},
        {"V2.", 0, false},  {"v2.7", 0, false}, {"V 2. 7", 0, true}, {"V2.7b", 0, true}, {"", 0, false},
    };
    // The cases pin the rule: wired firmware from V2.7 and WiFi firmware from V7.0 are new. The
    // leading capital V is required, a missing minor number fails, and spaces or trailing letters
    // do not. V2.14 is new because the minor is compared as a number, 14 being above 7.
    for (const auto& c : cases) {
        // The rule is called on a default record with only firmware and bWifi set, so it depends
        // on nothing else.
        SPovYilData stat;
        stat.strFirmware = QString::fromLatin1(c.firmware);
        stat.bWifi = c.bWifi;
        EXPECT_EQ(IsNewPovYilFirmware(stat), c.bNew) << c.firmware << (c.bWifi ? " WiFi" : " wired");
    }
}

// Hold override until unoccupied goes only between thermostats whose
// firmware knows it; balance points only between heat pumps.
TEST_F(CopyEngineTest, BasicConfigReadsAndWritesByFirmwareAndHeatPump)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    const uint32_t b = AddStat(u"Basement"_qs, true);
    struct Stat
    {
        const char* firmware;
        uint8_t bWifi;
        bool bHeatPump;
    };
    const struct
    {
        const char* name;
        Stat source, first, second;
        bool bHold[3];    // ROU read, WOU to the first, to the second
        bool bBalance[3]; // RBL read, WBL to the first, to the second
    } cases[] = {
        {"wired 2.6 source", {"V2.6", 0, false}, {"V2.7", 0, false}, {"V3.0", 0, false}, {false, false, false},
         {false, false, false}},
        {"wired 2.7 source", {"V2.7", 0, false}, {"V2.7", 0, false}, {"V2.6", 0, false}, {true, true, false},
         {false, false, false}},
        {"WiFi 7.0 source", {"V7.0", 1, false}, {"V6.9", 1, false}, {"V2.14", 0, false}, {true, false, true},
         {false, false, false}},
        {"heat pump source", {"V2.6", 0, true}, {"V2.6", 0, true}, {"V2.6", 0, false}, {false, false, false},
         {true, true, false}},
        {"no heat pump at the source", {"V2.6", 0, false}, {"V2.6", 0, true}, {"V2.6", 0, true},
         {false, false, false}, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites firmware, WiFi and the heat-pump switch on all three records, then
        // clears the logs so the counts below belong to this case alone.
        const std::pair<uint32_t, Stat> stats[] = {{s, c.source}, {a, c.first}, {b, c.second}};
        for (const auto& [dwStat, stat] : stats) {
            Rec(dwStat).strFirmware = QString::fromLatin1(stat.firmware);
            Rec(dwStat).bWifi = stat.bWifi;
            auto pSwitches = std::make_unique<SPovYilDipSwitches>();
            // Switch 0 of the DIP switches page acts as the heat-pump gate, as the balance-point
            // cases show.
            pSwitches->bSwitches[0] = stat.bHeatPump;
            fleet.doc.GetPovYilDipSwitchesData(Page(dwStat, ET_POVYIL_DIP_SWITCHES))->pSwitches = std::move(pSwitches);
            fleet.Sim(dwStat).ClearJournal();
        }
        ui.shown.clear();
        // Each gated write depends on both the source and that target. For example a V2.7 source
        // reads ROU once, but writes WOU only to the V2.7 target and not to the V2.6 one.
        engine.CopyPages(Page(s, ET_POVYIL_CONFIG_BASIC), {a, b});
        ASSERT_TRUE(WaitForResults());
        // Lines stay "+" in every case: a setting that a gate leaves out does not count as a
        // failure.
        EXPECT_EQ(ui.shown[0], (QStringList{u"+ Copy basic config to Annex"_qs, u"+ Copy basic config to Basement"_qs}));
        EXPECT_EQ(Count(s, "ROU1"), int(c.bHold[0]));
        EXPECT_EQ(Count(a, "WOU1D"), int(c.bHold[1]));
        EXPECT_EQ(Count(b, "WOU1D"), int(c.bHold[2]));
        EXPECT_EQ(Count(s, "RBL1"), int(c.bBalance[0]));
        EXPECT_EQ(Count(a, "WBL1D"), int(c.bBalance[1]));
        EXPECT_EQ(Count(b, "WBL1D"), int(c.bBalance[2]));
        // The settings without a gate always go.
        for (const char* write : {"WMTG1D", "WRT1D", "WOP1D", "WTS1D", "WCL1D", "WMTST1D"}) {
            EXPECT_EQ(Count(a, write), 1) << write;
            EXPECT_EQ(Count(b, write), 1) << write;
        }
        EXPECT_TRUE(ProgressComplete());
    }
}

TEST_F(CopyEngineTest, AlertsReadsAndWritesByModelAndHumidity)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    const uint32_t b = AddStat(u"Basement"_qs, true);
    // Set once and checked on Basement after each case, to show that a value actually crosses over
    // under every model mix.
    Set(s, "alert.HI.thr", "88");
    const struct
    {
        const char* name;
        int nModel[3];
        uint8_t bHumidity[3];
        int nReads;     // alert settings read at the source
        int nWrites[2]; // written to the two targets
    } cases[] = {
        {"full model source", {2, 3, 2}, {0, 1, 0}, 19, {8, 19}},
        {"humidity source", {3, 3, 2}, {1, 0, 0}, 8, {6, 8}},
        {"plain source", {3, 2, 3}, {0, 0, 1}, 6, {6, 6}},
    };
    // Reads follow the source alone, and each target takes what both it and the source allow. In
    // the humidity case the source reads 8; Annex (model 3, no humidity) takes 6 and Basement
    // (model 2) takes all 8 read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t stats[] = {s, a, b};
        for (int i = 0; i < 3; ++i) {
            Rec(stats[i]).nModelCode = c.nModel[i];
            Rec(stats[i]).bHumidity = c.bHumidity[i];
            fleet.Sim(stats[i]).ClearJournal();
        }
        // Cleared so that WaitForResults(1) waits for this case's own dialog.
        ui.shown.clear();
        engine.CopyPages(Page(s, ET_POVYIL_ALERTS), {a, b});
        ASSERT_TRUE(WaitForResults());
        EXPECT_EQ(Count(s, "RA"), c.nReads);
        EXPECT_EQ(Count(a, "WA"), c.nWrites[0]);
        EXPECT_EQ(Count(b, "WA"), c.nWrites[1]);
        EXPECT_EQ(Reg(b, "alert.HI.thr"), "88");
        EXPECT_TRUE(ProgressComplete());
    }
}

// The values written are the source's; a high balance point the thermostats
// refuse is limited in the copy and left as read in the source's record.
TEST_F(CopyEngineTest, BasicConfigCopiesTheSourceValuesAndLimitsTheCopiedBalancePoint)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    // Both are heat pumps on V2.7, so hold override and balance points pass their gates and every
    // key in values should cross over.
    for (uint32_t dwStat : {s, a}) {
        auto pSwitches = std::make_unique<SPovYilDipSwitches>();
        pSwitches->bSwitches[0] = 1;
        fleet.doc.GetPovYilDipSwitchesData(Page(dwStat, ET_POVYIL_DIP_SWITCHES))->pSwitches = std::move(pSwitches);
        Rec(dwStat).strFirmware = u"V2.7"_qs;
    }
    const std::pair<const char*, const char*> values[] = {
        {"recirc", "25"},       {"override.period", "90"}, {"hold.override", "ON"}, {"cool.low", "62"},
        {"heat.high", "80"},    {"site.name", "North Wing"}, {"site.contact", "Lee Roe"}, {"led.green1", "Pump"},
        {"led.yellow2", "OFF"}, {"balance.low", "25"},      {"scale", "Celsius"},
    };
    for (const auto& [key, value] : values)
        Set(s, key, value);
    // Kept apart from values because it is the one setting changed on the way: 120 is read and the
    // target receives 118.
    Set(s, "balance.high", "120");

    engine.CopyPages(Page(s, ET_POVYIL_CONFIG_BASIC), {a});
    ASSERT_TRUE(WaitForResults());
    EXPECT_EQ(ui.shown[0], QStringList{u"+ Copy basic config to Annex"_qs});
    for (const auto& [key, value] : values)
        EXPECT_EQ(Reg(a, key), value) << key;
    EXPECT_EQ(Reg(a, "balance.high"), "118");
    // The source's record keeps the 120 it read, while the target's record holds the 118 written,
    // so the limit applies to the copy only.
    EXPECT_EQ(fleet.doc.GetPovYilConfigBasicData(Page(s, ET_POVYIL_CONFIG_BASIC))->pBalancePoints->nHighBalance, 120);
    EXPECT_EQ(fleet.doc.GetPovYilConfigBasicData(Page(a, ET_POVYIL_CONFIG_BASIC))->pBalancePoints->nHighBalance, 118);
}

// A source read that got only some of its lines is no source: the lines it
// got are on the source's page, but nothing of that read goes to a target.
TEST_F(CopyEngineTest, ASourceReadMissingALineIsNotCopied)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    Set(s, "cool.low", "62");
    Set(s, "led.green1", "Pump");
    Set(s, "recirc", "25");
    // RCH belongs with the setpoint limits (WCL to WHH) and RMTY with the LED names (WMTG, WMTY).
    // Each failing line keeps back all the writes of its own read.
    Inject(s, "RCH");
    Inject(s, "RMTY");

    engine.CopyPages(Page(s, ET_POVYIL_CONFIG_BASIC), {a});
    ASSERT_TRUE(WaitForResults());
    // Reported as a failure because part of the page did not cross, even though other writes went
    // through.
    EXPECT_EQ(ui.shown[0], QStringList{u"- Copy basic config to Annex"_qs});
    for (const char* write : {"WCL", "WCH", "WHL", "WHH", "WMTG", "WMTY"})
        EXPECT_EQ(Count(a, write), 0) << write;
    // recirc is in neither broken read, so it still reaches the target: failure is decided per
    // read, not per page.
    EXPECT_EQ(Reg(a, "recirc"), "25");
    const auto* pSource = fleet.doc.GetPovYilConfigBasicData(Page(s, ET_POVYIL_CONFIG_BASIC));
    // The lines that did arrive, cool.low and led.green1, are still stored on the source's page.
    ASSERT_TRUE(pSource->pSetpointRanges && pSource->pLedNames);
    EXPECT_EQ(pSource->pSetpointRanges->nCoolLow, 62);
    EXPECT_EQ(pSource->pLedNames->strGreen1, u"Pump");
    EXPECT_TRUE(ProgressComplete());
}

// ---------------------------------------------------------------- reply accounting

TEST_F(CopyEngineTest, FailedSourceReadFailsEveryTargetAndRetryCopiesThePageAgain)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    const uint32_t b = AddStat(u"Basement"_qs, true);
    // With the default count, every RAHOD read fails until ClearFaults is called.
    Inject(s, "RAHOD");
    // The first dialog clears the fault, changes the source's delay and asks for Retry; the second
    // returns Cancel and ends the run. The change comes before the retry's reads, so 45 on the
    // targets shows the source was read again.
    ui.answer = [&](const CopyOperations&) {
        if (ui.shown.size() > 1)
            return plat::IDCANCEL;
        ClearFaults(s);
        Set(s, "alert.HO.delay", "45");
        return CPovYilCopyEngine::RESULT_RETRY;
    };
    engine.CopyPages(Page(s, ET_POVYIL_ALERT_DELAYS), {a, b});
    ASSERT_TRUE(WaitForResults(2));
    EXPECT_EQ(ui.shown[0], (QStringList{u"- Copy alert delays to Annex"_qs, u"- Copy alert delays to Basement"_qs}));
    EXPECT_EQ(ui.shown[1], (QStringList{u"+ Copy alert delays to Annex"_qs, u"+ Copy alert delays to Basement"_qs}));
    // The settings read went out in both runs, the failed one only in the second.
    for (uint32_t dwTarget : {a, b}) {
        // WAHID read fine in both runs, so each target got it twice; WAHOD only once, from the
        // retry.
        EXPECT_EQ(Count(dwTarget, "WAHID1D"), 2);
        EXPECT_EQ(Count(dwTarget, "WAHOD1D"), 1);
        EXPECT_EQ(Reg(dwTarget, "alert.HO.delay"), "45");
    }
    EXPECT_TRUE(ProgressComplete());
    EXPECT_FALSE(g_bBusy);
}

// One failed write fails its target even though its later writes went
// through; Retry copies the page to that target alone.
TEST_F(CopyEngineTest, FailedWriteFailsItsTargetAndRetryCopiesOnlyThere)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    const uint32_t b = AddStat(u"Basement"_qs, true);
    // Only Annex's WALID write fails; the source's reads and Basement's writes are untouched.
    Inject(a, "WALID");
    ui.answer = [&](const CopyOperations&) {
        if (ui.shown.size() > 1)
            return plat::IDCANCEL;
        ClearFaults(a);
        return CPovYilCopyEngine::RESULT_RETRY;
    };
    engine.CopyPages(Page(s, ET_POVYIL_ALERT_DELAYS), {a, b});
    ASSERT_TRUE(WaitForResults(2));
    EXPECT_EQ(ui.shown[0], (QStringList{u"- Copy alert delays to Annex"_qs, u"+ Copy alert delays to Basement"_qs}));
    // Basement succeeded in the first run, so the retry names Annex alone.
    EXPECT_EQ(ui.shown[1], QStringList{u"+ Copy alert delays to Annex"_qs});
    // Annex got WALOD in both runs, so the first run kept writing after WALID failed. The source
    // is read again for the retry (RALOD1 twice) rather than the first read being reused.
    EXPECT_EQ(Count(a, "WALOD1D"), 2);
    EXPECT_EQ(Count(b, "WALOD1D"), 1);
    EXPECT_EQ(Count(s, "RALOD1"), 2);
}

TEST_F(CopyEngineTest, RequestsThatCannotBeSent)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    // Both are disconnected, so every request to them is refused before it is sent.
    const uint32_t down = AddStat(u"Down"_qs, false);
    const uint32_t sourceDown = AddStat(u"Source Down"_qs, false);

    // A target whose line is down fails alone.
    engine.CopyPages(Page(s, ET_POVYIL_REMOTE), {a, down});
    ASSERT_TRUE(WaitForResults());
    EXPECT_EQ(ui.shown[0], (QStringList{u"+ Copy remote sensors to Annex"_qs, u"- Copy remote sensors to Down"_qs}));

    // A source whose line is down: each page once, under its own group, with
    // every target failed, and nothing sent anywhere.
    fleet.Sim(a).ClearJournal();
    // No wait is needed: every source read is refused inside CopyPages, so the dialog is shown
    // before it returns.
    engine.CopyPages(sourceDown, {a});
    ASSERT_EQ(ui.shown.size(), 2u);
    // Nine lines in the whole-thermostat plan's order; "humidity" is the line text of the relay
    // page.
    EXPECT_EQ(ui.shown[1], (QStringList{u"- Copy weekly schedule to Annex"_qs, u"- Copy vacation schedule to Annex"_qs,
                                        u"- Copy basic config to Annex"_qs, u"- Copy alerts to Annex"_qs,
                                        u"- Copy alert delays to Annex"_qs, u"- Copy email settings to Annex"_qs,
                                        u"- Copy date-time to Annex"_qs, u"- Copy remote sensors to Annex"_qs,
                                        u"- Copy humidity to Annex"_qs}));
    // An empty log up to the drain read shows that not one request reached Annex.
    EXPECT_EQ(LinesSoFar(a), std::vector<std::string>{});
    EXPECT_FALSE(g_bBusy);
}

// ---------------------------------------------------------------- weekly schedule

TEST_F(CopyEngineTest, WeeklyScheduleIsWrittenAfterItsLastRead)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    // One changed setpoint and one changed active flag, so both kinds of period field are seen to
    // cross.
    Set(s, "sch.cool@2WE", "74");
    Set(s, "sch.act@3SA", "INACT");
    engine.CopyPages(Page(s, ET_POVYIL_SCHEDULE), {a});
    ASSERT_TRUE(WaitForResults());
    EXPECT_EQ(ui.shown[0], QStringList{u"+ Copy weekly schedule to Annex"_qs});
    // 28 reads and 28 writes, one for each period line.
    EXPECT_EQ(Count(s, "R"), 28);
    EXPECT_EQ(Count(a, "W"), 28);
    EXPECT_EQ(Reg(a, "sch.cool@2WE"), "74");
    EXPECT_EQ(Reg(a, "sch.act@3SA"), "INACT");
    const auto sourceLines = fleet.Sim(s).Journal();
    const auto targetLines = fleet.Sim(a).Journal();
    ASSERT_FALSE(targetLines.empty());
    // R4SU1 is the last period read, and it is logged no later than the target's first write, so
    // no write starts until the whole schedule has been read.
    EXPECT_EQ(sourceLines.back().line, "R4SU1");
    EXPECT_LE(sourceLines.back().when, targetLines.front().when);
    EXPECT_TRUE(ProgressComplete());
}

// A target whose setpoint limits a period breaks gets no schedule and one
// message naming the periods; the other target still gets all 28.
TEST_F(CopyEngineTest, WeeklyScheduleSetpointCheck)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    const uint32_t b = AddStat(u"Basement"_qs, true);
    // Annex's limits are cool 60 to 78 and heat 50 to 80. The source's Monday 1 cool of 80 is
    // above 78 and its Friday 3 heat of 85 is above 80, so both periods break Annex's limits;
    // Basement has no limits stored here and takes all 28.
    auto pLimits = std::make_unique<SPovYilSetpointRanges>();
    pLimits->nCoolLow = 60;
    pLimits->nCoolHigh = 78;
    pLimits->nHeatLow = 50;
    pLimits->nHeatHigh = 80;
    fleet.doc.GetPovYilConfigBasicData(Page(a, ET_POVYIL_CONFIG_BASIC))->pSetpointRanges = std::move(pLimits);
    // Annex's own Monday period 1 is off.
    auto pOff = std::make_unique<SPovYilSchedulePeriod>(u"MO"_qs);
    pOff->nPeriod = 1;
    fleet.doc.GetPovYilScheduleData(Page(a, ET_POVYIL_SCHEDULE))->StorePeriod(std::move(pOff));
    Set(s, "sch.cool@1MO", "80");
    Set(s, "sch.heat@3FR", "85");

    // The range message is a message box, so its answer is queued before the copy and is there
    // when the engine shows it.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    engine.CopyPages(Page(s, ET_POVYIL_SCHEDULE), {a, b});
    ASSERT_TRUE(WaitForResults());
    // The "(inactive)" tag comes from Annex's own stored Monday period; the text lists Friday
    // before Monday.
    EXPECT_EQ(test::MessageTexts(),
              QStringList{u"Setpoints out of range for target thermostat Annex.  Schedules were not copied.  "
                          "Please check the following schedules:\n\nFriday - Schedule 3\nMonday - Schedule 1 (inactive)\n"
                          "\nModify Min/Max setpoint ranges on target thermostat and copy again."_qs});
    EXPECT_EQ(ui.shown[0], (QStringList{u"- Copy weekly schedule to Annex"_qs, u"+ Copy weekly schedule to Basement"_qs}));
    EXPECT_EQ(Count(a, "W"), 0);
    EXPECT_EQ(Count(b, "W"), 28);
    EXPECT_EQ(Reg(b, "sch.cool@1MO"), "80");
    EXPECT_TRUE(ProgressComplete());
}

// A schedule is copied whole or not at all.
TEST_F(CopyEngineTest, WeeklyScheduleNeedsEveryPeriodRead)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    for (const char* period : {"1MO", "2WE", "4SU"}) {
        SCOPED_TRACE(period);
        ui.shown.clear();
        // A reply with a field too many cannot be read.
        const std::string key = std::string("sch.heat@") + period;
        // "68,1" gives that one period's reply an extra field. One bad period, whether first,
        // middle or last in the week, is enough to stop the whole schedule.
        Set(s, key, "68,1");
        engine.CopyPages(Page(s, ET_POVYIL_SCHEDULE), {a});
        ASSERT_TRUE(WaitForResults());
        EXPECT_EQ(ui.shown[0], QStringList{u"- Copy weekly schedule to Annex"_qs});
        EXPECT_EQ(Count(a, "W"), 0);
        EXPECT_TRUE(ProgressComplete());
        // Restored so that the next case breaks only its own period.
        Set(s, key, "68");
    }
}

// ---------------------------------------------------------------- vacation

// A thermostat takes new vacation dates only while its vacation is off: the
// dates go after a switch-off of their own, and the source's state follows.
TEST_F(CopyEngineTest, VacationDatesGoWhileTheTargetsVacationIsOff)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    Set(s, "vac.state", "Enabled");
    Set(s, "vac.start.date", "25-12-20");
    Set(s, "vac.cool", "88");
    engine.CopyPages(Page(s, ET_POVYIL_VACATION), {a});
    ASSERT_TRUE(WaitForResults());
    EXPECT_EQ(ui.shown[0], QStringList{u"+ Copy vacation schedule to Annex"_qs});
    // substr(0, 4) keeps only the mnemonic, so values stay out of the comparison; only a DISABLED
    // payload is tagged. The expected order is switch-off, WMVE, WMVS with the source's state,
    // then WMVP.
    std::vector<std::string> writes;
    for (const std::string& line : fleet.Sim(a).Lines())
        if (line.rfind("WMV", 0) == 0)
            writes.push_back(line.substr(0, 4) + (line.find("DISABLED") != std::string::npos ? " off" : ""));
    EXPECT_EQ(writes, (std::vector<std::string>{"WMVS off", "WMVE", "WMVS", "WMVP"}));
    // Enabled on the target shows that the second WMVS carried the source's state, not the
    // switch-off.
    EXPECT_EQ(Reg(a, "vac.state"), "Enabled");
    EXPECT_EQ(Reg(a, "vac.start.date"), "25-12-20");
    EXPECT_EQ(Reg(a, "vac.cool"), "88");
    EXPECT_TRUE(ProgressComplete());
}

// ---------------------------------------------------------------- events

// Entry 0 of the calendar and of the special events is "Start Now": while an
// event runs, only the kind of Start Now that is running is copied.
TEST_F(CopyEngineTest, EventsStartNowRule)
{
    std::vector<uint32_t> pages = kVacationPages;
    pages[1] = ET_POVYIL_EVENT;
    const uint32_t s = AddStat(u"Source"_qs, true, pages);
    const uint32_t a = AddStat(u"Annex"_qs, true, pages);
    Set(s, "cal.name@05", "Inventory Week");
    const struct
    {
        const char* event;
        bool bCalendar, bSpecial;
    } cases[] = {{"", true, true}, {"CE0", true, false}, {"SE0", false, true}, {"CE5", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        Set(s, "event", c.event);
        fleet.Sim(a).ClearJournal();
        fleet.Sim(s).ClearJournal();
        ui.shown.clear();
        engine.CopyPages(Page(s, ET_POVYIL_EVENT), {a});
        ASSERT_TRUE(WaitForResults());
        EXPECT_EQ(ui.shown[0], QStringList{u"+ Copy events to Annex"_qs});
        // front() is the first line logged since ClearJournal, so reading the running event must
        // be the copy's first request.
        EXPECT_EQ(fleet.Sim(s).Lines().front(), "RAS1"); // the running event first
        // The reads are the same whatever event runs; only the writes to entry 00 change. Each
        // entry takes three lines, counted here by prefix.
        EXPECT_EQ(Count(s, "RMCA"), 3 * 41);
        EXPECT_EQ(Count(a, "WMCA00"), c.bCalendar ? 3 : 0);
        EXPECT_EQ(Count(a, "WMSP00"), c.bSpecial ? 3 : 0);
        EXPECT_EQ(Count(a, "WMCA05"), 3);
        EXPECT_EQ(Count(a, "WMSP40"), 3);
        EXPECT_EQ(Reg(a, "cal.name@05"), "Inventory Week");
        EXPECT_TRUE(ProgressComplete());
    }
}

// ---------------------------------------------------------------- humidity/relays

TEST_F(CopyEngineTest, RelayFunctionDecidesTheFollowUpRead)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    const struct
    {
        const char* function;
        const char* read;  // the follow-up read's line start, none when empty
        const char* write;
        int nCount;
    } cases[] = {
        {"DAMPER", "RMDS1", "WMDS1D", 1}, {"HUM", "RMHS1", "WMHS1D", 1},   {"dehum", "RMDHS1", "WMDHS1D", 1},
        {"AUX", "RMRLS1", "WMRLS1D", 1},  {"SCH", "RR", "WR", 28},         {"OFF", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        // damper.tmax and relay.time are set in every case but cross only when the function calls
        // for them.
        Set(s, "relay.function", c.function);
        Set(s, "damper.tmax", "88");
        Set(s, "relay.time@3TH", "21:15");
        fleet.Sim(s).ClearJournal();
        fleet.Sim(a).ClearJournal();
        ui.shown.clear();
        engine.CopyPages(Page(s, ET_POVYIL_RELAY), {a});
        ASSERT_TRUE(WaitForResults());
        EXPECT_EQ(ui.shown[0], QStringList{u"+ Copy humidity to Annex"_qs});
        // The function text goes over as read, in its own case.
        EXPECT_EQ(Reg(a, "relay.function"), c.function);
        // The 1 is the relay function line itself, logged once on each side; SCH, for example,
        // gives 1 + 28 = 29 lines on each.
        const int nLines = 1 + c.nCount;
        EXPECT_EQ(fleet.Sim(s).LineCount(), size_t(nLines));
        EXPECT_EQ(fleet.Sim(a).LineCount(), size_t(nLines));
        if (c.nCount) {
            EXPECT_EQ(Count(s, c.read), c.nCount);
            EXPECT_EQ(Count(a, c.write), c.nCount);
        }
        EXPECT_TRUE(ProgressComplete());
    }
    // Checked after the loop: the DAMPER case wrote damper.tmax and the SCH case wrote
    // relay.time@3TH, and no later case undid them.
    EXPECT_EQ(Reg(a, "damper.tmax"), "88");
    EXPECT_EQ(Reg(a, "relay.time@3TH"), "21:15");
}

// ---------------------------------------------------------------- targets left out

// Setpoints and thresholds are numbers in the thermostat's own scale; pages
// without a temperature go between thermostats of either scale.
TEST_F(CopyEngineTest, TargetOfAnotherTemperatureScaleIsSkippedOnlyForTemperatures)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    const uint32_t b = AddStat(u"Basement"_qs, true);
    const uint32_t cellar = AddStat(u"Cellar"_qs, true);
    // Only Annex's scale differs from the source's 2. Cellar's 0 is not treated as a different
    // scale, since Cellar takes every page.
    const std::pair<uint32_t, int> scales[] = {{s, 2}, {a, 1}, {b, 2}, {cellar, 0}};
    for (const auto& [dwStat, nScale] : scales)
        fleet.doc.GetPovYilConfigBasicData(Page(dwStat, ET_POVYIL_CONFIG_BASIC))->nScale = nScale;
    const struct
    {
        uint32_t dwType;
        const char* function; // of the source's relay, for the relay page
        const char* write;    // a write each target that takes the page gets
        bool bTemperatures;
    } cases[] = {
        {ET_POVYIL_SCHEDULE, "", "W", true},
        {ET_POVYIL_VACATION, "", "WMVP1D", true},
        {ET_POVYIL_CONFIG_BASIC, "", "WCL1D", true},
        {ET_POVYIL_ALERTS, "", "WAHI1D", true},
        {ET_POVYIL_RELAY, "Damper", "WMDS1D", true},
        {ET_POVYIL_ALERT_DELAYS, "", "WAHID1D", false},
        {ET_POVYIL_EMAIL, "", "WMES1D", false},
        {ET_POVYIL_DATE_TIME, "", "WMTZ1D", false},
        {ET_POVYIL_REMOTE, "", "WRIN1D", false},
        {ET_POVYIL_RELAY, "HUM", "WMHS1D", false},
        {ET_POVYIL_RELAY, "SCH", "WR", false},
    };
    for (const auto& k : cases) {
        const QString strPage = CJovDoc::GetPageName(k.dwType);
        SCOPED_TRACE(strPage.toStdString() + " " + k.function);
        // Empty for the other pages. The relay page appears three times: once with a function that
        // carries temperatures (Damper) and twice with functions that do not (HUM, SCH).
        Set(s, "relay.function", k.function);
        for (uint32_t dwStat : {s, a, b, cellar})
            fleet.Sim(dwStat).ClearJournal();
        ui.shown.clear();
        engine.CopyPages(Page(s, k.dwType), {a, b, cellar});
        ASSERT_TRUE(WaitForResults());
        const QString strAnnex = k.bTemperatures ? u"- Copy %1 to Annex (temperature scale differs)"_qs.arg(strPage)
                                                 : u"+ Copy %1 to Annex"_qs.arg(strPage);
        EXPECT_EQ(ui.shown[0], (QStringList{strAnnex, u"+ Copy %1 to Basement"_qs.arg(strPage),
                                            u"+ Copy %1 to Cellar"_qs.arg(strPage)}));
        if (k.bTemperatures)
            EXPECT_EQ(LinesSoFar(a), std::vector<std::string>{});
        else
            EXPECT_GE(Count(a, k.write), 1);
        EXPECT_GE(Count(b, k.write), 1);
        EXPECT_GE(Count(cellar, k.write), 1);
        EXPECT_TRUE(ProgressComplete());
        EXPECT_FALSE(g_bBusy);
    }

    // Every target of another scale: reported without a request.
    fleet.Sim(s).ClearJournal();
    ui.shown.clear();
    engine.CopyPages(Page(s, ET_POVYIL_ALERTS), {a});
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0], QStringList{u"- Copy alerts to Annex (temperature scale differs)"_qs});
    EXPECT_EQ(LinesSoFar(s), std::vector<std::string>{});
    EXPECT_FALSE(g_bBusy);
}

// A whole thermostat to one of the other scale: what holds no temperature goes.
TEST_F(CopyEngineTest, WholeThermostatOfAnotherScaleTakesThePagesWithoutTemperatures)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    // Source scale 1 against Annex scale 2: the four temperature pages are reported as skipped and
    // the rest are copied.
    fleet.doc.GetPovYilConfigBasicData(Page(s, ET_POVYIL_CONFIG_BASIC))->nScale = 1;
    fleet.doc.GetPovYilConfigBasicData(Page(a, ET_POVYIL_CONFIG_BASIC))->nScale = 2;
    Set(s, "smtp.server", "mail.plant.example");
    Set(s, "sch.cool@2WE", "24");
    engine.CopyPages(s, {a});
    ASSERT_TRUE(WaitForResults());
    EXPECT_EQ(ui.shown[0], (QStringList{u"- Copy weekly schedule to Annex (temperature scale differs)"_qs,
                                        u"- Copy vacation schedule to Annex (temperature scale differs)"_qs,
                                        u"- Copy basic config to Annex (temperature scale differs)"_qs,
                                        u"- Copy alerts to Annex (temperature scale differs)"_qs,
                                        u"+ Copy alert delays to Annex"_qs, u"+ Copy email settings to Annex"_qs,
                                        u"+ Copy date-time to Annex"_qs, u"+ Copy remote sensors to Annex"_qs,
                                        u"+ Copy humidity to Annex"_qs}));
    EXPECT_EQ(Reg(a, "smtp.server"), "mail.plant.example");
    // The source's 24 did not cross; Annex still holds its own 76 because the schedule was
    // skipped.
    EXPECT_EQ(Reg(a, "sch.cool@2WE"), "76");
    EXPECT_EQ(Count(a, "WMVP"), 0);
    EXPECT_EQ(Count(a, "WAHI1D"), 0);
    EXPECT_EQ(Count(a, "WAHID1D"), 1);
    // WTS, one of the basic-config writes, is absent as well.
    EXPECT_EQ(Count(a, "WTS"), 0);
    EXPECT_TRUE(ProgressComplete());
}

TEST_F(CopyEngineTest, TextWithControlCharactersIsNotSent)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    // The literal is split because a hex escape takes every hex digit that follows: written as one
    // string, "e" would be read into the escape.
    Set(s, "tz", "East\x01" "ern");
    engine.CopyPages(Page(s, ET_POVYIL_DATE_TIME), {a});
    ASSERT_TRUE(WaitForResults());
    // Only the time-zone write is held back; the other date-time writes still go, yet the page is
    // reported as failed.
    EXPECT_EQ(ui.shown[0], QStringList{u"- Copy date-time to Annex"_qs});
    EXPECT_EQ(Count(a, "WMTZ"), 0);
    for (const char* write : {"WMDT1D", "WMTS1D", "WMTD1D"})
        EXPECT_EQ(Count(a, write), 1) << write;
    EXPECT_TRUE(ProgressComplete());
}

// ---------------------------------------------------------------- status, cancel, busy

TEST_F(CopyEngineTest, StatusTextCountsTheCopiesUnderWay)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    engine.CopyPages(Page(s, ET_POVYIL_ALERT_DELAYS), {a});
    // The text is set inside CopyPages before any reply, and counts one copy and then two once the
    // second starts.
    EXPECT_EQ(ui.statusTexts.last(), u"1 copy operation in progress");
    engine.CopyPages(Page(s, ET_POVYIL_EMAIL), {a});
    EXPECT_EQ(ui.statusTexts.last(), u"2 copy operations in progress");
    // Both pages share one dialog, so the second copy joined the first copy's run; the text is
    // emptied once everything has finished.
    ASSERT_TRUE(WaitForResults());
    EXPECT_EQ(ui.statusTexts.last(), u"");
    EXPECT_EQ(ui.shown[0], (QStringList{u"+ Copy alert delays to Annex"_qs, u"+ Copy email settings to Annex"_qs}));
    EXPECT_EQ(Reg(a, "smtp.server"), Reg(s, "smtp.server"));
}

// Cancel forgets what is outstanding and shows what finished; replies still
// arriving for the cancelled page change nothing.
TEST_F(CopyEngineTest, CancelShowsWhatFinishedAndIgnoresLateReplies)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    // While the progress dialog is open the results are held, so the finished remote-sensors copy
    // waits instead of being shown.
    engine.SetProgressDialogOpen(true);
    engine.CopyPages(Page(s, ET_POVYIL_REMOTE), {a});
    ASSERT_TRUE(test::PumpUntil([&] { return !engine.IsCopying(); }));
    EXPECT_TRUE(ui.shown.empty()); // held back while the progress dialog runs
    // The schedule copy sets the busy flag at its start. The dialog is closed before Cancel so
    // that the held results can be shown when Cancel ends the run.
    engine.CopyPages(Page(s, ET_POVYIL_SCHEDULE), {a});
    EXPECT_TRUE(g_bBusy);
    engine.SetProgressDialogOpen(false);
    engine.Cancel();
    EXPECT_FALSE(g_bBusy);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0], QStringList{u"+ Copy remote sensors to Annex"_qs});
    // The six name lines of the remote sensors, then the 28 period reads.
    ASSERT_TRUE(fleet.Sim(s).WaitForLines(6 + 28));
    // Time for those late replies to reach the engine: they must not open a second dialog or send
    // a period write to Annex.
    test::PumpFor(200);
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(fleet.Sim(a).LineCount(), 6u); // the names, and no period
    EXPECT_EQ(ui.statusTexts.last(), u"");
}

// Polling waits while a copy runs and resumes however it ends, without
// ending another bulk operation's hold.
TEST_F(CopyEngineTest, BusyStateIsReleasedOnEveryPath)
{
    const uint32_t s = AddStat(u"Source"_qs, true);
    const uint32_t a = AddStat(u"Annex"_qs, true);
    const uint32_t down = AddStat(u"Down"_qs, false);
    const struct
    {
        const char* name;
        std::function<void()> start;
        bool bRuns;               // requests are out after the start
        std::function<void()> end;
    } paths[] = {
        {"finished", [&] { engine.CopyPages(Page(s, ET_POVYIL_REMOTE), {a}); }, true,
         [&] { ASSERT_TRUE(WaitForResults()); }},
        {"cancelled", [&] { engine.CopyPages(Page(s, ET_POVYIL_SCHEDULE), {a}); }, true, [&] { engine.Cancel(); }},
        {"going offline",
         [&] { engine.CopyPages(Page(s, ET_POVYIL_SCHEDULE), {a}); }, true,
         [&] {
             // Forget is called while offline, as it is when going offline; the flag is cleared
             // again so the next path runs online.
             g_bWorkOffline = true;
             engine.Forget();
             g_bWorkOffline = false;
         }},
        {"nothing to copy", [&] { engine.CopyPages(Page(s, ET_POVYIL_NETWORK), {a}); }, false, [] {}},
        {"nothing could be sent", [&] { engine.CopyPages(Page(down, ET_POVYIL_REMOTE), {a}); }, false, [] {}},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        ui.shown.clear();
        path.start();
        // Paths with bRuns false end inside CopyPages, so the flag must never be seen set after
        // them.
        EXPECT_EQ(bool(g_bBusy), path.bRuns);
        path.end();
        EXPECT_FALSE(g_bBusy);
        EXPECT_FALSE(engine.IsCopying());
        // Late replies of a cancelled copy must not take the flag again.
        test::PumpFor(50);
        EXPECT_FALSE(g_bBusy);
    }

    // Stands in for another bulk operation's hold. The copy releases only its own hold, so the
    // flag stays set after the copy's dialog until ReleaseBusy.
    HoldBusy(); // another bulk operation
    engine.CopyPages(Page(s, ET_POVYIL_REMOTE), {a});
    ui.shown.clear();
    ASSERT_TRUE(WaitForResults());
    EXPECT_TRUE(g_bBusy);
    ReleaseBusy();
    EXPECT_FALSE(g_bBusy);
}

// ---------------------------------------------------------------- results

TEST_F(CopyEngineTest, ResultLinesAndTitle)
{
    // All disconnected; only their page IDs are used, and nothing is sent.
    const uint32_t s = AddStat(u"Source"_qs, false);
    const uint32_t t = AddStat(u"Tower"_qs, false);
    const uint32_t a = AddStat(u"Annex"_qs, false);
    const uint32_t b = AddStat(u"Basement"_qs, false);
    // Builds an operation by hand: each target maps its page to a result, bFailed marks the whole
    // operation failed, and skipped lists the target pages left out for their scale.
    auto op = [&](uint32_t dwSource, uint32_t dwType, std::vector<uint32_t> targets, std::map<uint32_t, bool> results,
                  bool bFailed = false, std::vector<uint32_t> skipped = {}) {
        auto p = std::make_shared<CopyOperation>();
        p->nPageType = int(dwType);
        p->dwSource = Page(dwSource, dwType);
        for (uint32_t dwTarget : targets)
            p->targets.push_back(Page(dwTarget, dwType));
        for (const auto& [dwTarget, bOk] : results)
            p->results[Page(dwTarget, dwType)] = bOk;
        for (uint32_t dwTarget : skipped)
            p->scaleSkipped.push_back(Page(dwTarget, dwType));
        p->bFailed = bFailed;
        return p;
    };
    // One source: a target without a result (no write went to it) gives no line.
    CopyOperations one{{1, op(s, ET_POVYIL_ALERTS, {b, a}, {{b, true}, {a, false}})},
                       {2, op(s, ET_POVYIL_CONFIG_BASIC, {a, b}, {{a, true}})},
                       {3, op(s, ET_POVYIL_EMAIL, {a, b}, {{a, true}}, true)}};
    // With one source, the title names the location and the thermostat.
    EXPECT_EQ(CPovYilCopyEngine::ResultsTitle(one), u"Copy Thermostat Information from: Plant : Source");
    EXPECT_EQ(Lines(one), (QStringList{u"- Copy alerts to Annex"_qs, u"+ Copy alerts to Basement"_qs,
                                  u"+ Copy basic config to Annex"_qs, u"- Copy email settings to Annex"_qs,
                                  u"- Copy email settings to Basement"_qs}));

    // With two sources, each line names its source. A scale-skipped target gets a failed line with
    // the reason, even though it has no result.
    CopyOperations several{{4, op(s, ET_POVYIL_REMOTE, {a}, {{a, true}})},
                           {5, op(t, ET_POVYIL_VACATION, {b}, {}, false, {b})}};
    EXPECT_EQ(CPovYilCopyEngine::ResultsTitle(several), u"Copy Thermostat Information from multiple sources");
    EXPECT_EQ(Lines(several), (QStringList{u"+ Copy remote sensors from Source to Annex"_qs,
                                  u"- Copy vacation schedule from Tower to Basement (temperature scale differs)"_qs}));
}
