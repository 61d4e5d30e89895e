// From a new connection to live status against the simulated thermostat:
// login, model answer, data-valid check, then the first reads, or the reboot
// when the thermostat's data are not valid. The thermostat table's follow-ups
// are played here by a stand-in that reacts to the completion notices as the
// table does.
#include <gtest/gtest.h>

#include "comm/SCommandRequest.h"
#include "common/AgentTable.h"
#include "common/PovYilLink.h"
#include "common/PovYilProject.h"
#include "common/Pump.h"
#include "ipstat/CPovYilAgent.h"
#include "platform/Message.h"

using sim::PovYilThermostat;
using test::kStat;

namespace {

// The table's follow-ups of a login, a model answer and a data-valid check.
struct Cycle : test::Project
{
    test::AgentTable table;
    // Each test must set this before any login reply arrives, because OnCommandResult dereferences
    // it to disconnect after a refused login or a reboot.
    test::PovYilLink* link = nullptr;

    // Sets the login state to 1 before writing. The tests later see 2 for a refused login, 3 for a
    // silent one and 4 for an accepted one. Returns the agent's sequence number, or 0 when the
    // send is refused.
    int SendLogin()
    {
        th->nLoginState = 1;
        auto login = std::make_unique<SPovYilLogin>();
        login->strUser = th->strUser;
        login->strPassword = th->strPassword;
        return table.agent.Write<CMD_WML>(kStat, login);
    }

    // The base handler runs first, so each notice is stored before the notices of the follow-ups
    // it sends.
    void OnCommandResult(uint32_t dwID, const SCommandResult* p) override
    {
        Project::OnCommandResult(dwID, p);
        CPovYilAgent& agent = table.agent;
        switch (p->nCmd) {
        case CMD_WML:
            // A login that is not accepted disconnects. An accepted login moves on to the model
            // read only once the login state has reached 4.
            if (p->nResult != 1)
                link->proxy.DisconnectController(kStat);
            else if (th->nLoginState == 4)
                agent.Read<CMD_REV>(kStat);
            break;
        case CMD_REV:
            // Model code 1 gets no data-valid check, so its cycle stops after the model answer.
            if (p->nResult == 1 && th->nModelCode != 1)
                agent.Read<CMD_RDS>(kStat);
            break;
        case CMD_RDS:
            if (p->nResult != 1)
                break;
            if (th->bDataValid) {
                // The first reads are sent only while no status has been kept. Later valid checks
                // send just RRA (model 2), RLR and RAS, as the second half of the first test
                // shows.
                if (th->lstStatus.empty()) {
                    agent.Read<CMD_RMTN>(basic->dwID);
                    agent.Read<CMD_RTS>(basic->dwID);
                    agent.Read<CMD_RMTD>(datetime->dwID);
                    agent.Read<CMD_RCL>(basic->dwID);
                    agent.Read<CMD_RMNS_PORTS>(kStat);
                    agent.Read<CMD_RDC>(dip->dwID);
                    agent.Read<CMD_RMTG>(basic->dwID);
                    if (th->nModelCode == 2)
                        agent.Read<CMD_RRIN>(remote->dwID);
                }
                if (th->nModelCode == 2)
                    agent.Read<CMD_RRA>(remote->dwID);
                agent.Read<CMD_RLR>(kStat);
                agent.Read<CMD_RAS>(kStat);
            } else {
                // When the data are not valid, the reboot is written, the link is dropped and the
                // status is cleared. Clearing it means the next valid check does the first reads
                // again.
                auto reboot = std::make_unique<SPovYilValue>();
                agent.Write<CMD_WMRN>(kStat, reboot);
                link->proxy.DisconnectController(kStat);
                th->lstStatus.clear();
            }
            break;
        default:
            break;
        }
    }

