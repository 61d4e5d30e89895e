// Simulated IP thermostats as a program of their own, for trying the program
// by hand: one thermostat on loopback per model named on the command line
// (POV32IP by default), each answering user "admin" with password "admin".
// With "--project FILE" first, it also writes a project of those thermostats
// under one location, to open in the program. A model may carry settings of
// its own after colons, such as POV32IP:scale=Celsius. "--fault MNEMONIC=KIND"
// makes every thermostat answer each line of that command so (KIND: error,
// silence, noecho, word:TEXT, or late:MS for an answer that many ms late;
// MNEMONIC "*" for every command), "--set REGISTER=VALUE" sets a value every
// thermostat holds. Prints one port per line and answers until killed.
//   povyil_sim --project /tmp/sims.zantrelip POV32HIP YIL32IP:scale=Celsius
//   povyil_sim --fault RMMI=error --set cool.low=99999999999 POV32IP
//   povyil_sim --fault '*=late:600' POV32IP (a thermostat on a slow link)
#include <QCoreApplication>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sim/PovYilServer.h"
#include "sim/SimProject.h"

namespace {

// "MNEMONIC=KIND" as a fault applied to every line of that command; false
// for a kind the thermostat does not know.
bool ParseFault(const QString& strArg, std::string& strMnemonic, sim::PovYilFault& fault)
{
    const qsizetype eq = strArg.indexOf(u'=');
    if (eq <= 0)
        return false;
    strMnemonic = strArg.left(eq) == u"*" ? std::string() : strArg.left(eq).toStdString();
    const QString strKind = strArg.mid(eq + 1);
    if (strKind == u"error")
        fault = sim::PovYilFault::MakeWord("ERROR");
    else if (strKind == u"silence")
        fault = sim::PovYilFault::MakeSilence();
    else if (strKind == u"noecho")
        fault = sim::PovYilFault::MakeNoEcho();
    else if (strKind.startsWith(u"word:"))
        fault = sim::PovYilFault::MakeWord(strKind.mid(5).toStdString());
    else if (strKind.startsWith(u"late:") && strKind.mid(5).toInt() > 0)
        fault = sim::PovYilFault::MakeLate(strKind.mid(5).toInt());
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString strProject;
    std::vector<std::pair<std::string, sim::PovYilFault>> faults;
    std::vector<std::pair<std::string, std::string>> registers;
    while (args.size() >= 2 && args[0].startsWith(u"--")) {
        if (args[0] == u"--project") {
            strProject = args[1];
        } else if (args[0] == u"--fault") {
            std::string strMnemonic;
            sim::PovYilFault fault = sim::PovYilFault::MakeSilence();
            if (!ParseFault(args[1], strMnemonic, fault)) {
                std::fprintf(stderr, "unknown fault %s\n", qPrintable(args[1]));
                return 2;
            }
            faults.push_back({strMnemonic, fault});
        } else if (args[0] == u"--set" && args[1].contains(u'=')) {
            const qsizetype eq = args[1].indexOf(u'=');
            registers.push_back({args[1].left(eq).toStdString(), args[1].mid(eq + 1).toStdString()});
        } else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(args[0]));
            return 2;
        }
        args = args.mid(2);
    }
    if (args.isEmpty())
        args << QStringLiteral("POV32IP");

    std::vector<std::unique_ptr<sim::PovYilServer>> sims;
    for (QString& model : args) {
        auto pSim = std::make_unique<sim::PovYilServer>();
        if (!pSim->Start())
            return 1;
        const QStringList parts = model.split(u':');
        model = parts.front();
        pSim->With([&](sim::PovYilThermostat& t) {
            t.Set("model", model.toStdString());
            for (const auto& [strRegister, strValue] : registers)
                t.Set(strRegister, strValue);
            for (const QString& setting : parts.mid(1))
                t.Set(setting.section(u'=', 0, 0).toStdString(), setting.section(u'=', 1).toStdString());
            for (const auto& [strMnemonic, fault] : faults)
                t.Inject(strMnemonic, fault, -1);
            return 0;
        });
        std::printf("%u\n", static_cast<unsigned>(pSim->Port()));
        sims.push_back(std::move(pSim));
    }
    std::fflush(stdout);
    if (!strProject.isEmpty()) {
        std::vector<sim::SimProjectStat> stats;
        for (size_t i = 0; i < sims.size(); ++i)
            stats.push_back({args[qsizetype(i)], std::uint16_t(sims[i]->Port()), 0});
        if (!sim::WriteSimProject(strProject, stats))
            return 1;
    }
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
