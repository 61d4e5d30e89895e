/*
 * Turns the thermostat's response to each received line into a Reply: unsolicited lines go ahead
 * of the answer, and the Late delay and the close flag are carried across.
 */
#include "sim/PovYilServer.h"

namespace sim {

Reply PovYilServer::OnLine(const std::string& line)
{
    PovYilResponse r = With([&](PovYilThermostat& t) { return t.OnLine(line); });
    std::vector<std::string> pieces = r.before;
    pieces.insert(pieces.end(), r.lines.begin(), r.lines.end());
    // With nothing to send, a close still keeps the Late delay.
    if (pieces.empty())
        return r.close ? Reply::Close(r.delayMs) : Reply::Silence();
    Reply reply = Reply::Lines(pieces);
    if (!r.before.empty()) {
        reply.gapMs = r.delayMs; // the unsolicited line at once, the answer late
    } else {
        reply.delayMs = r.delayMs;
    }
    reply.closeAfter = r.close;
    return reply;
}

} // namespace sim
