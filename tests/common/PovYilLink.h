#pragma once
// An IP thermostat of the active document connected, through the proxy and
// its controller thread, to the simulated thermostat on loopback. Time-outs
// are short; everything is torn down with the link.
#include <memory>

#include "comm/CProxy.h"
#include "comm/SCommandRequest.h"
#include "common/FrameRecorder.h"
#include "common/LineTimes.h"
#include "sim/PovYilServer.h"

namespace test {

class PovYilLink
{
public:
    // The thermostat dwStat must exist in the active document.
    explicit PovYilLink(plat::DWORD dwStat, int nResponseDelayMs = 300);
    ~PovYilLink();

    // Starts the controller thread and waits until the thermostat is connected
    // (then marks its record established, as the main frame would).
    bool Connect();

    // Sends a command through the proxy with the link's reply window and waits
    // for its reply; null when the proxy refused it or no reply came.
    std::unique_ptr<SCommandRequest> Run(int nCommand, std::unique_ptr<SPovYilValue> pRecord,
                                         plat::DWORD dwID = 0);

    // Lines the thermostat received, as text.
    QStringList Received() const;
    void ClearReceived() { server.ClearJournal(); }

    plat::DWORD dwStat;
    ShortLineTimes times;
    FrameRecorder frame;
    ReplyRecorder replies;
    sim::PovYilServer server;
    CProxy proxy;
};

} // namespace test