    // The command ids of the table's notices, in arrival order.
    std::vector<int> Told() const
    {
        std::vector<int> ids;
        for (const auto& n : notices)
            if (std::string(n.who) == "table")
                ids.push_back(n.result.nCmd);
        return ids;
    }
    // Scans from the newest notice. 99 means no notice has come for that command yet, and the
    // tests pump until the value differs from 99.
    int ResultOf(int nCmd) const
    {
        for (auto it = notices.rbegin(); it != notices.rend(); ++it)
            if (it->result.nCmd == nCmd)
                return it->result.nResult;
        return 99;
    }
};

// These are the first reads in the order the handler sends them. RRIN is included because the
// simulated thermostat answers with model 2.
const std::vector<int> kFirstReads = {CMD_RMTN,       CMD_RTS, CMD_RMTD, CMD_RCL,
                                      CMD_RMNS_PORTS, CMD_RDC, CMD_RMTG, CMD_RRIN};
const std::vector<int> kEveryValidCheck = {CMD_RRA, CMD_RLR, CMD_RAS};

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST(PovYilConnectCycle, ValidDataLeadsToTheFirstReads)
{
    Cycle c;
    c.th->strUser = u"admin"_qs;
    c.th->strPassword = u"admin"_qs;
    test::PovYilLink link(kStat);
    c.link = &link;
    ASSERT_TRUE(link.Connect());

    ASSERT_NE(c.SendLogin(), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return c.ResultOf(CMD_RAS) != 99; }));

    EXPECT_EQ(c.Told(), Concat({{CMD_WML, CMD_REV, CMD_RDS}, kFirstReads, kEveryValidCheck}));
    EXPECT_EQ(c.th->nLoginState, 4);
    EXPECT_EQ(c.th->bHashedLogin, 1);
    EXPECT_EQ(c.th->nModelCode, 2);
    EXPECT_EQ(c.th->bDataValid, 1);
    ASSERT_EQ(c.th->lstStatus.size(), 1u);
    EXPECT_EQ(c.th->GetCurrentStatus()->nIndoorTemp, 72);
    EXPECT_TRUE(c.th->setPending.empty());
    EXPECT_TRUE(c.basic->setPending.empty());

    // On the wire, in the order the agent asked.
    const QStringList lines = link.Received();
    // 1 login line plus 24 more. One agent read can put several lines on the wire: after RCL1 come
    // RCH1, RHL1 and RHH1 before RMNS1, and RMTG1 is followed by RMTY1.
    ASSERT_EQ(lines.size(), 25);
    EXPECT_TRUE(lines[0].startsWith(u"WMLS1Dadmin,"));
    EXPECT_EQ(lines.mid(1), (QStringList{u"REV1"_qs,  u"RDS1"_qs,  u"RMTN1"_qs, u"RTS1"_qs,  u"RMTD1"_qs,
                                         u"RCL1"_qs,  u"RCH1"_qs,  u"RHL1"_qs,  u"RHH1"_qs,  u"RMNS1"_qs,
                                         u"RDC1"_qs,  u"RMTG1"_qs, u"RMTY1"_qs, u"RRIN1"_qs, u"RRON1"_qs,
                                         u"RRHN1"_qs, u"RRSN1"_qs, u"RRRN1"_qs, u"RRXN1"_qs, u"RRA1"_qs,
                                         u"RLR1"_qs,  u"RLY1"_qs,  u"RLG1"_qs,  u"RAS1"_qs}));
    for (int id : kFirstReads)
        EXPECT_EQ(c.ResultOf(id), 1) << id;

    // The next valid check asks for the live values only.
    c.notices.clear();
    // Status is already present now, so this check skips the first reads and adds a second status
    // entry.
    c.table.agent.Read<CMD_RDS>(kStat);
    ASSERT_TRUE(test::PumpUntil([&] { return c.ResultOf(CMD_RAS) != 99; }));
    EXPECT_EQ(c.Told(), Concat({{CMD_RDS}, kEveryValidCheck}));
    EXPECT_EQ(c.th->lstStatus.size(), 2u);
}

TEST(PovYilConnectCycle, DataNotValidLeadsToTheRebootThenTheFirstReads)
{
    Cycle c;
    c.th->strUser = u"admin"_qs;
    c.th->strPassword = u"admin"_qs;
    test::PovYilLink link(kStat);
    c.link = &link;
    // Marks the simulated thermostat's data invalid before connecting, so the RDS reply sends the
    // cycle into the reboot branch.
    link.server.With([](PovYilThermostat& t) {
        t.Set("datavalid", "INVALID");
        return 0;
    });
    ASSERT_TRUE(link.Connect());

    ASSERT_NE(c.SendLogin(), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return c.ResultOf(CMD_WMRN) != 99; }));
    EXPECT_EQ(c.Told(), (std::vector<int>{CMD_WML, CMD_REV, CMD_RDS, CMD_WMRN}));
    EXPECT_EQ(c.ResultOf(CMD_WMRN), 1);
    EXPECT_EQ(c.th->bDataValid, 0);
    EXPECT_TRUE(c.th->lstStatus.empty());
    EXPECT_EQ(link.Received().last(), u"WMRN1DREBOOT");
    EXPECT_EQ(link.server.With([](PovYilThermostat& t) { return t.Reboots(); }), 1);
    // The disconnect reaches the frame asynchronously, so the test pumps until the last status
    // code is the disconnected one.
    ASSERT_TRUE(test::PumpUntil([&] {
        const auto codes = link.frame.StatusCodes();
        return !codes.empty() && codes.back() == int(IDS_CONN_DISCONNECTED);
    }));

    // After the restart the thermostat's data are valid: the next connection
    // logs in again and reads.
    c.notices.clear();
    link.ClearReceived();
    // After the single reboot the simulated thermostat reports valid data. The new connection
    // therefore repeats the full cycle, starting with one status entry.
    ASSERT_TRUE(link.Connect());
    ASSERT_NE(c.SendLogin(), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return c.ResultOf(CMD_RAS) != 99; }));
    EXPECT_EQ(c.Told(), Concat({{CMD_WML, CMD_REV, CMD_RDS}, kFirstReads, kEveryValidCheck}));
    EXPECT_EQ(c.th->bDataValid, 1);
    EXPECT_EQ(c.th->lstStatus.size(), 1u);
}

TEST(PovYilConnectCycle, RefusedAndSilentLogins)
{
    Cycle c;
    c.th->strUser = u"admin"_qs;
    c.th->strPassword = u"nope"_qs;
    test::PovYilLink link(kStat);
    c.link = &link;
    ASSERT_TRUE(link.Connect());

    ASSERT_NE(c.SendLogin(), 0);
    // The reply has not been pumped yet, so the state is still the 1 set by SendLogin.
    EXPECT_EQ(c.th->nLoginState, 1);
    ASSERT_TRUE(test::PumpUntil([&] { return c.ResultOf(CMD_WML) != 99; }));
    // A wrong password leaves state 2. The handler disconnects instead of reading, so the only
    // notice is the login.
    EXPECT_EQ(c.th->nLoginState, 2);
    EXPECT_EQ(c.Told(), std::vector<int>{CMD_WML});

    // With WMLS silenced, the login completes with result 0 and the state becomes 3.
    link.server.With([](PovYilThermostat& t) {
        t.Inject("WMLS", sim::PovYilFault::MakeSilence());
        return 0;
    });
    c.notices.clear();
    ASSERT_NE(c.SendLogin(), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return c.ResultOf(CMD_WML) != 99; }));
    EXPECT_EQ(c.ResultOf(CMD_WML), 0);
    EXPECT_EQ(c.th->nLoginState, 3);
}
