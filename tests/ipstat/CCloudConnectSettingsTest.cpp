// The cloud-connect settings against simulated thermostats: reading one,
// writing many, the range checks and the one summary of the writes.
#include <gtest/gtest.h>

#include <map>

#include "common/MessageTexts.h"
#include "common/PovYilFleet.h"
#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "ipstat/CCloudConnectSettings.h"
#include "ipstat/CPovYilAgent.h"
#include "model/CJovDocHost.h"
#include "platform/CJovSettings.h"
#include "platform/MessageBox.h"
#include "platform/MessageTarget.h"
#include "platform/UiScript.h"

using Field = CCloudConnectSettings::EField;

namespace {

// The form that CCloudConnectSettings reads from and writes to, held in plain members: a test sets
// the selection and the fields, then checks what the settings wrote back and each time the buttons
// were switched.
struct Form : CCloudConnectSettings::IForm
{
    std::vector<uint32_t> selected;
    std::map<Field, QString> fields;
    std::vector<bool> enables; // every EnableCommands call

    std::vector<uint32_t> GetSelectedIds() const override { return selected; }
    // count is checked before at, so a field that was never set reads as an empty QString instead
    // of making std::map::at throw.
    QString GetField(Field f) const override { return fields.count(f) ? fields.at(f) : QString(); }
    void SetField(Field f, const QString& strText) override { fields[f] = strText; }
    // Calls are kept in order, so {false, true} means the buttons were disabled when the writes
    // went out and enabled again after the summary.
    void EnableCommands(bool bEnable) override { enables.push_back(bEnable); }
    // Assigning the whole map drops any field set earlier, whether by a read or by a test.
    void Fill(const char* pszServer, const char* pszPort, const char* pszInterval, const char* pszTimeout)
    {
        fields = {{Field::Server, pszServer}, {Field::Port, pszPort}, {Field::Interval, pszInterval},
                  {Field::Timeout, pszTimeout}};
    }
};

// The thermostat table as far as these rules see it: replies go to the
// agent, which files them and tells the document's host.
struct Table : plat::MessageTarget
{
    // Points the agent at this target's window; reply messages that arrive there are handed to the
    // agent in WindowProc.
    Table() { agent.m_hWnd = GetSafeHwnd(); }
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        // A message is taken only when it is a reply message and the agent accepts it; anything
        // else goes to the base handling.
        if (CPovYilAgent::IsReplyMessage(msg) && agent.OnMessage(msg, wParam))
            return 1;
        return MessageTarget::WindowProc(msg, wParam, lParam);
    }
    CPovYilAgent agent;
};

struct Host : CJovDocHost
{
    CCloudConnectSettings* pSettings = nullptr;
    int nResults = 0;
    // Counts every result the document reports and passes it on to the settings, which is how both
    // the read and the update learn of replies.
    void OnCommandResult(uint32_t dwID, const SCommandResult* pResult) override
    {
        ++nResults;
        // Null until SetUp links the settings; until then a result is only counted.
        if (pSettings)
            pSettings->OnResult(dwID, *pResult);
    }
};

class CloudConnectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.pSettings = &settings;
        // The third stays unconnected.
        ids[0] = fleet.Add(QStringLiteral("Lobby"), true);
        ids[1] = fleet.Add(QStringLiteral("Annex"), true);
        ids[2] = fleet.Add(QStringLiteral("Attic"), false);
        // A zero id means the fleet could not add that thermostat.
        ASSERT_TRUE(ids[0] && ids[1] && ids[2]);
    }

    // RefusedSendsAreReportedAsFailures turns the offline flag on, and it is turned off here so
    // the next test starts online.
    void TearDown() override { g_bWorkOffline = false; }

    sim::PovYilServer& Sim(int i) { return fleet.Sim(ids[i]); }

    // Reads a register of thermostat i under its simulator's lock; a write that went through shows
    // up here.
    std::string Register(int i, const char* pszKey)
    {
        return Sim(i).With([&](sim::PovYilThermostat& t) { return t.Get(pszKey); });
    }

    // rfind from position 0 matches only at the start of a line, so the prefix "WCC" counts each
    // line that begins with it, such as "WCCT...".
    int Sent(int i, const std::string& strPrefix)
    {
        int n = 0;
        for (const std::string& line : Sim(i).Lines())
            n += line.rfind(strPrefix, 0) == 0;
        return n;
    }

    // Waits until the update has reported.
    bool WaitForSummary()
    {
        // PumpUntil runs the event loop so replies reach the agent and the host; it returns false
        // if IsUpdating never turns false.
        return test::PumpUntil([&] { return !settings.IsUpdating(); });
    }

    Host host;
    // Members are built top to bottom: the host exists before the fleet takes its address, and the
    // form and the table's agent exist before the settings take references to them.
    test::PovYilFleet fleet{&host};
    Table table;
    Form form;
    CCloudConnectSettings settings{form, table.agent};
    uint32_t ids[3] = {};
};

} // namespace

