#pragma once
// The controller thread of an IP thermostat (or a DAX controller): one text
// line per command out, one reply line back. Each command id has a method
// Cmd_NAME, bound to its id by the catalogue comm/PovYilCommands.inc.
#include "comm/CLineController.h"

struct SCommandRequest;

class CControllerDAX : public CLineController
{
public:
    CControllerDAX();
    ~CControllerDAX() override;

    void ProcessCommand(SCommandRequest& req) override;
    bool OnConnected() override;

private:
    // The methods the catalogue marks as present: its own (M, here) and those
    // that run the command set (S, comm/CControllerDAXCommandSet.cpp).
#define METHOD_M(name) int Cmd_##name(SCommandRequest& req);
#define METHOD_S METHOD_M
#define METHOD__(name)
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) METHOD_##method(name)
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND
#undef METHOD_M
#undef METHOD_S
#undef METHOD__

    // Sends one line through CommandResponse and leaves the reply in the
    // request. A line whose text cannot go on the wire is not sent: 0.
    int Exchange(SCommandRequest& req, const QString& strLine, int nTimeout = -1, int nAttempts = -1);
};
