#pragma once
// Driving a wizard in GUI tests (its buttons are pressed with test::Press of
// UiActions.h): the page it shows, and a modal run whose steps act on it
// while it is shown.
#include <QCoreApplication>
#include <QDialog>

#include <functional>

#include "platform/CPropertySheet.h"
#include "platform/ModalDialog.h"

namespace test {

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
