#pragma once
// The hidden window of a controller thread through which command requests
// arrive: each routed command id is a message number; the request is the
// payload. Created and destroyed on the controller thread.
#include <QString>
#include <memory>

#include "platform/MessageTarget.h"

class CController;
struct SCommandRequest;

class CClNotify : public plat::MessageTarget
{
public:
    explicit CClNotify(CController* pController);
    ~CClNotify() override;

    QString GetWindowText() const;

    // Posts the finished request back to its reply window under its command
    // id; a post that fails is logged through the owner and the request freed.
    static bool PostReply(CController& owner, std::unique_ptr<SCommandRequest> req);

protected:
    const plat::MessageMap* GetMessageMap() const override;

private:
    plat::LRESULT OnClwMessage(plat::UINT nMsg, plat::WPARAM wParam, plat::LPARAM lParam);

    CController* m_pController;
};
