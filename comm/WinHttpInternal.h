#pragma once
// Shared by the asynchronous handles and the blocking request executor; not
// for other callers.
#include "comm/CWinHttpHandle.h"

#include <QByteArray>
#include <QString>
#include <functional>

typedef void CURL;

struct HttpHandleObject
{
    enum class Kind { Session, Connection, Request };
    explicit HttpHandleObject(Kind k)
        : kind(k)
    {
    }
    virtual ~HttpHandleObject() = default;
    const Kind kind;
};

struct SHttpSessionSettings
{
    QString strAgent;
    CWinHttpSession::EAccess access = CWinHttpSession::ACCESS_DEFAULT_PROXY;
    QString strProxy;
};

struct HttpSessionObject final : HttpHandleObject
{
    HttpSessionObject()
        : HttpHandleObject(Kind::Session)
    {
    }
    SHttpSessionSettings settings;
};

struct HttpConnectionObject final : HttpHandleObject
{
    HttpConnectionObject()
        : HttpHandleObject(Kind::Connection)
    {
    }
    SHttpSessionSettings session;
    QString strServer;
    std::uint16_t nPort = 80;
    bool bSecure = false;
};

namespace httpinternal {

// True when the text can name a host in a URL (a name or an IPv4/IPv6 literal).
bool IsValidServerName(const QString& strServer);
// "http://server:port" (brackets around an IPv6 literal).
QByteArray BaseUrl(const QString& strServer, std::uint16_t nPort, bool bSecure);
// The object path as it goes into the request line: "/" in front when
// missing, 8-bit text, and bytes a request line cannot carry percent-encoded.
QByteArray EncodeObjectPath(const QString& strPath);
// True when the text is a token fit for the request line's method.
bool IsValidVerb(const QString& strVerb);
// Options every request shares: user agent, proxy choice, HTTP/1.1, no signals.
void ApplySessionOptions(CURL* pEasy, const SHttpSessionSettings& session);
// Runs one prepared exchange to its end on the calling thread, asking
// isAborted (when given) at least every 50 ms; a true answer stops it at once
// and sets bAborted. Returns the exchange's libcurl code.
int PerformAbortable(CURL* pEasy, const std::function<bool()>& isAborted, bool& bAborted);

} // namespace httpinternal
