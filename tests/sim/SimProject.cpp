#include "sim/SimProject.h"

#include <QFile>

#include "model/PasswordEncoding.h"

namespace sim {

QByteArray SimProjectText(const std::vector<SimProjectStat>& stats)
{
    // An encryption failure leaves the Password elements empty rather than stopping the build.
    const QByteArray password = EncryptPassword("admin").value_or(QByteArray());
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<Project>\n"
                     "    <FileVersion>2</FileVersion>\n    <Location ID=\"1\" expand=\"true\">\n"
                     "        <Name>Simulated</Name>\n";
    // Stat IDs start at 2 because the Location holds 1, so three stats get 2, 3 and 4.
    int nID = 2;
    for (const SimProjectStat& stat : stats) {
        xml += "        <POVYIL ID=\"" + QByteArray::number(nID++) + "\" expand=\"true\">\n";
        xml += "            <Name>" + stat.strName.toLatin1() + "</Name>\n";
        xml += "            <EthernetIP>127.0.0.1</EthernetIP>\n";
        xml += "            <EthernetPort>" + QByteArray::number(stat.nCommandPort) + "</EthernetPort>\n";
        xml += "            <HttpPort>" + QByteArray::number(stat.nHttpPort) + "</HttpPort>\n";
        xml += "            <Username>admin</Username>\n";
        xml += "            <Password>" + password + "</Password>\n";
        xml += "        </POVYIL>\n";
    }
    xml += "    </Location>\n</Project>\n";
    return xml;
}

bool WriteSimProject(const QString& strPath, const std::vector<SimProjectStat>& stats)
{
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(SimProjectText(stats)) >= 0;
}

} // namespace sim
