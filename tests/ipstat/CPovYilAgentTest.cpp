// The agent: senders and who owns a record when, pending marks and the busy
// cursor, and the reply road up to the views and the thermostat table.
#include <gtest/gtest.h>

#include <set>

#include "comm/SCommandRequest.h"
#include "common/PovYilLink.h"
#include "common/PovYilProject.h"
#include "common/Pump.h"
#include "ipstat/CPovYilAgent.h"
#include "platform/Cursor.h"
#include "platform/Message.h"
#include "platform/MessageTarget.h"
#include "platform/CJovSettings.h"

using test::kStat;
using test::Project;

namespace {

// The thermostat table as the agent sees it: every reply message goes to the
// agent first.
class TableWindow : public plat::MessageTarget
{
public:
    TableWindow() { agent.m_hWnd = GetSafeHwnd(); }

    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        if (CPovYilAgent::IsReplyMessage(msg)) {
            if (agent.OnMessage(msg, wParam))
                return 1;
            unhandled.push_back(msg);
            requestLeftAlone = plat::PeekPayload<SCommandRequest>(wParam) != nullptr;
        }
        return MessageTarget::WindowProc(msg, wParam, lParam);
    }

    CPovYilAgent agent;
    std::vector<plat::UINT> unhandled;
    bool requestLeftAlone = false;
};

// A reply as a controller thread posts it back.
void PostReply(const TableWindow& table, int nCmd, plat::DWORD dwID, int nSeq, int nResult,
               std::unique_ptr<SPovYilValue> pData)
{
    auto req = std::make_unique<SCommandRequest>();
    req->nCommand = nCmd;
    req->dwID = dwID;
    req->nSequence = nSeq;
    req->nResult = nResult;
    req->pData = std::move(pData);
    ASSERT_TRUE(plat::PostMessage(table.GetSafeHwnd(), plat::UINT(nCmd), std::move(req)));
}

struct OfflineGuard
{
    OfflineGuard() { g_bWorkOffline = true; }
    ~OfflineGuard() { g_bWorkOffline = false; }
};

} // namespace

TEST(PovYilAgent, RefusedSendsMarkNothingAndLeaveRecordsWithTheCaller)
{
    Project pr;
    TableWindow table;
    plat::SetCursorKind(plat::CursorKind::Wait);
    {
        OfflineGuard offline;
        EXPECT_EQ(table.agent.Read<CMD_RAS>(kStat), 0); // its own record is freed (the sanitizer checks)

        auto dip = std::make_unique<SPovYilDipSwitches>();
        SPovYilDipSwitches* mine = dip.get();
        EXPECT_EQ(table.agent.Read<CMD_RDC>(pr.dip->dwID, dip), 0);
        EXPECT_EQ(dip.get(), mine);

        auto scale = std::make_unique<SPovYilInt>();
        EXPECT_EQ(table.agent.Write<CMD_WTS>(pr.basic->dwID, scale), 0);
        EXPECT_NE(scale, nullptr);
    }
    // Online, but the thermostat is not connected: refused as well.
    auto scale = std::make_unique<SPovYilInt>();
    EXPECT_EQ(table.agent.Write<CMD_WTS>(pr.basic->dwID, scale), 0);
    EXPECT_NE(scale, nullptr);

    EXPECT_TRUE(pr.th->setPending.empty());
    EXPECT_TRUE(pr.dip->setPending.empty());
    EXPECT_TRUE(pr.basic->setPending.empty());
    EXPECT_EQ(CPovYilAgent::MarkPending(kStat, 0), 0);
    EXPECT_EQ(CPovYilAgent::MarkPending(999, 7), 7); // unknown element: unmarked
    EXPECT_EQ(plat::GetCursorKind(), plat::CursorKind::Wait);
    plat::SetCursorKind(plat::CursorKind::Arrow);
}

// The marks follow every reply; the program's cursor is never touched (the
// view of the waiting element shows the busy cursor).
TEST(PovYilAgent, PendingMarksFollowEveryReply)
{
    Project pr;
    TableWindow table;
    const plat::DWORD page = pr.dip->dwID;
    EXPECT_EQ(CPovYilAgent::MarkPending(page, 5), 5);
    EXPECT_EQ(CPovYilAgent::MarkPending(page, 6), 6);
    EXPECT_EQ(CPovYilAgent::MarkPending(kStat, 7), 7);
    EXPECT_EQ(pr.dip->setPending, (std::set<uint32_t>{5, 6}));
    EXPECT_EQ(plat::GetCursorKind(), plat::CursorKind::Arrow);

    // A failed reply clears its mark, stores nothing and is still told.
    PostReply(table, CMD_RDC, page, 5, CMD_RESULT_NOT_CONNECTED, std::make_unique<SPovYilDipSwitches>());
    ASSERT_TRUE(test::PumpUntil([&] { return pr.notices.size() == 2; }));
    EXPECT_EQ(pr.dip->setPending, (std::set<uint32_t>{6}));
    EXPECT_EQ(pr.dip->pSwitches, nullptr);

    // The last reply for the page leaves it waiting for nothing, although the
    // thermostat itself still has a request outstanding.
    auto sw = std::make_unique<SPovYilDipSwitches>();
    sw->bSwitches[3] = 1;
    PostReply(table, CMD_RDC, page, 6, 1, std::move(sw));
    ASSERT_TRUE(test::PumpUntil([&] { return pr.notices.size() == 4; }));
    EXPECT_TRUE(pr.dip->setPending.empty());
    ASSERT_NE(pr.dip->pSwitches, nullptr);
    EXPECT_EQ(pr.dip->pSwitches->bSwitches[3], 1);
    EXPECT_EQ(pr.th->setPending, (std::set<uint32_t>{7}));

    // Views first, then the table, each with {command, result, sequence}.
    const char* who[] = {"view", "table", "view", "table"};
    const int results[] = {CMD_RESULT_NOT_CONNECTED, CMD_RESULT_NOT_CONNECTED, 1, 1};
    const int seqs[] = {5, 5, 6, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(pr.notices[i].who, who[i]);
        EXPECT_EQ(pr.notices[i].dwID, page);
        EXPECT_EQ(pr.notices[i].result.nCmd, CMD_RDC);
        EXPECT_EQ(pr.notices[i].result.nResult, results[i]);
        EXPECT_EQ(pr.notices[i].result.nSeq, seqs[i]);
    }
}

