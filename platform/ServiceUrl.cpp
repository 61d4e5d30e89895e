/*
 * Turns a service setting into a host, port, secure flag and base path. Anything but http or https
 * with a host and nothing after the path is refused, and plain http passes only for a loopback
 * address literal.
 */
#include "platform/ServiceUrl.h"

#include <QHostAddress>
#include <QUrl>

namespace plat {

ServiceUrlResult ParseServiceUrl(const QString& strSetting, SServiceUrl& url)
{
    const QString strText = strSetting.trimmed();
    if (strText.isEmpty())
        return ServiceUrlResult::Empty;
    const QUrl parsed(strText.contains(QLatin1String("://")) ? strText : QStringLiteral("https://") + strText,
                      QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty() || !parsed.userInfo().isEmpty() || parsed.hasQuery()
        || parsed.hasFragment())
        return ServiceUrlResult::Invalid;
    const QString strScheme = parsed.scheme().toLower();
    if (strScheme != QLatin1String("https") && strScheme != QLatin1String("http"))
        return ServiceUrlResult::Invalid;

    SServiceUrl result;
    result.bSecure = strScheme == QLatin1String("https");
    result.strHost = parsed.host();
    const int nPort = parsed.port(result.bSecure ? 443 : 80);
    if (nPort < 1 || nPort > 65535)
        return ServiceUrlResult::Invalid;
    result.nPort = std::uint16_t(nPort);
    // Only a literal loopback address is trusted without TLS: a name could
    // resolve anywhere.
    if (!result.bSecure && !QHostAddress(result.strHost).isLoopback())
        return ServiceUrlResult::Insecure;
    // The base path ends with slashes at both ends: an empty path becomes "/", and "/api" becomes
    // "/api/".
    result.strBasePath = parsed.path(QUrl::FullyEncoded);
    if (!result.strBasePath.startsWith(u'/'))
        result.strBasePath.prepend(u'/');
    if (!result.strBasePath.endsWith(u'/'))
        result.strBasePath.append(u'/');
    // url is written only on Ok; every refusal leaves it as it was.
    url = result;
    return ServiceUrlResult::Ok;
}

} // namespace plat