TEST_F(CloudConnectTest, UpdateReportsEachThermostatWhoseWriteFailed)
{
    // An ERROR reply to WCCT is injected on Annex only, so one of the two selected thermostats
    // fails.
    Sim(1).With([](sim::PovYilThermostat& t) {
        t.Inject("WCCT", sim::PovYilFault::MakeWord("ERROR"), -1);
        return 0;
    });
    form.selected = {ids[0], ids[1]};
    form.Fill("cloud.test", "8443", "120", "30");
    // The summary box gets its OK answer in advance, because the scripted message box takes
    // answers from this queue.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(settings.UpdateAllSelected());
    // UpdateAllSelected returns once the writes are sent; the replies arrive later, while the
    // event loop is pumped.
    EXPECT_TRUE(settings.IsUpdating());
    ASSERT_TRUE(WaitForSummary());

    // Two were set and one failed, so the summary lists Annex alone, after its location.
    EXPECT_EQ(test::MessageTexts(), QStringList{QStringLiteral("Setting 2 thermostats: FAILED to set 1 thermostats:\n"
                                                     "Plant : Annex\n")});
    EXPECT_EQ(form.enables, (std::vector<bool>{false, true}));
    EXPECT_EQ(Register(0, "cloud.server"), "cloud.test");
    EXPECT_EQ(Register(0, "cloud.port"), "8443");
    EXPECT_EQ(Register(0, "cloud.interval"), "120");
    EXPECT_EQ(Register(0, "cloud.timeout"), "30");
    EXPECT_EQ(Register(1, "cloud.server"), "cloud.test"); // its server write went through
}

// Accepts the top of each range and the bottom of the interval range: port 65535, interval 0,
// timeout 255.
TEST_F(CloudConnectTest, UpdateOfOneThermostatAtTheRangeLimits)
{
    form.selected = {ids[0]};
    form.Fill("192.0.2.8", "65535", "0", "255");
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(settings.UpdateAllSelected());
    ASSERT_TRUE(WaitForSummary());
    // With one thermostat the summary uses the singular and has no list.
    EXPECT_EQ(test::MessageTexts(), QStringList{QStringLiteral("Setting 1 thermostat: COMPLETED")});
    EXPECT_EQ(Register(0, "cloud.port"), "65535");
    EXPECT_EQ(Register(0, "cloud.interval"), "0");
    EXPECT_EQ(Register(0, "cloud.timeout"), "255");
}

// Nothing is sent unless every value is in range and every thermostat connected.
TEST_F(CloudConnectTest, UpdateRefusedBeforeAnySend)
{
    struct
    {
        std::vector<int> selected;
        const char *pszPort, *pszInterval, *pszTimeout;
        QString strMessage;
    } cases[] = {
        {{}, "80", "60", "30", QStringLiteral("No thermostats selected")},
        {{0}, "0", "60", "30", QStringLiteral("Port must be a number from 1 to 65535.")},
        {{0}, "70000", "60", "30", QStringLiteral("Port must be a number from 1 to 65535.")},
        {{0}, "", "60", "30", QStringLiteral("Port must be a number from 1 to 65535.")},
        {{0}, "-80", "60", "30", QStringLiteral("Port must be a number from 1 to 65535.")},
        {{0}, "80", "65536", "30", QStringLiteral("Interval must be a number from 0 to 65535.")},
        {{0}, "80", "1e3", "30", QStringLiteral("Interval must be a number from 0 to 65535.")},
        {{0}, "80", "60", "256", QStringLiteral("Timeout must be a number from 0 to 255.")},
        {{0, 2, 1}, "80", "60", "30", QStringLiteral("Selected thermostat Attic not connected")},
    };
    // Reset between cases makes each case see only its own message and its own scripted answer.
    for (const auto& c : cases) {
        plat::script::Reset();
        form.selected.clear();
        for (int i : c.selected)
            form.selected.push_back(ids[i]);
        form.Fill("cloud.test", c.pszPort, c.pszInterval, c.pszTimeout);
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        // Each refusal returns false with one box; "1e3" is refused even though it means 1000, and
        // "-80" is refused while "80" passes.
        EXPECT_FALSE(settings.UpdateAllSelected()) << c.pszPort << " " << c.pszInterval << " " << c.pszTimeout;
        EXPECT_EQ(test::MessageTexts(), QStringList{c.strMessage});
    }
    // Across all nine cases the buttons were never switched and neither connected thermostat
    // received a WCC line.
    EXPECT_FALSE(settings.IsUpdating());
    EXPECT_TRUE(form.enables.empty());
    EXPECT_EQ(Sent(0, "WCC"), 0);
    EXPECT_EQ(Sent(1, "WCC"), 0);
}

