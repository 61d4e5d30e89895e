// Simulated firmware interfaces of IP thermostats as a program of their own,
// for trying the firmware update by hand: one thermostat on loopback per
// "fwversion,htmlversion" named (both optional), each installing the versions
// given with --installs when a file is uploaded to it. With "--project FILE"
// it writes a project of them under one location. With "--hold BYTES" a
// thermostat stops reading an upload once that many bytes of its body came,
// for --hold-for seconds (0: until the program ends), so an upload can be
// watched, closed or disturbed half way. Prints one port per line and answers
// until killed.
//   firmware_sim --project /tmp/fw.zantrelip --installs v2.05,v3.10 --hold 1000 v2.01,v3.02 v2.01,v1.00
#include <QCoreApplication>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "sim/FirmwareThermostat.h"
#include "sim/SimProject.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString strProject;
    QStringList installs{QStringLiteral("v2.05"), QStringLiteral("v3.10")};
    std::size_t nHold = 0;
    int nHoldSeconds = 0;
    QStringList stats;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool bValue = i + 1 < args.size();
        if (args[i] == u"--project" && bValue)
            strProject = args[++i];
        else if (args[i] == u"--installs" && bValue)
            installs = args[++i].split(u',');
        else if (args[i] == u"--hold" && bValue)
            nHold = args[++i].toULongLong();
        else if (args[i] == u"--hold-for" && bValue)
            nHoldSeconds = args[++i].toInt();
        else
            stats << args[i];
    }
    if (stats.isEmpty())
        stats << QStringLiteral("v2.01,v3.02");

    std::vector<std::unique_ptr<sim::FirmwareThermostat>> sims;
    for (const QString& stat : stats) {
        auto pSim = std::make_unique<sim::FirmwareThermostat>();
        const QStringList versions = stat.split(u',');
        sim::FirmwareThermostat::Versions v = pSim->GetVersions();
        v.fw = versions.value(0).toStdString();
        v.html = versions.value(1).toStdString();
        pSim->SetVersions(v);
        pSim->SetImgInstalls(installs.value(0).toStdString());
        pSim->SetBinInstalls(installs.value(1).toStdString());
        if (nHold) {
            pSim->Server().SetReceiveBufferSize(4096);
            pSim->Server().HoldBodyAfter(nHold);
        }
        std::printf("%u\n", static_cast<unsigned>(pSim->Port()));
        sims.push_back(std::move(pSim));
    }
    std::fflush(stdout);
    if (!strProject.isEmpty()) {
        // Nothing answers on the command port: the firmware update works offline.
        std::vector<sim::SimProjectStat> stats;
        for (size_t i = 0; i < sims.size(); ++i)
            stats.push_back({QStringLiteral("Thermostat %1").arg(i + 1), 1, sims[i]->Port()});
        if (!sim::WriteSimProject(strProject, stats))
            return 1;
    }
    // Seconds each thermostat has held its upload, -1 while it holds none.
    std::vector<int> held(sims.size(), -1);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (std::size_t i = 0; nHold && nHoldSeconds > 0 && i < sims.size(); ++i) {
            if (!sims[i]->Server().IsBodyHeld())
                continue;
            if (++held[i] >= nHoldSeconds) {
                std::printf("released %u\n", static_cast<unsigned>(sims[i]->Port()));
                std::fflush(stdout);
                sims[i]->Server().ReleaseBody();
                held[i] = -1;
            }
        }
    }
}
