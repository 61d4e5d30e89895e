/*
 * Implements message targets on Qt: each target owns a QObject mailbox living on the target's
 * thread, and the message, batch and timer events it receives become WindowProc calls. WindowProc
 * runs the message map and falls back to DefWindowProc. Timers map the caller's ids to Qt timer
 * ids in a table; setting and killing timers and moving the target act only on the mailbox's
 * thread.
 */
#include "platform/MessageTarget.h"

#include "platform/MessageInternal.h"
#include "platform/MessageMap.h"
#include "platform/MessageThread.h"

#include <QObject>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <map>

namespace plat {

// The Qt side of a target: receives its posted messages and timer events on
// the target's thread. Destroying it discards undelivered messages, freeing
// their payloads.
class TargetMailbox : public QObject
{
public:
    explicit TargetMailbox(MessageTarget* target)
        : m_target(target)
    {
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == detail::MessageEventType()) {
            // Messages arriving while the owning MessageThread is quitting are dropped; returning
            // true lets Qt delete the event, freeing its payload.
            if (MessageThread* thread = MessageThread::Current(); thread && thread->IsQuitting())
                return true; // the loop is ending: freed unhandled with the event
            auto* message = static_cast<detail::MessageEvent*>(e);
            // Marks this payload as current so TakePayload and PeekPayload inside the handler find
            // it; the mark ends when the handler returns.
            detail::DispatchScope scope(&message->m_payload);
            m_target->WindowProc(message->m_msg, message->m_wParam, message->m_lParam);
            return true;
        }
        if (e->type() == detail::BatchEventType()) {
            auto* batch = static_cast<detail::BatchEvent*>(e);
            if (MessageThread* thread = MessageThread::Current(); thread && thread->IsQuitting())
                batch->m_nDelivered = batch->m_messages.size(); // freed unhandled with the event
            else
                detail::DeliverBatch(*batch);
            return true;
        }
        if (e->type() == QEvent::Timer) {
            m_target->DeliverTimer(static_cast<QTimerEvent*>(e)->timerId());
            return true;
        }
        return QObject::event(e);
    }

private:
    MessageTarget* m_target;
};

struct MessageTarget::Impl
{
    TargetMailbox mailbox;
    std::map<UINT_PTR, int> timers; // timer id -> Qt timer id

    explicit Impl(MessageTarget* target)
        : mailbox(target)
    {
    }

    // Asks the mailbox for its thread instead of keeping one, so the answer follows MoveToThread.
    bool OnOwnThread() const { return mailbox.thread() == QThread::currentThread(); }
};

namespace {
// Windows' own lower bound for a timer period.
constexpr UINT kMinimumTimerPeriod = 10;
}

MessageTarget::MessageTarget()
    : m_impl(std::make_unique<Impl>(this))
{
    // The mailbox was just created, so its thread is the constructing thread.
    m_hWnd = detail::RegisterTarget(this, &m_impl->mailbox, m_impl->mailbox.thread());
}

MessageTarget::~MessageTarget()
{
    // Unregister first: from here on no thread can post to the mailbox.
    detail::UnregisterTarget(m_hWnd);
    // Qt timers can only be stopped on their own thread; elsewhere the ids are only forgotten.
    if (m_impl->OnOwnThread()) {
        for (const auto& [id, qtId] : m_impl->timers)
            m_impl->mailbox.killTimer(qtId);
    }
    m_impl->timers.clear();
}

PLAT_MESSAGE_MAP(MessageTarget, MessageReceiver,
    On(WM_TIMER, &MessageTarget::OnTimerMessage))

LRESULT MessageTarget::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (DispatchThroughMap(msg, wParam, lParam, result))
        return result;
    return DefWindowProc(msg, wParam, lParam);
}

LRESULT MessageTarget::DefWindowProc(UINT, WPARAM, LPARAM)
{
    return 0;
}

bool MessageTarget::MoveToThread(QThread* thread)
{
    // Qt timers stay bound to their thread, so moving is refused while any is set, as it is off
    // the target's thread or for a null thread.
    if (!thread || !m_impl->OnOwnThread() || !m_impl->timers.empty())
        return false;
    m_impl->mailbox.moveToThread(thread);
    detail::SetTargetThread(m_hWnd, thread);
    return true;
}

UINT_PTR MessageTarget::SetTimer(UINT_PTR nIDEvent, UINT nElapse)
{
    if (!m_impl->OnOwnThread()) {
        qWarning("plat::MessageTarget::SetTimer: called off the target's thread");
        return 0;
    }
    // Removing the old timer first makes setting an id again replace its period instead of running
    // two timers.
    KillTimer(nIDEvent);
    // Short periods are raised: 3 ms becomes 10 ms. Qt returns 0 when it cannot start a timer, and
    // the earlier timer of this id is already gone by then.
    int qtId = m_impl->mailbox.startTimer(static_cast<int>(std::max(nElapse, kMinimumTimerPeriod)));
    if (qtId == 0)
        return 0;
    m_impl->timers[nIDEvent] = qtId;
    return nIDEvent;
}

bool MessageTarget::KillTimer(UINT_PTR nIDEvent)
{
    auto it = m_impl->timers.find(nIDEvent);
    // Off the target's thread this fails even for a timer that is set.
    if (it == m_impl->timers.end() || !m_impl->OnOwnThread())
        return false;
    m_impl->mailbox.killTimer(it->second);
    m_impl->timers.erase(it);
    return true;
}

bool MessageTarget::IsTimerSet(UINT_PTR nIDEvent) const
{
    return m_impl->timers.count(nIDEvent) != 0;
}

bool MessageTarget::FireTimer(UINT_PTR nIDEvent)
{
    if (!IsTimerSet(nIDEvent))
        return false;
    // Calls the handler directly, bypassing Qt, and leaves the timer's own schedule untouched.
    WindowProc(WM_TIMER, nIDEvent, 0);
    return true;
}

void MessageTarget::DeliverTimer(int qtTimerId)
{
    // Linear search from Qt id back to the caller's id; a Qt id not in the table is ignored.
    for (const auto& [id, qtId] : m_impl->timers) {
        if (qtId == qtTimerId) {
            WindowProc(WM_TIMER, id, 0);
            return;
        }
    }
}

// The base map's WM_TIMER entry; a derived map that handles WM_TIMER itself is searched first, so
// OnTimer is then not called.
LRESULT MessageTarget::OnTimerMessage(WPARAM wParam, LPARAM)
{
    OnTimer(wParam);
    return 0;
}

void MessageTarget::OnTimer(UINT_PTR)
{
}

} // namespace plat
