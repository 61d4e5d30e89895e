/*
 * Hands web addresses and local files to the desktop. Under scripting it records them instead and
 * answers both calls from one shared queue of results.
 */
#include "platform/OpenUrl.h"

#include "platform/UiScript.h"
#include "platform/UiScriptInternal.h"

#include <QDesktopServices>
#include <QQueue>
#include <QUrl>

namespace plat {

namespace {
QQueue<bool> g_results;
QStringList g_opened;
QStringList g_openedFiles;
} // namespace

bool OpenUrl(const QString& strUrl)
{
    const QUrl url(strUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The text is trimmed and parsed strictly; it needs an http or https scheme, in any letter
    // case, and a non-empty host.
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        || url.host().isEmpty()) {
        qWarning("Refused to open \"%s\": only http and https addresses are opened", qUtf8Printable(strUrl));
        return false;
    }
    if (script::IsEnabled()) {
        // The parsed address is recorded, not the text given; a refused address is never recorded
        // and takes no queued result.
        g_opened.append(url.toString());
        return g_results.isEmpty() ? true : g_results.dequeue();
    }
    return QDesktopServices::openUrl(url);
}

bool OpenLocalFile(const QString& strPath)
{
    // Local paths are not checked; under scripting they only take the next queued result from the
    // queue OpenUrl also uses.
    if (script::IsEnabled()) {
        g_openedFiles.append(strPath);
        return g_results.isEmpty() ? true : g_results.dequeue();
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(strPath));
}

namespace script {

void PushOpenUrlResult(bool bOpened)
{
    g_results.enqueue(bOpened);
}

const QStringList& OpenedUrls()
{
    return g_opened;
}

const QStringList& OpenedFiles()
{
    return g_openedFiles;
}

namespace detail {
void ResetUrls()
{
    g_results.clear();
    g_opened.clear();
    g_openedFiles.clear();
}
int PendingUrls()
{
    return int(g_results.size());
}
} // namespace detail

} // namespace script

} // namespace plat
