#include "comm/CClNotify.h"

#include <vector>

#include "comm/CController.h"
#include "comm/CommandSet.h"
#include "comm/SCommandRequest.h"
#include "platform/MessageMap.h"
#include "platform/CJovSettings.h"

namespace {

std::vector<plat::UINT> RoutedIds()
{
    std::vector<plat::UINT> ids;
    for (int n = CMD_FIRST_ID; n <= CMD_LAST_ID; ++n)
        if (IsRoutedCommand(n))
            ids.push_back(plat::UINT(n));
    return ids;
}

// The system error an invalid window handle gives.
constexpr int ERROR_INVALID_WINDOW_HANDLE = 1400;

} // namespace

PLAT_MESSAGE_MAP(CClNotify, plat::MessageTarget,
    plat::OnEach(RoutedIds(), &CClNotify::OnClwMessage))

CClNotify::CClNotify(CController* pController) : m_pController(pController) {}

CClNotify::~CClNotify() = default;

QString CClNotify::GetWindowText() const
{
    return QStringLiteral("Controller Notification Sink");
}

plat::LRESULT CClNotify::OnClwMessage(plat::UINT, plat::WPARAM wParam, plat::LPARAM)
{
    std::unique_ptr<SCommandRequest> req = plat::TakePayload<SCommandRequest>(wParam);
    if (!req)
        return 0;
    if (g_bClosing) {
        // Nobody is left to wait; the stop may not have reached this thread
        // yet when a command in progress already saw the flag.
        return 0;
    }
    // The command's traces, logs and reply go over in one hand-over.
    CController::CollectingPosts posts(*m_pController);
    if (m_pController->IsStopping()) {
        // The thread is being stopped: requests still queued are not run. They
        // go back as aborted so no sender waits for them forever.
        req->nResult = CMD_RESULT_ABORTED;
    } else {
        m_pController->ProcessCommand(*req);
    }
    const plat::HWND hReturn = req->hReturnWnd;
    if (!plat::IsWindow(hReturn)) {
        m_pController->Log(3, u"CClNotify::OnClwMessage()  return window at 0x%08x does not exist", hReturn);
        return 0; // the request and its value record are freed here
    }
    PostReply(*m_pController, std::move(req));
    return 0;
}

bool CClNotify::PostReply(CController& owner, std::unique_ptr<SCommandRequest> req)
{
    // A post fails only when the window is gone for good, and then the
    // request is freed with it: a second try could not succeed, so one is made.
    constexpr int kTries = 1;
    const plat::HWND hReturn = req->hReturnWnd;
    const plat::UINT nMsg = plat::UINT(req->nCommand);
    if (owner.PostToWindow(hReturn, nMsg, std::move(req)))
        return true;
    owner.Log(4,
              u"CClNotify::OnClwMessage()  failed to post reply message to return window at 0x%08x; "
              u"last error = %d; retries = %d",
              hReturn, ERROR_INVALID_WINDOW_HANDLE, kTries);
    return false;
}
