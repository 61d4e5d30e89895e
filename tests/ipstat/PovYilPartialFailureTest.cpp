// Commands made of several lines, through the agent against the simulated
// thermostat, with each of their lines failing in turn. The reads and the
// setpoint-limit and balance-point writes send every line whatever the others
// gave, file each line that came back on its own and still fail; the other
// composite writes stop at the failing line.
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
    SCommandResult Complete(const std::function<int(CPovYilAgent&, Bench&)>& f)
    {
        const int nSeq = f(table.agent, *this);
        SCommandResult result{0, 99, nSeq};
        if (nSeq == 0)
            return result;
        test::PumpUntil([&] {
            for (const Notice& n : notices)
                if (std::string(n.who) == "table" && n.result.nSeq == nSeq) {
                    result = n.result;
                    return true;
                }
            return false;
        });
        return result;
    }
    int Run(const std::function<int(CPovYilAgent&, Bench&)>& f) { return Complete(f).nResult; }

    template <class F>
    auto With(F f)
    {
        return link.server.With(f);
    }
    // The mnemonics of the lines the thermostat received since the journal was cleared.
    std::vector<std::string> Sent()
    {
        return With([](PovYilThermostat& t) {
            std::vector<std::string> mnemonics;
            for (const std::string& line : t.Journal()) {
                const auto f = t.Recognise(line);
                mnemonics.push_back(f.row ? f.row->mnemonic : line);
            }
            return mnemonics;
        });
    }
    std::string Get(const std::string& reg)
    {
        return With([&](PovYilThermostat& t) { return t.Get(reg); });
    }
    void Set(const std::string& reg, const std::string& value)
    {
        With([&](PovYilThermostat& t) {
            t.Set(reg, value);
            return 0;
        });
    }
};

using Sender = std::function<int(CPovYilAgent&, Bench&)>;

// Senders addressed as the pages address them.
template <int N, class El>
Sender Read(El* test::Project::*page)
{
    return [page](CPovYilAgent& a, Bench& b) { return a.Read<N>((b.*page)->dwID); };
}
template <int N, class El, class F>
Sender Write(El* test::Project::*page, F fill)
{
    return [page, fill](CPovYilAgent& a, Bench& b) {
        auto rec = std::make_unique<typename PovYilCommand<N>::Record>();
        fill(*rec);
        return a.Write<N>((b.*page)->dwID, rec);
    };
}

// A filed record as one text per line of its read ("none" when nothing was filed).
QStringList Lines(const SPovYilSetpointRanges* p)
{
    if (!p)
        return {u"none"_qs};
    return {QString::number(p->nCoolLow), QString::number(p->nCoolHigh), QString::number(p->nHeatLow),
            QString::number(p->nHeatHigh)};
}
QStringList Lines(const SPovYilBalancePoints* p)
{
    if (!p)
        return {u"none"_qs};
    return {QString::number(p->nLowBalance), QString::number(p->nHighBalance), p->strThirdBalance};
}
QStringList Lines(const SPovYilLedStates* p)
{
    if (!p)
        return {u"none"_qs};
    return {QString::number(p->bRed), QString::number(p->bYellow), QString::number(p->bGreen)};
}
QStringList Lines(const SPovYilLedNames* p)
{
    if (!p)
        return {u"none"_qs};
    return {p->strGreen1 + u',' + p->strGreen2, p->strYellow1 + u',' + p->strYellow2};
}
QStringList Lines(const SPovYilNetworkSettings* p)
{
    if (!p)
        return {u"none"_qs};
    return {plat::Format(u"%u,%u", p->wHttpPort, p->wApiPort),
            QStringList{p->strIpAddress, p->strGateway, p->strSubnetMask, p->strDns1, p->strDns2}.join(u','),
            p->bDhcp ? u"ON"_qs : u"OFF"_qs, p->strMac};
}
QStringList Lines(const SPovYilRemoteNames* p)
{
    if (!p)
        return {u"none"_qs};
    return {p->strIndoor, p->strOutdoor, p->strHumidity, p->strAux1, p->strAux2, p->strAux3};
}

