#include "dialogs/CDeviceDialog.h"

#include "platform/CJovSettings.h"
#include "platform/Message.h"

CDeviceDialog::~CDeviceDialog()
{
    ReleaseBusyFlag();
}

void CDeviceDialog::done(int nResult)
{
    m_bClosed = true;
    ReleaseBusyFlag();
    plat::CDialog::done(nResult);
}

void CDeviceDialog::TakeBusyFlag()
{
    m_bHoldsBusy = true;
    g_bBusy = true;
}

void CDeviceDialog::ReleaseBusyFlag()
{
    if (!m_bHoldsBusy)
        return;
    m_bHoldsBusy = false;
    g_bBusy = false;
}

std::unique_ptr<SCommandRequest> CDeviceDialog::TakeReply(plat::WPARAM wParam)
{
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    if (m_bClosed)
        return nullptr;
    return pRequest;
}
