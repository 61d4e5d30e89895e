#pragma once
// A dialog that sends device commands with itself as the reply window. A
// reply that comes after the dialog has closed is dropped untouched, and the
// program-wide busy flag the dialog took is given back however it closes.
#include <memory>

#include "comm/SCommandRequest.h"
#include "platform/CDialog.h"
#include "platform/UiLayout.h"

class QProgressBar;

class CDeviceDialog : public plat::CDialog
{
public:
    using plat::CDialog::CDialog;
    ~CDeviceDialog() override;

    bool IsClosed() const { return m_bClosed; }
    bool HoldsBusyFlag() const { return m_bHoldsBusy; }

    void done(int nResult) override;

    // Layout pieces of these dialogs: a progress bar and one of the
    // program's pictures.
    static plat::ui::Node ProgressBar(int nID);
    static plat::ui::Node Picture(int nID, unsigned nBitmapID);

protected:
    QProgressBar* GetProgress(int nID);
    // Keyboard focus off a button about to be disabled or hidden.
    void MoveFocusOff(int nID);
    // The busy flag pauses the polling of the device tables while the dialog
    // works the lines.
    void TakeBusyFlag();
    void ReleaseBusyFlag();
    // The request a reply message carries; none once the dialog has closed,
    // in which case the request is freed here.
    std::unique_ptr<SCommandRequest> TakeReply(plat::WPARAM wParam);

private:
    bool m_bClosed = false;
    bool m_bHoldsBusy = false;
};
