#pragma once
// Shared by the message-passing sources only.
#include "platform/Message.h"

#include <QEvent>

class QObject;
class QThread;

namespace plat {
class MessageTarget;
}

namespace plat::detail {

QEvent::Type MessageEventType();

// One posted message; deleting it frees the payload it still holds.
class MessageEvent : public QEvent
{
public:
    MessageEvent(UINT msg, WPARAM wParam, LPARAM lParam, Payload payload);

    UINT m_msg;
    WPARAM m_wParam;
    LPARAM m_lParam;
    Payload m_payload;
};

// Marks the message being handled on this thread, so TakePayload finds it.
class DispatchScope
{
public:
    explicit DispatchScope(Payload* payload);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

    Payload* m_payload;
    DispatchScope* m_prev;
};

HWND RegisterTarget(MessageTarget* target, QObject* mailbox, QThread* thread);
void UnregisterTarget(HWND hWnd);
void SetTargetThread(HWND hWnd, QThread* thread);

DWORD RegisterThread(QObject* mailbox);
void UnregisterThread(DWORD idThread);

} // namespace plat::detail
