/*
 * Runs dialogs modally. Under scripting, each dialog instead takes the next action from a shared
 * queue and is recorded with its class, object name, title and result. The queue and the record
 * list are process-wide, and the reset function empties both.
 */
#include "platform/ModalDialog.h"

#include "platform/UiScript.h"
#include "platform/UiScriptInternal.h"

#include <QCoreApplication>
#include <QDialog>
#include <QQueue>

namespace plat {

namespace {

QQueue<std::function<int(QDialog&)>> g_actions;
QList<ShownModalDialog> g_shown;

int Scripted(QDialog& dlg)
{
    ShownModalDialog rec{QString::fromLatin1(dlg.metaObject()->className()), dlg.objectName(), dlg.windowTitle(),
                         IDCANCEL};
    // With nothing queued, the dialog is never shown: it is recorded as cancelled and reported.
    if (g_actions.isEmpty()) {
        g_shown.append(rec);
        script::ReportUnscripted(QStringLiteral("Unscripted modal dialog %1 \"%2\"").arg(rec.strClass, rec.strTitle));
        return IDCANCEL;
    }
    auto action = g_actions.dequeue();
    dlg.show();
    // Delivers the events the dialog posted while showing, so its initialisation has run before
    // the action sees it.
    QCoreApplication::sendPostedEvents();
    rec.strTitle = dlg.windowTitle(); // dialogs often set it while initialising
    rec.nResult = action(dlg);
    if (dlg.isVisible())
        dlg.hide();
    g_shown.append(rec);
    return rec.nResult;
}

} // namespace

int RunModal(QDialog& dlg)
{
    if (script::IsEnabled())
        return Scripted(dlg);
    const int result = dlg.exec();
    // Only Rejected is mapped; Accepted and any code passed to done() are returned as they are.
    return result == QDialog::Rejected ? IDCANCEL : result;
}

namespace script {

void PushModalResult(int nResult)
{
    g_actions.enqueue([nResult](QDialog&) { return nResult; });
}

void PushModalAction(std::function<int(QDialog&)> action)
{
    g_actions.enqueue(std::move(action));
}

const QList<ShownModalDialog>& ModalDialogs()
{
    return g_shown;
}

namespace detail {
void ResetModalDialogs()
{
    g_actions.clear();
    g_shown.clear();
}
int PendingModalDialogs()
{
    return int(g_actions.size());
}
} // namespace detail

} // namespace script

} // namespace plat
