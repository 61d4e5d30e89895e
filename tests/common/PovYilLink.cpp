/*
 * Drives one thermostat of the active document through a real proxy and controller thread against
 * a loopback simulator started in the constructor. Connect builds the controller the first time
 * and reconnects it afterwards. Run sends a command and pumps until a new reply lands in the reply
 * recorder. Received turns what the simulator got into text.
 */
#include "common/PovYilLink.h"

#include <QStringList>

#include "comm/ControllerMessages.h"
#include "common/Pump.h"
#include "model/CJovDoc.h"
#include "model/SPovYilData.h"
#include "res/StringIds.h"
#include "platform/CJovSettings.h"

namespace test {

PovYilLink::PovYilLink(plat::DWORD dwID, int nResponseDelayMs)
    : dwStat(dwID)
    , times(nResponseDelayMs, 50, 3)
    , proxy(frame.GetSafeHwnd())
{
    server.Start();
}

PovYilLink::~PovYilLink()
{
    proxy.FreeAllControllers();
    server.Stop();
}

bool PovYilLink::Connect()
{
    const size_t before = frame.connected.size();
    if (!proxy.ControllerExists(dwStat)) {
        if (!proxy.BuildNewController(dwStat, 1, CONN_KIND_RAW_TCP, QStringLiteral("127.0.0.1"), server.Port()))
            return false;
    } else {
        // A later Connect reuses the existing controller instead of building a second one.
        proxy.ReconnectController(dwStat);
    }
    if (!PumpUntil([&] { return frame.connected.size() > before; }))
        return false;
    if (auto* th = CJovDoc::GetDoc()->GetPovYilData(dwStat))
        th->nConnectionStatus = IDS_CONN_ESTABLISHED;
    return true;
}

std::unique_ptr<SCommandRequest> PovYilLink::Run(int nCommand, std::unique_ptr<SPovYilValue> pRecord,
                                                 plat::DWORD dwID)
{
    const size_t before = replies.replies.size();
    // An id of 0 means the link's own thermostat; a SendCommand result of 0 counts as a refusal.
    if (proxy.SendCommand(nCommand, dwID ? dwID : dwStat, replies.GetSafeHwnd(), pRecord) == 0)
        return nullptr;
    if (!PumpUntil([&] { return replies.replies.size() > before; }))
        return nullptr;
    // The newest reply's request is moved out, leaving a null request in the recorder's list.
    return std::move(replies.replies.back().pRequest);
}

QStringList PovYilLink::Received() const
{
    QStringList lines;
    for (const std::string& s : server.Lines())
        lines << QString::fromStdString(s);
    return lines;
}

} // namespace test
