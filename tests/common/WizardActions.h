#pragma once
// Driving a wizard in GUI tests: its buttons as the user presses them, the
// page it shows, and a modal run whose steps act on it while it is shown.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QWizard>

#include <functional>

#include "platform/CPropertySheet.h"
#include "platform/ModalDialog.h"

namespace test {

// Presses Back, Next or Finish, then lets the buttons the shown page asks for apply.
inline void Press(QWizard& w, QWizard::WizardButton which)
{
    w.button(which)->click();
    QCoreApplication::sendPostedEvents();
}

// The template id of the page shown; 0 when none.
inline unsigned ActivePage(const plat::CPropertySheet& w)
{
    return w.GetActivePage() ? w.GetActivePage()->GetTemplateID() : 0;
}

// Runs the wizard modally; the steps act on it while it is shown. Returns
// what DoModal returns.
template <class W>
int RunWizard(W& wizard, const std::function<void(W&)>& steps)
{
    plat::script::PushModalAction([&](QDialog& d) {
        QCoreApplication::sendPostedEvents();
        steps(static_cast<W&>(d));
        return d.result();
    });
    return wizard.DoModal();
}

} // namespace test