// One line of a command: its mnemonic and the thermostat's registers it reads
// or writes, with the value they take before a read ("reg=value;...").
struct Line
{
    std::string mnemonic;
    const char* regs;
};

std::vector<std::pair<std::string, std::string>> Registers(const char* regs)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const QString& kv : QString::fromUtf8(regs).split(u';')) {
        const qsizetype eq = kv.indexOf(u'=');
        out.push_back({kv.left(eq).toStdString(), kv.mid(eq + 1).toStdString()});
    }
    return out;
}

struct EveryLine
{
    const char* name;
    std::vector<Line> lines;
    Sender send;
    // Reads: the record filed, a text per line. Writes: null.
    std::function<QStringList(Bench&)> filed;
    // The result is the last line's (the LED read), else a failure when any line fails.
    bool bLastDecides = false;
};

} // namespace

// Each line failing in turn (an error word on the first, a middle and the last
// line, and a middle line answered without its echo): every line is sent, the
// result is a failure (the LED read's is its last line's, the notice naming
// the line it did not get all the same), and a read files the lines that came
// back while the failing line's values stay as they were; a write leaves the
// thermostat with every line but the failing one.
TEST(PovYilPartialFailure, EveryLineIsSentAndCountsOnItsOwn)
{
    using B = Bench;
    using Basic = Elements::SPovYilConfigBasicData;
    auto basic = [](auto member) { return [member](B& b) { return Lines((b.basic->*member).get()); }; };
    const std::vector<EveryLine> commands = {
        {"setpoint limits read",
         {{"RCL", "cool.low=61"}, {"RCH", "cool.high=89"}, {"RHL", "heat.low=46"}, {"RHH", "heat.high=84"}},
         Read<CMD_RCL>(&B::basic), basic(&Basic::pSetpointRanges)},
        {"balance points read", {{"RBL", "balance.low=31"}, {"RBH", "balance.high=46"}, {"RBS", "balance.third=7"}},
         Read<CMD_RBL>(&B::basic), basic(&Basic::pBalancePoints)},
        {"LED states read", {{"RLR", "led.red=ON"}, {"RLY", "led.yellow=ON"}, {"RLG", "led.green=OFF"}},
         Read<CMD_RLR>(&B::th), [](B& b) { return Lines(b.th->pLedStates.get()); }, true},
        {"LED names read", {{"RMTG", "led.green1=Air;led.green2=Door"}, {"RMTY", "led.yellow1=Coil;led.yellow2=Fan"}},
         Read<CMD_RMTG>(&B::basic), basic(&Basic::pLedNames)},
        {"remote sensor names read",
         {{"RRIN", "remote.indoor=Hall"},
          {"RRON", "remote.outdoor=Roof"},
          {"RRHN", "remote.humidity=Duct"},
          {"RRSN", "remote.aux1=A"},
          {"RRRN", "remote.aux2=B"},
          {"RRXN", "remote.aux3=C"}},
         Read<CMD_RRIN>(&B::remote), [](B& b) { return Lines(b.remote->pNames.get()); }},
        {"network settings read",
         {{"RMNS", "port.http=8080;port.api=10005"},
          {"RMRS", "net.ip=10.1.1.9;net.gateway=10.1.1.1;net.mask=255.255.0.0;net.dns1=10.1.1.2;net.dns2=10.1.1.3"},
          {"RMND", "net.dhcp=ON"},
          {"RMMI", "net.mac=00:11:22:33:44:55"}},
         Read<CMD_RMNS>(&B::network), [](B& b) { return Lines(b.network->pNetwork.get()); }},
        {"setpoint limits write",
         {{"WCL", "cool.low=62"}, {"WCH", "cool.high=88"}, {"WHL", "heat.low=50"}, {"WHH", "heat.high=80"}},
         Write<CMD_WCL>(&B::basic,
                        [](SPovYilSetpointRanges& r) {
                            r.nCoolLow = 62;
                            r.nCoolHigh = 88;
                            r.nHeatLow = 50;
                            r.nHeatHigh = 80;
                        }),
         nullptr},
        {"balance points write", {{"WBL", "balance.low=25"}, {"WBH", "balance.high=40"}},
         Write<CMD_WBL>(&B::basic,
                        [](SPovYilBalancePoints& r) {
                            r.nLowBalance = 25;
                            r.nHighBalance = 40;
                        }),
         nullptr},
    };
    struct Fault
    {
        const char* name;
        int (*line)(int nLines);
        PovYilFault fault;
        int nTries; // how often the failing line goes out
    };
    const Fault faults[] = {
        {"first line refused", [](int) { return 0; }, PovYilFault::MakeWord("ERROR"), 3},
        {"middle line refused", [](int n) { return n / 2; }, PovYilFault::MakeWord("ERROR"), 3},
        {"last line refused", [](int n) { return n - 1; }, PovYilFault::MakeWord("ERROR"), 3},
        {"middle line without its echo", [](int n) { return n / 2; }, PovYilFault::MakeNoEcho(), 1},
    };

    Bench b;
    ASSERT_TRUE(b.link.Connect());
    for (const EveryLine& c : commands) {
        SCOPED_TRACE(c.name);
        const bool bWrite = !c.filed;
        const int nLines = int(c.lines.size());
        // The thermostat's values before (its own) and after (the table's).
        std::vector<std::vector<std::pair<std::string, std::string>>> before, after;
        for (const Line& l : c.lines) {
            after.push_back(Registers(l.regs));
            before.push_back(after.back());
            for (auto& [reg, value] : before.back())
                value = b.Get(reg);
        }
        auto setAll = [&](const auto& values) {
            for (const auto& line : values)
                for (const auto& [reg, value] : line)
                    b.Set(reg, value);
        };
        QStringList filedBefore, filedAfter;
        if (!bWrite) {
            setAll(after);
            ASSERT_EQ(b.Run(c.send), 1);
            filedAfter = c.filed(b);
            setAll(before);
            ASSERT_EQ(b.Run(c.send), 1);
            filedBefore = c.filed(b);
            ASSERT_EQ(filedBefore.size(), nLines);
            for (int i = 0; i < nLines; ++i)
                ASSERT_NE(filedBefore[i], filedAfter[i]) << "line " << i << " changes nothing to see";
        }

        for (const Fault& f : faults) {
            if (bWrite && f.fault.kind == PovYilFault::NoEcho)
                continue; // writes do not look at their replies
            const int nFailing = f.line(nLines);
            SCOPED_TRACE(std::string(f.name) + ": " + c.lines[size_t(nFailing)].mnemonic);
            b.With([](PovYilThermostat& t) {
                t.ClearFaults();
                return 0;
            });
            setAll(before);
            if (!bWrite) {
                ASSERT_EQ(b.Run(c.send), 1); // the page holds the thermostat's values
                setAll(after);
            }
            b.With([&](PovYilThermostat& t) {
                t.ClearJournal();
                t.Inject(c.lines[size_t(nFailing)].mnemonic, f.fault, -1);
                return 0;
            });

            const SCommandResult result = b.Complete(c.send);
            EXPECT_EQ(result.nResult, c.bLastDecides && nFailing != nLines - 1 ? 1 : 0);
            EXPECT_FALSE(result.IsWhole());
            std::vector<std::string> expected;
            for (int i = 0; i < nLines; ++i)
                expected.insert(expected.end(), i == nFailing ? f.nTries : 1, c.lines[size_t(i)].mnemonic);
            EXPECT_EQ(b.Sent(), expected);
            if (bWrite) {
                EXPECT_EQ(result.nUnreadLines, 0u);
                for (int i = 0; i < nLines; ++i)
                    for (size_t k = 0; k < after[size_t(i)].size(); ++k)
                        EXPECT_EQ(b.Get(after[size_t(i)][k].first),
                                  (i == nFailing ? before : after)[size_t(i)][k].second)
                            << "line " << i;
            } else {
                EXPECT_EQ(result.nUnreadLines, 1u << nFailing);
                QStringList expectedFiled = filedAfter;
                expectedFiled[nFailing] = filedBefore[nFailing];
                EXPECT_EQ(c.filed(b), expectedFiled);
            }
        }
        b.With([](PovYilThermostat& t) {
            t.ClearFaults();
            return 0;
        });
        setAll(before);
    }
}

