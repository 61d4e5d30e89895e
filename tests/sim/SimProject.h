#pragma once
// A project file of simulated IP thermostats on loopback under one location,
// each with user "admin" and password "admin", for trying the program by hand.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace sim {

struct SimProjectStat
{
    QString strName;
    std::uint16_t nCommandPort = 0;
    std::uint16_t nHttpPort = 0;
};

QByteArray SimProjectText(const std::vector<SimProjectStat>& stats);
// False when the file cannot be written.
bool WriteSimProject(const QString& strPath, const std::vector<SimProjectStat>& stats);

} // namespace sim
