// The controller methods of the command set: one per catalogue row marked S,
// each running its command (comm/PovYil*Commands.cpp) over this thread's line.
#include <functional>

#include "comm/CControllerDAX.h"
#include "comm/PovYilCommandLine.h"
#include "comm/SCommandRequest.h"
#include "comm/PovYilCommand.h"

namespace {

// The request's exchange as the command set sees it: the line controller
// sends, and the request keeps the line and its reply.
class RequestLine : public dax::CommandLine
{
public:
    using ExchangeFn = std::function<int(const QString&, int, int)>;

    RequestLine(CLineController& controller, SCommandRequest& req, ExchangeFn exchange)
        : m_controller(controller), m_req(req), m_exchange(std::move(exchange))
    {
    }

    int Exchange(const QString& strLine, int nTimeout, int nAttempts) override
    {
        return m_exchange(strLine, nTimeout, nAttempts);
    }
    QString Reply() const override { return m_req.strResponse; }
    bool ParseResponse(QString& strValue) override { return m_controller.ParseResponse(m_req, strValue); }
    void Log(int nLevel, const QString& strText) override { m_controller.LogText(nLevel, strText); }

private:
    CLineController& m_controller;
    SCommandRequest& m_req;
    ExchangeFn m_exchange;
};

// A request without a value record, or with one of another type, sends nothing.
// The line layer's codes (closing, aborted, not connected, offline) come back
// as they are, also from a later line of a composite command.
int RunCommandSet(int nId, CLineController& controller, SCommandRequest& req, RequestLine::ExchangeFn exchange)
{
    if (!req.pData || !dax::IsPovYilCommandSetId(nId))
        return 0;
    RequestLine line(controller, req, std::move(exchange));
    return dax::RunPovYilCommand(nId, line, *req.pData);
}

} // namespace

#define METHOD_M(name)
#define METHOD__(name)
#define METHOD_S(name)                                                                                 \
    int CControllerDAX::Cmd_##name(SCommandRequest& req)                                               \
    {                                                                                                  \
        return RunCommandSet(CMD_##name, *this, req, [this, &req](const QString& s, int t, int a) { \
            return Exchange(req, s, t, a);                                                             \
        });                                                                                            \
    }
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) METHOD_##method(name)
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND
#undef METHOD_M
#undef METHOD_S
#undef METHOD__
