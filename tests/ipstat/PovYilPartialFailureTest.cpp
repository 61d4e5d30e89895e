// Commands made of several lines, through the agent against the simulated
// thermostat, with each of their lines failing in turn: the command fails
// with that line's result, sends nothing after it, and the page keeps the
// values it had.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/AgentTable.h"
#include "common/PovYilLink.h"
#include "common/QtPrinters.h"
#include "common/PovYilProject.h"
#include "common/Pump.h"
#include "ipstat/CPovYilAgent.h"
#include "platform/Format.h"

using sim::PovYilFault;
using sim::PovYilThermostat;
using test::kStat;

namespace {

struct Bench : test::Project
{
    test::AgentTable table;
    test::PovYilLink link{kStat};

    // Sends with f and waits for the completion notice of that request.
    int Run(const std::function<int(CPovYilAgent&, Bench&)>& f)
    {
        const int nSeq = f(table.agent, *this);
        if (nSeq == 0)
            return 99;
        int nResult = 99;
        test::PumpUntil([&] {
            for (const Notice& n : notices)
                if (std::string(n.who) == "table" && n.result.nSeq == nSeq) {
                    nResult = n.result.nResult;
                    return true;
                }
            return false;
        });
        return nResult;
    }
};

// Senders addressed as the pages address them.
template <int N, class El>
std::function<int(CPovYilAgent&, Bench&)> Read(El* test::Project::*page)
{
    return [page](CPovYilAgent& a, Bench& b) { return a.Read<N>((b.*page)->dwID); };
}
template <int N, class El, class F>
std::function<int(CPovYilAgent&, Bench&)> Write(El* test::Project::*page, F fill)
{
    return [page, fill](CPovYilAgent& a, Bench& b) {
        auto rec = std::make_unique<typename PovYilCommand<N>::Record>();
        fill(*rec);
        return a.Write<N>((b.*page)->dwID, rec);
    };
}

QString Text(const SPovYilSetpointRanges* p)
{
    return p ? plat::Format(u"%d|%d|%d|%d", p->nCoolLow, p->nCoolHigh, p->nHeatLow, p->nHeatHigh) : u"none"_qs;
}
QString Text(const SPovYilBalancePoints* p)
{
    return p ? plat::Format(u"%d|%d|%s", p->nLowBalance, p->nHighBalance, p->strThirdBalance) : u"none"_qs;
}
QString Text(const SPovYilLedStates* p)
{
    return p ? plat::Format(u"%d|%d|%d", p->bRed, p->bYellow, p->bGreen) : u"none"_qs;
}
QString Text(const SPovYilLedNames* p)
{
    return p ? QStringList{p->strGreen1, p->strGreen2, p->strYellow1, p->strYellow2}.join(u'|') : u"none"_qs;
}
QString Text(const SPovYilNetworkSettings* p)
{
    return p ? plat::Format(u"%u|%u|", p->wHttpPort, p->wApiPort)
                   + QStringList{p->strIpAddress, p->strGateway, p->strSubnetMask, p->strDns1, p->strDns2,
                                 p->bDhcp ? u"ON"_qs : u"OFF"_qs, p->strMac}
                         .join(u'|')
             : u"none"_qs;
}
QString Text(const SPovYilRemoteNames* p)
{
    return p ? QStringList{p->strIndoor, p->strOutdoor, p->strHumidity, p->strAux1, p->strAux2, p->strAux3}.join(u'|')
             : u"none"_qs;
}

struct MultiLine
{
    const char* name;
    std::vector<std::string> lines;                     // mnemonics, in the order sent
    std::function<int(CPovYilAgent&, Bench&)> prime;    // fills the slot first
    const char* regs;                                   // the thermostat's values then change
    std::function<int(CPovYilAgent&, Bench&)> send;     // the command itself
    std::function<QString(Bench&)> slot;                // where it files; null: nowhere
};

void SetRegisters(Bench& b, const char* regs)
{
    if (!regs)
        return;
    b.link.server.With([regs](PovYilThermostat& t) {
        for (const QString& kv : QString::fromUtf8(regs).split(u';')) {
            const qsizetype eq = kv.indexOf(u'=');
            t.Set(kv.left(eq).toStdString(), kv.mid(eq + 1).toStdString());
        }
        return 0;
    });
}

} // namespace

