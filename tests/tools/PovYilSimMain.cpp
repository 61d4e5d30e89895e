// Simulated IP thermostats as a program of their own, for trying the program
// by hand: one thermostat on loopback per model named on the command line
// (POV32IP by default), each answering user "admin" with password "admin".
// With "--project FILE" first, it also writes a project of those thermostats
// under one location, to open in the program. A model may carry settings of
// its own after colons, such as POV32IP:scale=Celsius. Prints one port per
// line and answers until killed.
//   povyil_sim --project /tmp/sims.zantrelip POV32HIP YIL32IP:scale=Celsius
#include <QCoreApplication>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "sim/PovYilServer.h"
#include "sim/SimProject.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString strProject;
    if (args.size() >= 2 && args[0] == u"--project") {
        strProject = args[1];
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
            for (const QString& setting : parts.mid(1))
                t.Set(setting.section(u'=', 0, 0).toStdString(), setting.section(u'=', 1).toStdString());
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