// Sends the proxy refuses count as failures, and an update whose sends were
// all refused still reports and gives the buttons back.
TEST_F(CloudConnectTest, RefusedSendsAreReportedAsFailures)
{
    form.selected = {ids[0], ids[1]};
    form.Fill("cloud.test", "443", "60", "30");
    // While offline the proxy refuses each send at once, so the update ends inside
    // UpdateAllSelected and IsUpdating is already false.
    g_bWorkOffline = true;
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    ASSERT_TRUE(settings.UpdateAllSelected());
    EXPECT_FALSE(settings.IsUpdating());
    // Both refusals are listed, Annex before Lobby, even though Lobby was selected first.
    EXPECT_EQ(test::MessageTexts(), QStringList{QStringLiteral("Setting 2 thermostats: FAILED to set 2 thermostats:\n"
                                                     "Plant : Annex\nPlant : Lobby\n")});
    EXPECT_EQ(form.enables, (std::vector<bool>{false, true}));
}

TEST_F(CloudConnectTest, ReadFillsTheFieldsOfTheOneSelectedThermostat)
{
    // Two selected: the fields empty and nothing is read.
    form.selected = {ids[0], ids[1]};
    // The old values filled in first show that the refused read empties the fields instead of
    // leaving them as they were.
    form.Fill("old", "1", "2", "3");
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    settings.ReadSelected();
    EXPECT_EQ(test::MessageTexts(),
              QStringList{QStringLiteral("Please select only one thermostat before using the Read button.")});
    for (Field f : {Field::Server, Field::Port, Field::Interval, Field::Timeout})
        EXPECT_EQ(form.GetField(f), QString());

    plat::script::Reset();
    form.selected = {ids[2]};
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    settings.ReadSelected();
    EXPECT_EQ(test::MessageTexts(), QStringList{QStringLiteral("Selected thermostat Attic not connected")});

    plat::script::Reset();
    form.selected = {ids[0]};
    // No box is expected here, so no answer is pushed; the pump below waits for the reply to fill
    // the form.
    settings.ReadSelected();
    ASSERT_TRUE(test::PumpUntil([&] { return !form.GetField(Field::Timeout).isEmpty(); }));
    EXPECT_EQ(form.GetField(Field::Server), QStringLiteral("cloud.example.com"));
    EXPECT_EQ(form.GetField(Field::Port), QStringLiteral("443"));
    EXPECT_EQ(form.GetField(Field::Interval), QStringLiteral("60"));
    EXPECT_EQ(form.GetField(Field::Timeout), QStringLiteral("30"));
    EXPECT_TRUE(test::MessageTexts().isEmpty());

    // A read of a thermostat that is not selected leaves the fields alone,
    // whoever sent it.
    Sim(1).With([](sim::PovYilThermostat& t) {
        t.Set("cloud.server", "other.example.com");
        return 0;
    });
    // Annex is read through the agent directly; the host counts its result, and the form keeps
    // Lobby's server because Annex is not the selected thermostat.
    const int nBefore = host.nResults;
    ASSERT_NE(table.agent.Read<CMD_RCCS>(ids[1]), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return host.nResults > nBefore; }));
    EXPECT_EQ(form.GetField(Field::Server), QStringLiteral("cloud.example.com"));
}
