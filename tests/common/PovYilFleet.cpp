/*
 * Builds the active document with one location and adds thermostats under it. Each connected one
 * gets its own simulator and a controller in the shared proxy. Add waits for the frame's connected
 * notice before marking the record established. The destructor frees the controllers, then stops
 * the simulators, then clears the active document.
 */
#include "common/PovYilFleet.h"

#include "comm/ControllerMessages.h"
#include "common/Pump.h"
#include "model/SLocationData.h"
#include "model/SPovYilData.h"
#include "platform/CJovSettings.h"
#include "res/StringIds.h"

namespace test {

PovYilFleet::PovYilFleet(CJovDocHost* pHost, const QString& strLocation)
    : proxy(frame.GetSafeHwnd())
{
    CJovDoc::SetDoc(&doc);
    doc.SetHost(pHost);
    auto pLocation = std::make_unique<Elements::SLocationData>(doc.NewElementID());
    pLocation->strName = strLocation;
    dwLocation = pLocation->dwID;
    doc.AddElement(std::move(pLocation));
}

PovYilFleet::~PovYilFleet()
{
    proxy.FreeAllControllers();
    for (auto& [dwID, pSim] : m_sims)
        pSim->Stop();
    CJovDoc::SetDoc(nullptr);
}

uint32_t PovYilFleet::Add(const QString& strName, bool bConnected)
{
    auto p = std::make_unique<Elements::SPovYilData>(doc.NewElementID());
    const uint32_t dwID = p->dwID;
    p->strName = strName;
    p->dwParentID = dwLocation;
    // A refused element gets no simulator, and the caller sees 0.
    if (!doc.AddElement(std::move(p)))
        return 0;
    if (!bConnected)
        return dwID;
    auto& pSim = m_sims[dwID] = std::make_unique<sim::PovYilServer>();
    // Counting connected notices first lets the wait tell this thermostat's notice from earlier
    // ones.
    const size_t nBefore = frame.connected.size();
    if (!pSim->Start()
        || !proxy.BuildNewController(dwID, 1, CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), pSim->Port())
        || !PumpUntil([&] { return frame.connected.size() > nBefore; }))
        return 0;
    doc.GetPovYilData(dwID)->nConnectionStatus = IDS_CONN_ESTABLISHED;
    return dwID;
}

} // namespace test