TEST(PovYilPartialFailure, EachLineFailingInTurn)
{
    using B = Bench;
    auto basicSlot = [](auto member) { return [member](B& b) { return Text((b.basic->*member).get()); }; };
    const std::vector<MultiLine> commands = {
        {"setpoint limits read", {"RCL", "RCH", "RHL", "RHH"}, Read<CMD_RCL>(&B::basic),
         "cool.low=61;cool.high=89;heat.low=46;heat.high=84", Read<CMD_RCL>(&B::basic),
         basicSlot(&Elements::SPovYilConfigBasicData::pSetpointRanges)},
        {"setpoint limits write", {"WCL", "WCH", "WHL", "WHH"}, Read<CMD_RCL>(&B::basic), nullptr,
         Write<CMD_WCL>(&B::basic,
                        [](SPovYilSetpointRanges& r) {
                            r.nCoolLow = 62;
                            r.nCoolHigh = 88;
                            r.nHeatLow = 50;
                            r.nHeatHigh = 80;
                        }),
         basicSlot(&Elements::SPovYilConfigBasicData::pSetpointRanges)},
        {"balance points read", {"RBL", "RBH", "RBS"}, Read<CMD_RBL>(&B::basic),
         "balance.low=31;balance.high=46;balance.third=7", Read<CMD_RBL>(&B::basic),
         basicSlot(&Elements::SPovYilConfigBasicData::pBalancePoints)},
        {"balance points write", {"WBL", "WBH"}, Read<CMD_RBL>(&B::basic), nullptr,
         Write<CMD_WBL>(&B::basic,
                        [](SPovYilBalancePoints& r) {
                            r.nLowBalance = 25;
                            r.nHighBalance = 40;
                        }),
         basicSlot(&Elements::SPovYilConfigBasicData::pBalancePoints)},
        {"LED states read", {"RLR", "RLY", "RLG"}, Read<CMD_RLR>(&B::th), "led.red=ON;led.yellow=ON;led.green=OFF",
         Read<CMD_RLR>(&B::th), [](B& b) { return Text(b.th->pLedStates.get()); }},
        {"LED names read", {"RMTG", "RMTY"}, Read<CMD_RMTG>(&B::basic),
         "led.green1=Air;led.green2=Door;led.yellow1=Coil;led.yellow2=Fan", Read<CMD_RMTG>(&B::basic),
         basicSlot(&Elements::SPovYilConfigBasicData::pLedNames)},
        {"LED names write", {"WMTY", "WMTG"}, Read<CMD_RMTG>(&B::basic), nullptr,
         Write<CMD_WMTG>(&B::basic,
                         [](SPovYilLedNames& r) {
                             r.strGreen1 = u"G1"_qs;
                             r.strGreen2 = u"G2"_qs;
                             r.strYellow1 = u"Y1"_qs;
                             r.strYellow2 = u"Y2"_qs;
                         }),
         basicSlot(&Elements::SPovYilConfigBasicData::pLedNames)},
        {"remote sensor names read", {"RRIN", "RRON", "RRHN", "RRSN", "RRRN", "RRXN"}, Read<CMD_RRIN>(&B::remote),
         "remote.indoor=Hall;remote.outdoor=Roof;remote.humidity=Duct;remote.aux1=A;remote.aux2=B;remote.aux3=C",
         Read<CMD_RRIN>(&B::remote), [](B& b) { return Text(b.remote->pNames.get()); }},
        {"remote sensor names write", {"WRIN", "WRON", "WRHN", "WRSN", "WRRN", "WRXN"}, Read<CMD_RRIN>(&B::remote),
         nullptr,
         Write<CMD_WRIN>(&B::remote,
                         [](SPovYilRemoteNames& r) {
                             r.strIndoor = u"I"_qs;
                             r.strOutdoor = u"O"_qs;
                             r.strHumidity = u"H"_qs;
                             r.strAux1 = u"1"_qs;
                             r.strAux2 = u"2"_qs;
                             r.strAux3 = u"3"_qs;
                         }),
         [](B& b) { return Text(b.remote->pNames.get()); }},
        {"control write", {"WMS", "WFM", "WOC", "WOH"}, nullptr, nullptr,
         Write<CMD_WAS>(&B::th,
                        [](SPovYilThermostatControl& r) {
                            r.nCoolSetpoint = 74;
                            r.nHeatSetpoint = 70;
                            r.nMode = 2;
                            r.nFan = 2;
                        }),
         nullptr},
        {"control write without schedule", {"WNMS", "WNFM", "WNCD", "WNHD"}, nullptr, nullptr,
         Write<CMD_WNMS>(&B::th,
                         [](SPovYilThermostatControl& r) {
                             r.nCoolSetpoint = 74;
                             r.nHeatSetpoint = 70;
                             r.nMode = 3;
                             r.nFan = 1;
                         }),
         nullptr},
        {"network settings read", {"RMNS", "RMRS", "RMND", "RMMI"}, Read<CMD_RMNS>(&B::network),
         "port.http=8080;net.dhcp=ON;net.mac=00:11:22:33:44:55", Read<CMD_RMNS>(&B::network),
         [](B& b) { return Text(b.network->pNetwork.get()); }},
        // Last: its success reboots the thermostat, which drops the connection.
        {"network settings write", {"WMNS", "WMRS", "WMND"}, Read<CMD_RMNS>(&B::network), nullptr,
         Write<CMD_WMNS>(&B::network,
                         [](SPovYilNetworkSettings& r) {
                             r.wHttpPort = 8081;
                             r.wApiPort = 10003;
                             r.strIpAddress = u"10.0.0.5"_qs;
                             r.strGateway = u"10.0.0.1"_qs;
                             r.strSubnetMask = u"255.0.0.0"_qs;
                             r.strDns1 = u"10.0.0.1"_qs;
                             r.strDns2 = u"10.0.0.2"_qs;
                         }),
         [](B& b) { return Text(b.network->pNetwork.get()); }},
    };

    Bench b;
    ASSERT_TRUE(b.link.Connect());
    for (const MultiLine& c : commands) {
        SCOPED_TRACE(c.name);
        if (c.prime)
            ASSERT_EQ(b.Run(c.prime), 1);
        SetRegisters(b, c.regs);
        const QString before = c.slot ? c.slot(b) : QString();
        for (size_t i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE("failing line " + c.lines[i]);
            b.link.server.With([&](PovYilThermostat& t) {
                t.ClearFaults();
                t.ClearJournal();
                t.Inject(c.lines[i], PovYilFault::MakeWord("ERROR"), -1);
                return 0;
            });
            EXPECT_EQ(b.Run(c.send), 0);
            // The lines up to the failing one, which is tried as often as the
            // settings say (three times here), and none after it.
            std::vector<std::string> sent = b.link.server.With([](PovYilThermostat& t) { return t.Journal(); });
            std::vector<std::string> mnemonics;
            for (const std::string& line : sent)
                mnemonics.push_back(b.link.server.With([&](PovYilThermostat& t) {
                    const auto f = t.Recognise(line);
                    return f.row ? f.row->mnemonic : line;
                }));
            std::vector<std::string> expected(c.lines.begin(), c.lines.begin() + i);
            expected.insert(expected.end(), 3, c.lines[i]);
            EXPECT_EQ(mnemonics, expected);
            if (c.slot)
                EXPECT_EQ(c.slot(b), before);
        }
        // The same command without a fault does reach the slot.
        b.link.server.With([](PovYilThermostat& t) {
            t.ClearFaults();
            return 0;
        });
        EXPECT_EQ(b.Run(c.send), 1);
        if (c.slot)
            EXPECT_NE(c.slot(b), before);
    }
}

// A line lost with the connection ends the read with the line layer's code.
TEST(PovYilPartialFailure, TheFailingLinesOwnCodeIsTheResult)
{
    Bench b;
    ASSERT_TRUE(b.link.Connect());
    ASSERT_EQ(b.Run(Read<CMD_RCL>(&test::Project::basic)), 1);
    const QString before = Text(b.basic->pSetpointRanges.get());
    b.link.server.With([](PovYilThermostat& t) {
        t.Set("cool.low", "50");
        t.Inject("RHL", PovYilFault::MakeClose());
        return 0;
    });
    EXPECT_EQ(b.Run(Read<CMD_RCL>(&test::Project::basic)), CMD_RESULT_NOT_CONNECTED);
    EXPECT_EQ(Text(b.basic->pSetpointRanges.get()), before);
}
