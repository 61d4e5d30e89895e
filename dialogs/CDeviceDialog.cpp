/*
 * Base for dialogs that send device commands and receive the replies as messages. The m_bClosed
 * flag is set in done, and TakeReply consults it to drop late replies. A pair of guarded calls
 * holds and releases the program's busy flag, at most once per dialog. Static layout helpers build
 * the progress bar and picture nodes these dialogs share.
 */
#include "dialogs/CDeviceDialog.h"

#include <QProgressBar>

#include "platform/CJovSettings.h"
#include "platform/Message.h"
#include "res/Bitmaps.h"
#include "uicore/CTransparentStatic.h"

CDeviceDialog::~CDeviceDialog()
{
    // Covers a dialog destroyed without done having run; the guard makes a second release
    // harmless.
    ReleaseBusyFlag();
}

void CDeviceDialog::done(int nResult)
{
    // Set before the base class closes, so any reply handled from now on is dropped by TakeReply.
    m_bClosed = true;
    ReleaseBusyFlag();
    plat::CDialog::done(nResult);
}

void CDeviceDialog::TakeBusyFlag()
{
    // The member flag keeps HoldBusy and ReleaseBusy paired, once each, however often these are
    // called.
    if (m_bHoldsBusy)
        return;
    m_bHoldsBusy = true;
    HoldBusy();
}

void CDeviceDialog::ReleaseBusyFlag()
{
    if (!m_bHoldsBusy)
        return;
    m_bHoldsBusy = false;
    ReleaseBusy();
}

std::unique_ptr<SCommandRequest> CDeviceDialog::TakeReply(plat::WPARAM wParam)
{
    // The payload is taken out before the check, so a dropped reply's request is still freed when
    // pRequest goes out of scope.
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    if (m_bClosed)
        return nullptr;
    return pRequest;
}

plat::ui::Node CDeviceDialog::ProgressBar(int nID)
{
    return plat::ui::Custom(nID, [](QWidget* pParent) {
        auto* pBar = new QProgressBar(pParent);
        // Starts empty with no percentage text; callers set the range.
        pBar->setTextVisible(false);
        pBar->setValue(0);
        return pBar;
    });
}

plat::ui::Node CDeviceDialog::Picture(int nID, unsigned nBitmapID)
{
    return plat::ui::Custom(nID, [nBitmapID](QWidget* pParent) {
        auto* pPicture = new CTransparentStatic(pParent);
        pPicture->SetBitmap(nBitmapID);
        // The widget takes the bitmap's own size.
        pPicture->setFixedSize(res::LoadBitmap(nBitmapID).size());
        return pPicture;
    });
}

QProgressBar* CDeviceDialog::GetProgress(int nID)
{
    // Null when the id names no item or the item is not a progress bar.
    return qobject_cast<QProgressBar*>(GetDlgItem(nID));
}

void CDeviceDialog::MoveFocusOff(int nID)
{
    // focusNextChild moves the focus to the next control in tab order.
    if (QWidget* pItem = GetDlgItem(nID); pItem && pItem->hasFocus())
        focusNextChild();
}