// A read that fails on a page that holds nothing yet files the lines it got
// and marks the others as never read: their fields hold no value to show,
// copy or check against.
TEST(PovYilPartialFailure, AFirstReadFilesWhatItGot)
{
    Bench b;
    ASSERT_TRUE(b.link.Connect());
    b.With([](PovYilThermostat& t) {
        t.Inject("RMMI", PovYilFault::MakeWord("ERROR"), -1);
        t.Inject("RCH", PovYilFault::MakeSilence(), -1);
        return 0;
    });
    EXPECT_EQ(b.Run(Read<CMD_RMNS>(&test::Project::network)), 0);
    ASSERT_TRUE(b.network->pNetwork);
    const SPovYilNetworkSettings& net = *b.network->pNetwork;
    EXPECT_EQ(Lines(&net), (QStringList{u"80,10001"_qs, u"192.168.1.50,192.168.1.1,255.255.255.0,192.168.1.1,192.168.1.2"_qs,
                                        u"OFF"_qs, QString()}));
    EXPECT_EQ(net.nUnreadLines, 1u << SPovYilNetworkSettings::LINE_MAC);

    EXPECT_EQ(b.Run(Read<CMD_RCL>(&test::Project::basic)), 0);
    ASSERT_TRUE(b.basic->pSetpointRanges);
    EXPECT_FALSE(b.basic->pSetpointRanges->IsComplete());
    EXPECT_FALSE(b.basic->pSetpointRanges->IsLineRead(1));

    // Read whole later, the record is complete again.
    b.With([](PovYilThermostat& t) {
        t.ClearFaults();
        return 0;
    });
    EXPECT_EQ(b.Run(Read<CMD_RCL>(&test::Project::basic)), 1);
    EXPECT_TRUE(b.basic->pSetpointRanges->IsComplete());
    EXPECT_EQ(Lines(b.basic->pSetpointRanges.get()), (QStringList{u"60"_qs, u"90"_qs, u"45"_qs, u"85"_qs}));

    // A read that got no line at all files nothing.
    b.With([](PovYilThermostat& t) {
        t.Set("cool.low", "50");
        t.Inject("", PovYilFault::MakeWord("ERROR"), -1);
        return 0;
    });
    const SCommandResult nothing = b.Complete(Read<CMD_RCL>(&test::Project::basic));
    EXPECT_EQ(nothing.nResult, 0);
    EXPECT_EQ(nothing.nUnreadLines, 0u);
    EXPECT_TRUE(b.basic->pSetpointRanges->IsComplete());
    EXPECT_EQ(Lines(b.basic->pSetpointRanges.get()), (QStringList{u"60"_qs, u"90"_qs, u"45"_qs, u"85"_qs}));
}

