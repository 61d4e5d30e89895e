#pragma once
// A location "Plant" holding one web relay that points at a simulated relay
// on loopback, with the setup wizard's default names; the caller changes the
// record before it is added.
#include <arpa/inet.h>
#include <cstdint>
#include <functional>
#include <memory>

#include "dialogs/CWebRelayWizard.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/SLocationData.h"
#include "model/SWebRelayData.h"

namespace test {

// The new relay's element id; 0 when it could not be added.
inline uint32_t AddSimulatedWebRelay(CJovDoc& doc, std::uint16_t wPort,
                                     const std::function<void(Elements::SWebRelayData&)>& fnChange)
{
    auto pLocation = std::make_unique<Elements::SLocationData>(doc.NewElementID());
    pLocation->strName = QStringLiteral("Plant");
    const uint32_t dwLocation = pLocation->dwID;
    if (!CElementFactory::AddLocation(std::move(pLocation)))
        return 0;
    Elements::SWebRelayData relay(doc.NewElementID());
    CWebRelayWizard::SetDefaults(relay);
    relay.dwParentID = dwLocation;
    relay.addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    relay.addr.sin_port = wPort;
    fnChange(relay);
    return CElementFactory::AddWebRelay(relay) ? relay.dwID : 0;
}

} // namespace test