TEST(PovYilAgent, RepliesForGoneElementsAndUnknownNumbers)
{
    Project pr;
    TableWindow table;
    CPovYilAgent::MarkPending(pr.vacation->dwID, 3);
    ASSERT_TRUE(pr.doc.RemoveElement(pr.vacation->dwID));
    const plat::DWORD gone = 12;
    PostReply(table, CMD_RMVS, gone, 3, 1, std::make_unique<SPovYilFlag>());
    ASSERT_TRUE(test::PumpUntil([&] { return pr.notices.size() == 2; }));
    EXPECT_EQ(pr.notices[1].dwID, gone);
    EXPECT_EQ(pr.notices[1].result.nCmd, CMD_RMVS);

    // The range's last number is no reply the agent knows.
    PostReply(table, CPovYilAgent::LAST_REPLY_MSG, kStat, 4, 1, std::make_unique<SPovYilFlag>());
    ASSERT_TRUE(test::PumpUntil([&] { return !table.unhandled.empty(); }));
    EXPECT_EQ(table.unhandled.front(), CPovYilAgent::LAST_REPLY_MSG);
    EXPECT_TRUE(table.requestLeftAlone);
    EXPECT_EQ(pr.notices.size(), 2u);
}

// Every sender of the catalogue, live: each marks its request pending and
// each reply comes back to the table with its id and sequence number.
TEST(PovYilAgent, EverySenderReachesTheThermostatAndComesBack)
{
    Project pr;
    TableWindow table;
    test::PovYilLink link(kStat, 100);
    ASSERT_TRUE(link.Connect());
    // Keep the replies of the commands that talk to the thermostat harmless.
    link.server.With([](sim::PovYilThermostat& t) {
        t.Forget("WMRN");
        return 0;
    });

    std::map<int, int> sent; // sequence number -> command id
    auto note = [&](int id, int seq) {
        EXPECT_NE(seq, 0) << id;
        EXPECT_TRUE(pr.th->setPending.count(uint32_t(seq))) << id;
        sent[seq] = id;
    };
#define SEND_ReadNew(id) note(id, table.agent.Read<id>(kStat));
#define SEND_ReadOpt(id)                                                     \
    note(id, table.agent.Read<id>(kStat));                                   \
    {                                                                        \
        auto rec = std::make_unique<PovYilCommand<id>::Record>();            \
        note(id, table.agent.Read<id>(kStat, rec));                          \
        EXPECT_EQ(rec, nullptr) << id;                                       \
    }
#define SEND_Write(id)                                                       \
    {                                                                        \
        auto rec = std::make_unique<PovYilCommand<id>::Record>();            \
        note(id, table.agent.Write<id>(kStat, rec));                         \
        EXPECT_EQ(rec, nullptr) << id;                                       \
    }
#define SEND_NoSender(id)
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) SEND_##form(id)
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND

    EXPECT_EQ(sent.size(), 209u + 16u);
    ASSERT_TRUE(test::PumpUntil([&] { return pr.notices.size() == 2 * sent.size(); }));
    std::map<int, int> back;
    for (const auto& n : pr.notices)
        if (std::string(n.who) == "table")
            back[n.result.nSeq] = n.result.nCmd;
    EXPECT_EQ(back, sent);
    EXPECT_TRUE(pr.th->setPending.empty());
    EXPECT_EQ(plat::GetCursorKind(), plat::CursorKind::Arrow);
}

TEST(PovYilAgent, WriteNoticeCarriesTheSendersSequenceNumber)
{
    Project pr;
    TableWindow table;
    test::PovYilLink link(kStat);
    ASSERT_TRUE(link.Connect());
    auto scale = std::make_unique<SPovYilInt>();
    scale->nValue = 1;
    const int seq = table.agent.Write<CMD_WTS>(pr.basic->dwID, scale);
    ASSERT_NE(seq, 0);
    EXPECT_EQ(scale, nullptr);
    EXPECT_EQ(pr.basic->setPending, (std::set<uint32_t>{uint32_t(seq)}));
    ASSERT_TRUE(test::PumpUntil([&] { return pr.notices.size() == 2; }));
    EXPECT_EQ(pr.notices[1].result.nCmd, CMD_WTS);
    EXPECT_EQ(pr.notices[1].result.nSeq, seq);
    EXPECT_TRUE(pr.basic->setPending.empty());
}