// The control writes, the LED-name, sensor-name and network writes still end
// at the first line the thermostat does not take: the lines up to it, the
// failing one as often as the settings say (three times here), none after it,
// and the page keeps what it had.
TEST(PovYilPartialFailure, CompositeWritesStopAtTheFailingLine)
{
    using B = Bench;
    struct Composite
    {
        const char* name;
        std::vector<std::string> lines;
        Sender prime;
        Sender send;
        std::function<QStringList(Bench&)> filed;
    };
    const std::vector<Composite> commands = {
        {"LED names write", {"WMTY", "WMTG"}, Read<CMD_RMTG>(&B::basic),
         Write<CMD_WMTG>(&B::basic,
                         [](SPovYilLedNames& r) {
                             r.strGreen1 = u"G1"_qs;
                             r.strGreen2 = u"G2"_qs;
                             r.strYellow1 = u"Y1"_qs;
                             r.strYellow2 = u"Y2"_qs;
                         }),
         [](B& b) { return Lines(b.basic->pLedNames.get()); }},
        {"remote sensor names write", {"WRIN", "WRON", "WRHN", "WRSN", "WRRN", "WRXN"}, Read<CMD_RRIN>(&B::remote),
         Write<CMD_WRIN>(&B::remote,
                         [](SPovYilRemoteNames& r) {
                             r.strIndoor = u"I"_qs;
                             r.strOutdoor = u"O"_qs;
                             r.strHumidity = u"H"_qs;
                             r.strAux1 = u"1"_qs;
                             r.strAux2 = u"2"_qs;
                             r.strAux3 = u"3"_qs;
                         }),
         [](B& b) { return Lines(b.remote->pNames.get()); }},
        {"control write", {"WMS", "WFM", "WOC", "WOH"}, nullptr,
         Write<CMD_WAS>(&B::th,
                        [](SPovYilThermostatControl& r) {
                            r.nCoolSetpoint = 74;
                            r.nHeatSetpoint = 70;
                            r.nMode = 2;
                            r.nFan = 2;
                        }),
         nullptr},
        {"control write without schedule", {"WNMS", "WNFM", "WNCD", "WNHD"}, nullptr,
         Write<CMD_WNMS>(&B::th,
                         [](SPovYilThermostatControl& r) {
                             r.nCoolSetpoint = 74;
                             r.nHeatSetpoint = 70;
                             r.nMode = 3;
                             r.nFan = 1;
                         }),
         nullptr},
        // Last: its success reboots the thermostat, which drops the connection.
        {"network settings write", {"WMNS", "WMRS", "WMND"}, Read<CMD_RMNS>(&B::network),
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
         [](B& b) { return Lines(b.network->pNetwork.get()); }},
    };

    Bench b;
    ASSERT_TRUE(b.link.Connect());
    for (const Composite& c : commands) {
        SCOPED_TRACE(c.name);
        if (c.prime) {
            ASSERT_EQ(b.Run(c.prime), 1);
        }
        const QStringList before = c.filed ? c.filed(b) : QStringList();
        for (size_t i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE("failing line " + c.lines[i]);
            b.With([&](PovYilThermostat& t) {
                t.ClearFaults();
                t.ClearJournal();
                t.Inject(c.lines[i], PovYilFault::MakeWord("ERROR"), -1);
                return 0;
            });
            EXPECT_EQ(b.Run(c.send), 0);
            std::vector<std::string> expected(c.lines.begin(), c.lines.begin() + long(i));
            expected.insert(expected.end(), 3, c.lines[i]);
            EXPECT_EQ(b.Sent(), expected);
            if (c.filed) {
                EXPECT_EQ(c.filed(b), before);
            }
        }
        // The same command without a fault does reach the page.
        b.With([](PovYilThermostat& t) {
            t.ClearFaults();
            return 0;
        });
        EXPECT_EQ(b.Run(c.send), 1);
        if (c.filed) {
            EXPECT_NE(c.filed(b), before);
        }
    }
}

// A line lost with the connection: the read still asks its last line, fails
// with the line layer's code, and files the lines before the loss.
TEST(PovYilPartialFailure, TheFirstFailingLinesCodeIsTheResult)
{
    Bench b;
    ASSERT_TRUE(b.link.Connect());
    ASSERT_EQ(b.Run(Read<CMD_RCL>(&test::Project::basic)), 1);
    b.With([](PovYilThermostat& t) {
        t.Set("cool.low", "50");
        t.Set("heat.low", "40");
        t.Inject("RHL", PovYilFault::MakeClose());
        return 0;
    });
    const SCommandResult result = b.Complete(Read<CMD_RCL>(&test::Project::basic));
    EXPECT_EQ(result.nResult, CMD_RESULT_NOT_CONNECTED);
    EXPECT_EQ(result.nUnreadLines, 0b1100u);
    EXPECT_EQ(Lines(b.basic->pSetpointRanges.get()), (QStringList{u"50"_qs, u"90"_qs, u"45"_qs, u"85"_qs}));
}
