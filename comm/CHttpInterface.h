#pragma once
#include "comm/CInterface.h"
#include "comm/CWinHttpHandle.h"
#include "comm/ExecuteHttpRequest.h"

#include <QString>

// The transport of web relays (connection kind 1024): one blocking HTTP GET
// per command, on the controller thread. Connecting only opens the session;
// the first request tells whether the relay answers.
class CHttpInterface : public CInterface
{
public:
    explicit CHttpInterface(CController* pOwner);
    ~CHttpInterface() override;

    int ConnectTarget(const QString& strTarget, int nPort) override;
    int CloseTarget() override;
    QString GetTargetName() const override;
    // Clears the connected flag and closes the session.
    void ResetState() override;

    // One GET of the path through ExecuteHttpRequest with the web relay
    // login; posts "Established" when an answer came (any status), else
    // "Disconnected". The connected flag stays set either way.
    bool SendRequest(const QString& strPath, const QString& strBody, SHttpResponse& response);

private:
    CWinHttpSession m_session;
    // Seconds allowed for connecting and for each stall: GetWebRelayTimeout().
    int m_nTimeout;
};

// The login every web relay request carries: settings "WebRelay" /
// "UserName" and "Password", whose defaults are the relays' factory login.
QString GetWebRelayUserName();
QString GetWebRelayPassword();
// Seconds a web relay request may take to connect and may stall: setting
// "Intervals" / "WebRelayTimeout", 5 by default; 0 or less means 5.
int GetWebRelayTimeout();
