#pragma once
// Shared by the message-passing sources only.
#include "platform/Message.h"

#include <QEvent>

#include <memory>
#include <vector>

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

// One message of a PostBatch with its target.
struct BatchedMessage
{
    HWND hWnd;
    std::unique_ptr<MessageEvent> event;
};

QEvent::Type BatchEventType();

// The messages of a PostBatch bound for the targets of one thread. Queued to
// one of those targets; should that one end first, the event is deleted
// undelivered and the messages not yet delivered are posted one by one.
class BatchEvent : public QEvent
{
public:
    BatchEvent();
    ~BatchEvent() override;

    std::vector<BatchedMessage> m_messages;
    size_t m_nDelivered = 0;
};

// Hands each message of the batch to its target on the calling thread, in
// order. The carrier's own target may end inside a handler: nothing of the
// carrier is touched here.
void DeliverBatch(BatchEvent& batch);

HWND RegisterTarget(MessageTarget* target, QObject* mailbox, QThread* thread);
void UnregisterTarget(HWND hWnd);
void SetTargetThread(HWND hWnd, QThread* thread);

DWORD RegisterThread(QObject* mailbox);
void UnregisterThread(DWORD idThread);

} // namespace plat::detail
