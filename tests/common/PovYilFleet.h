#pragma once
// The active document with one location and a few IP thermostats; those asked
// for are connected through one proxy to their own simulated thermostat on
// loopback. Short time-outs while it lives.
#include <QString>
#include <map>
#include <memory>

#include "comm/CProxy.h"
#include "common/FrameRecorder.h"
#include "common/LineTimes.h"
#include "model/CJovDoc.h"
#include "sim/PovYilServer.h"

class CJovDocHost;

namespace test {

class PovYilFleet
{
public:
    // The location is named strLocation; the host hears the document.
    explicit PovYilFleet(CJovDocHost* pHost, const QString& strLocation = QStringLiteral("Plant"));
    ~PovYilFleet();
    PovYilFleet(const PovYilFleet&) = delete;
    PovYilFleet& operator=(const PovYilFleet&) = delete;

    // A thermostat under the location; a connected one is up (established)
    // when this returns. 0 when that failed.
    uint32_t Add(const QString& strName, bool bConnected);
    sim::PovYilServer& Sim(uint32_t dwID) { return *m_sims.at(dwID); }

    // Every thermostat of the fleet answers.
    ShortLineTimes times{kAnswerCeilingMs, 20, 2};
    CJovDoc doc;
    FrameRecorder frame;
    CProxy proxy;
    uint32_t dwLocation = 0;

private:
    std::map<uint32_t, std::unique_ptr<sim::PovYilServer>> m_sims;
};

} // namespace test
