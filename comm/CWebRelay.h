#pragma once
#include "comm/CController.h"

class CHttpInterface;
struct SHttpResponse;

// The controller thread of a web relay: each of the six commands 40032 to
// 40037 is one HTTP GET of a page of the relay (comm/WebRelayPages.h).
class CWebRelay : public CController
{
public:
    CWebRelay();
    ~CWebRelay() override;

    void ProcessCommand(SCommandRequest& req) override;

    // One per command, in id order; 1 done, 0 failed.
    virtual int Cmd_WebRelayDiag(SCommandRequest& req);
    virtual int Cmd_WebRelayState(SCommandRequest& req);
    virtual int Cmd_WebRelaySetRelay(SCommandRequest& req);
    virtual int Cmd_WebRelayEvent(SCommandRequest& req);
    virtual int Cmd_WebRelayEventSetup(SCommandRequest& req);
    virtual int Cmd_WebRelayRtcSetup(SCommandRequest& req);

    static int EventDayBit(int nEvent);

private:
    bool Get(const QString& strPath, SHttpResponse& response);
};
