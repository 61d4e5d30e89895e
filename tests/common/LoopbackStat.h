#pragma once
// An IP-thermostat record that reaches a simulated thermostat listening on a
// loopback port, with the simulator's default credentials.
#include <QString>
#include <arpa/inet.h>

#include "model/SPovYilData.h"

namespace test {

inline Elements::SPovYilData LoopbackStat(const QString& strName, int nPort)
{
    Elements::SPovYilData record;
    record.strName = strName;
    record.addr.sin_family = AF_INET;
    record.addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    record.addr.sin_port = uint16_t(nPort);
    record.strUser = QStringLiteral("admin");
    record.strPassword = QStringLiteral("admin");
    return record;
}

} // namespace test
