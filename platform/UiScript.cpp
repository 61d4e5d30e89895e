/*
 * Holds the process-wide switch and the handler for unscripted prompts, and passes Reset and
 * PendingAnswers on to each seam's hooks in the detail namespace.
 */
#include "platform/UiScript.h"

#include "platform/UiScriptInternal.h"

#include <atomic>

namespace plat::script {

namespace {
std::atomic<bool> g_enabled{false};
std::function<void(const QString&)> g_onUnscripted;
} // namespace

void Enable(std::function<void(const QString&)> onUnscripted)
{
    // The handler is set before the flag turns on, and Disable turns the flag off before dropping
    // the handler.
    g_onUnscripted = std::move(onUnscripted);
    g_enabled = true;
}

void Disable()
{
    g_enabled = false;
    g_onUnscripted = nullptr;
}

bool IsEnabled()
{
    return g_enabled;
}

void Reset()
{
    detail::ResetMessageBoxes();
    detail::ResetFileDialogs();
    detail::ResetPopupMenus();
    detail::ResetModalDialogs();
    detail::ResetUrls();
    detail::ResetBalloonTips();
    detail::ResetBrowserNavigations();
}

int PendingAnswers()
{
    return detail::PendingMessageBoxes() + detail::PendingFileDialogs() + detail::PendingPopupMenus()
           + detail::PendingModalDialogs() + detail::PendingUrls();
}

void ReportUnscripted(const QString& strWhat)
{
    // With no handler, either none given or after Disable, the prompt is only logged as a warning.
    if (g_onUnscripted)
        g_onUnscripted(strWhat);
    else
        qWarning("Unscripted prompt: %s", qUtf8Printable(strWhat));
}

} // namespace plat::script
