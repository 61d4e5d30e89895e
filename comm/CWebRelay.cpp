/*
 * Carries out a web relay command. It first checks the offline state and the connection, then
 * loads the command's string resource into strCommand. Each handler turns that text into a page
 * path, fetches the page with one GET, and reads the answer into the request's value record. Every
 * handler returns 1 or 0 into nResult.
 */
#include "comm/CWebRelay.h"

#include "comm/CHttpInterface.h"
#include "comm/ExecuteHttpRequest.h"
#include "comm/SCommandRequest.h"
#include "comm/WebRelayPages.h"
#include "comm/WebRelayValues.h"
#include "platform/StringTable.h"
#include "res/StringIds.h"
#include "platform/CJovSettings.h"

namespace {

// Null when the record is missing or of another type, which each handler treats as failure.
template <class T>
T* Value(SCommandRequest& req)
{
    return dynamic_cast<T*>(req.pData.get());
}

} // namespace

CWebRelay::CWebRelay() = default;
CWebRelay::~CWebRelay() = default;

int CWebRelay::EventDayBit(int nEvent)
{
    return webrelay::EventDayBit(nEvent);
}

void CWebRelay::ProcessCommand(SCommandRequest& req)
{
    if (g_bWorkOffline) {
        req.nResult = CMD_RESULT_OFFLINE;
        return;
    }
    CInterface* pInterface = GetInterfaceBase();
    if (!pInterface || !pInterface->IsConnected()) {
        req.nResult = CMD_RESULT_NOT_CONNECTED;
        return;
    }
    // The page paths below are built from this text, so it is set before dispatch; an unknown
    // command leaves nResult as it was.
    req.strCommand = plat::LoadString(unsigned(req.nCommand));
    switch (req.nCommand) {
    case CMD_WEBRELAY_DIAG: req.nResult = Cmd_WebRelayDiag(req); break;
    case CMD_WEBRELAY_STATE: req.nResult = Cmd_WebRelayState(req); break;
    case CMD_WEBRELAY_SET_RELAY: req.nResult = Cmd_WebRelaySetRelay(req); break;
    case CMD_WEBRELAY_EVENT: req.nResult = Cmd_WebRelayEvent(req); break;
    case CMD_WEBRELAY_EVENT_SETUP: req.nResult = Cmd_WebRelayEventSetup(req); break;
    case CMD_WEBRELAY_RTC_SETUP: req.nResult = Cmd_WebRelayRtcSetup(req); break;
    default: break;
    }
}

bool CWebRelay::Get(const QString& strPath, SHttpResponse& response)
{
    // False when the interface is not a CHttpInterface or the request fails.
    auto* pHttp = dynamic_cast<CHttpInterface*>(GetInterfaceBase());
    return pHttp && pHttp->SendRequest(strPath, QString(), response);
}

int CWebRelay::Cmd_WebRelayDiag(SCommandRequest& req)
{
    auto* p = Value<SWebRelayDiagnostics>(req);
    SHttpResponse response;
    // The read handlers do not look at the status code: a page counts as done when its body
    // parses.
    if (!p || !Get(webrelay::PagePath(req.strCommand), response))
        return 0;
    return webrelay::ReadDiagnostics(response.strBody, *p) ? 1 : 0;
}

int CWebRelay::Cmd_WebRelayState(SCommandRequest& req)
{
    auto* p = Value<SWebRelayState>(req);
    SHttpResponse response;
    if (!p || !Get(webrelay::PagePath(req.strCommand), response))
        return 0;
    return webrelay::ReadState(response.strBody, *p) ? 1 : 0;
}

int CWebRelay::Cmd_WebRelaySetRelay(SCommandRequest& req)
{
    auto* p = Value<SWebRelaySetRelay>(req);
    SHttpResponse response;
    if (!p || !Get(webrelay::SetRelayPath(req.strCommand, *p), response))
        return 0;
    // Done when HasStateRoot finds its root in the answer; nothing is read into p.
    return webrelay::HasStateRoot(response.strBody) ? 1 : 0;
}

int CWebRelay::Cmd_WebRelayEvent(SCommandRequest& req)
{
    auto* p = Value<SWebRelayEvent>(req);
    SHttpResponse response;
    if (!p || !Get(webrelay::EventPagePath(req.strCommand, p->nEvent), response))
        return 0;
    return webrelay::ReadEvent(response.strBody, *p) ? 1 : 0;
}

// A write counts as done only when the relay accepted it.
int CWebRelay::Cmd_WebRelayEventSetup(SCommandRequest& req)
{
    auto* p = Value<SWebRelayEvent>(req);
    SHttpResponse response;
    if (!p || !Get(webrelay::EventSetupPath(req.strCommand, *p), response))
        return 0;
    // Only the status is checked; the body of the answer is not read.
    return response.nStatusCode == 200 ? 1 : 0;
}

int CWebRelay::Cmd_WebRelayRtcSetup(SCommandRequest& req)
{
    auto* p = Value<SWebRelayClock>(req);
    SHttpResponse response;
    if (!p || !Get(webrelay::ClockSetupPath(req.strCommand, *p), response))
        return 0;
    return response.nStatusCode == 200 ? 1 : 0;
}
