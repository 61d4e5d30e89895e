#pragma once
// Base of the program's dialogs: a form of controls found by id, a control
// map for what the user does to them, and the dialog's life in the order
// its code expects: OnInitDialog once before it is first shown, OnOK and
// OnCancel for the OK and Cancel buttons (ids IDOK and IDCANCEL), Enter and
// Escape, and EndDialog with the result DoModal returns.
#include <QDialog>

#include "platform/ControlHost.h"
#include "platform/DialogIds.h"
#include "platform/MessageTarget.h"

namespace plat {

class CDialog : public QDialog, public MessageTarget, public ui::CControlHost
{
public:
    explicit CDialog(unsigned nIDTemplate, QWidget* pParent = nullptr);
    ~CDialog() override;

    unsigned GetTemplateID() const { return m_nIDTemplate; }

    // Runs the dialog modally (through the modal seam): IDOK, IDCANCEL or
    // the code given to EndDialog.
    int DoModal();
    void EndDialog(int nResult);
    // Ends the dialog once the event being handled is done. For OnInitDialog:
    // a modal dialog ended before its loop has started would never return.
    void EndDialogLater(int nResult);

    // Called once, when the dialog is about to show for the first time.
    // True lets the focus go to the first control; false when the dialog
    // set the focus itself.
    virtual bool OnInitDialog();
    // The OK button and Enter; the base ends the dialog with IDOK.
    virtual void OnOK();
    // The Cancel button, Escape and the close box; the base ends with IDCANCEL.
    virtual void OnCancel();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    unsigned m_nIDTemplate;
    bool m_bInitialised = false;
};

} // namespace plat
