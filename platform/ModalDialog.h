#pragma once
#include <QList>
#include <QString>
#include <functional>

#include "platform/DialogIds.h"

class QDialog;

// The one place where the program runs a dialog modally.
namespace plat {

struct ShownModalDialog
{
    QString strClass;        // the dialog's class name
    QString strObjectName;
    QString strTitle;
    int nResult = 0;
};

// Runs the dialog until it ends. IDOK when accepted, IDCANCEL when rejected
// or closed, otherwise the code it ended with (QDialog::done).
int RunModal(QDialog& dlg);

namespace script {
// The next modal dialog is shown (so it initialises), then ends with this result.
void PushModalResult(int nResult);
// The next modal dialog is shown and handed to the action, which may fill
// and click its controls; the action's return value is the dialog's result.
void PushModalAction(std::function<int(QDialog&)> action);
const QList<ShownModalDialog>& ModalDialogs();
} // namespace script

} // namespace plat
