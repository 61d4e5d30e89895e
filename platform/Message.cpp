#include "platform/Message.h"

#include "platform/MessageInternal.h"
#include "platform/MessageTarget.h"

#include <QCoreApplication>
#include <QThread>

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace plat {

// ---- Payload -------------------------------------------------------------

Payload::Payload(Payload&& other) noexcept
    : m_p(other.m_p)
    , m_type(other.m_type)
    , m_destroy(other.m_destroy)
{
    other.m_p = nullptr;
}

Payload& Payload::operator=(Payload&& other) noexcept
{
    if (this != &other) {
        if (m_p)
            m_destroy(m_p);
        m_p = other.m_p;
        m_type = other.m_type;
        m_destroy = other.m_destroy;
        other.m_p = nullptr;
    }
    return *this;
}

Payload::~Payload()
{
    if (m_p)
        m_destroy(m_p);
}

void* Payload::Release()
{
    void* p = m_p;
    m_p = nullptr;
    return p;
}

namespace detail {

// ---- Registry ------------------------------------------------------------

namespace {

struct TargetEntry
{
    MessageTarget* target;
    QObject* mailbox;
    QThread* thread;
};

struct Registry
{
    // Look-ups and posts share it, so many threads post at once; only
    // registering and unregistering wait for them all.
    std::shared_mutex mutex;
    std::unordered_map<HWND, TargetEntry> targets;
    // Threads have a lock of their own: a new thread registers while a
    // thousand others keep posting to their targets, and a writer waits
    // until no reader is left.
    std::shared_mutex threadsMutex;
    std::unordered_map<DWORD, QObject*> threads;
    // Handles look like the system's and are never handed out twice.
    HWND nextHwnd = 0x00010000;
    DWORD nextThreadId = 0x00001000;
};

// Never destroyed: targets with static lifetime may unregister during exit.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

thread_local DispatchScope* t_topScope = nullptr;

} // namespace

QEvent::Type MessageEventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

MessageEvent::MessageEvent(UINT msg, WPARAM wParam, LPARAM lParam, Payload payload)
    : QEvent(MessageEventType())
    , m_msg(msg)
    , m_wParam(wParam)
    , m_lParam(lParam)
    , m_payload(std::move(payload))
{
}

DispatchScope::DispatchScope(Payload* payload)
    : m_payload(payload)
    , m_prev(t_topScope)
{
    t_topScope = this;
}

DispatchScope::~DispatchScope()
{
    t_topScope = m_prev;
}

void* FindPayload(WPARAM wParam, const std::type_info& type, bool bTake)
{
    if (wParam == 0)
        return nullptr;
    for (DispatchScope* scope = t_topScope; scope; scope = scope->m_prev) {
        Payload* payload = scope->m_payload;
        if (!payload || reinterpret_cast<WPARAM>(payload->Get()) != wParam)
            continue;
        if (*payload->Type() != type) {
            // Takes are by the exact type posted: a base class does not match.
            qWarning("plat::TakePayload: payload posted as %s, asked for as %s", payload->Type()->name(), type.name());
            return nullptr;
        }
        return bTake ? payload->Release() : payload->Get();
    }
    return nullptr;
}

HWND RegisterTarget(MessageTarget* target, QObject* mailbox, QThread* thread)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    HWND hWnd = r.nextHwnd++;
    r.targets.emplace(hWnd, TargetEntry{target, mailbox, thread});
    return hWnd;
}

void UnregisterTarget(HWND hWnd)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.targets.erase(hWnd);
}

void SetTargetThread(HWND hWnd, QThread* thread)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.targets.find(hWnd);
    if (it != r.targets.end())
        it->second.thread = thread;
}

DWORD RegisterThread(QObject* mailbox)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.threadsMutex);
    DWORD id = r.nextThreadId++;
    r.threads.emplace(id, mailbox);
    return id;
}

void UnregisterThread(DWORD idThread)
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.threadsMutex);
    r.threads.erase(idThread);
}

} // namespace detail

// ---- Posting and sending -------------------------------------------------

bool IsWindow(HWND hWnd)
{
    detail::Registry& r = detail::TheRegistry();
    std::shared_lock lock(r.mutex);
    return r.targets.count(hWnd) != 0;
}

namespace {

// The registry lock is held while posting, so the mailbox cannot be destroyed
// in between; an event that finds no receiver dies after the lock is released,
// since its payload's destructor may post in turn.
// On failure the event stays with the caller, so a payload can be handed back.
bool PostToTargetOrKeep(HWND hWnd, std::unique_ptr<detail::MessageEvent>& event)
{
    detail::Registry& r = detail::TheRegistry();
    std::shared_lock lock(r.mutex);
    auto it = r.targets.find(hWnd);
    if (it == r.targets.end())
        return false;
    QCoreApplication::postEvent(it->second.mailbox, event.release());
    return true;
}

bool PostToTarget(HWND hWnd, std::unique_ptr<detail::MessageEvent> event)
{
    return PostToTargetOrKeep(hWnd, event);
}

bool PostToThread(DWORD idThread, std::unique_ptr<detail::MessageEvent> event)
{
    detail::Registry& r = detail::TheRegistry();
    std::shared_lock lock(r.threadsMutex);
    auto it = r.threads.find(idThread);
    if (it == r.threads.end())
        return false;
    QCoreApplication::postEvent(it->second, event.release());
    return true;
}

WPARAM AddressOf(const Payload& payload)
{
    return reinterpret_cast<WPARAM>(payload.Get());
}

} // namespace

bool PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return PostToTarget(hWnd, std::make_unique<detail::MessageEvent>(msg, wParam, lParam, Payload()));
}

bool PostMessage(HWND hWnd, UINT msg, Payload payload, LPARAM lParam)
{
    WPARAM wParam = AddressOf(payload);
    return PostToTarget(hWnd, std::make_unique<detail::MessageEvent>(msg, wParam, lParam, std::move(payload)));
}

bool PostMessageOrKeep(HWND hWnd, UINT msg, Payload& payload, LPARAM lParam)
{
    WPARAM wParam = AddressOf(payload);
    auto event = std::make_unique<detail::MessageEvent>(msg, wParam, lParam, std::move(payload));
    if (PostToTargetOrKeep(hWnd, event))
        return true;
    payload = std::move(event->m_payload);
    return false;
}

bool PostThreadMessage(DWORD idThread, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return PostToThread(idThread, std::make_unique<detail::MessageEvent>(msg, wParam, lParam, Payload()));
}

bool PostThreadMessage(DWORD idThread, UINT msg, Payload payload, LPARAM lParam)
{
    WPARAM wParam = AddressOf(payload);
    return PostToThread(idThread, std::make_unique<detail::MessageEvent>(msg, wParam, lParam, std::move(payload)));
}

namespace {

// A target of the calling thread can only be destroyed by this thread, so the
// pointer stays valid after the lock is released.
MessageTarget* TargetOfThisThread(HWND hWnd, UINT msg)
{
    detail::Registry& r = detail::TheRegistry();
    std::shared_lock lock(r.mutex);
    auto it = r.targets.find(hWnd);
    if (it == r.targets.end())
        return nullptr;
    if (it->second.thread != QThread::currentThread()) {
        qWarning("plat::SendMessage: handle 0x%08x lives on another thread; message 0x%04x not sent", hWnd, msg);
        return nullptr;
    }
    return it->second.target;
}

} // namespace

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MessageTarget* target = TargetOfThisThread(hWnd, msg);
    return target ? target->WindowProc(msg, wParam, lParam) : 0;
}

LRESULT SendMessage(HWND hWnd, UINT msg, Payload payload, LPARAM lParam)
{
    MessageTarget* target = TargetOfThisThread(hWnd, msg);
    if (!target)
        return 0;
    detail::DispatchScope scope(&payload);
    return target->WindowProc(msg, AddressOf(payload), lParam);
}

} // namespace plat

// ---- Batches -------------------------------------------------------------

namespace plat {

namespace {

// A target of the calling thread, or null when it is gone or lives elsewhere.
MessageTarget* TargetHere(HWND hWnd)
{
    detail::Registry& r = detail::TheRegistry();
    std::shared_lock lock(r.mutex);
    auto it = r.targets.find(hWnd);
    if (it == r.targets.end() || it->second.thread != QThread::currentThread())
        return nullptr;
    return it->second.target;
}

} // namespace

namespace detail {

QEvent::Type BatchEventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

BatchEvent::BatchEvent() : QEvent(BatchEventType()) {}

BatchEvent::~BatchEvent()
{
    // Deleted before delivery, with the target that carried it: the others'
    // messages still go out, one by one.
    for (size_t i = m_nDelivered; i < m_messages.size(); ++i)
        if (m_messages[i].event)
            PostToTarget(m_messages[i].hWnd, std::move(m_messages[i].event));
}

void DeliverBatch(BatchEvent& batch)
{
    while (batch.m_nDelivered < batch.m_messages.size()) {
        BatchedMessage& message = batch.m_messages[batch.m_nDelivered++];
        std::unique_ptr<MessageEvent> event = std::move(message.event);
        MessageTarget* target = TargetHere(message.hWnd);
        if (!target) {
            // Moved to another thread meanwhile: queued there; gone: freed.
            PostToTarget(message.hWnd, std::move(event));
            continue;
        }
        DispatchScope scope(&event->m_payload);
        target->WindowProc(event->m_msg, event->m_wParam, event->m_lParam);
    }
}

} // namespace detail

PostBatch::PostBatch() = default;

PostBatch::~PostBatch()
{
    Flush();
}

bool PostBatch::Add(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hWnd))
        return false;
    m_messages.push_back(std::make_unique<detail::BatchedMessage>(
        detail::BatchedMessage{hWnd, std::make_unique<detail::MessageEvent>(msg, wParam, lParam, Payload())}));
    return true;
}

bool PostBatch::Add(HWND hWnd, UINT msg, Payload payload, LPARAM lParam)
{
    if (!IsWindow(hWnd))
        return false; // the payload is freed here
    const WPARAM wParam = AddressOf(payload);
    m_messages.push_back(std::make_unique<detail::BatchedMessage>(detail::BatchedMessage{
        hWnd, std::make_unique<detail::MessageEvent>(msg, wParam, lParam, std::move(payload))}));
    return true;
}

void PostBatch::Flush()
{
    if (m_messages.empty())
        return;
    std::vector<std::unique_ptr<detail::BatchedMessage>> messages;
    messages.swap(m_messages);
    // Messages whose target ended meanwhile; freed after the lock, as their
    // payloads' destructors may post in turn.
    std::vector<std::unique_ptr<detail::BatchedMessage>> orphans;
    detail::Registry& r = detail::TheRegistry();
    std::shared_lock lock(r.mutex);
    std::unique_ptr<detail::BatchEvent> batch;
    QObject* carrier = nullptr;
    QThread* thread = nullptr;
    auto queue = [&] {
        if (!batch)
            return;
        if (batch->m_messages.size() == 1)
            QCoreApplication::postEvent(carrier, batch->m_messages.front().event.release());
        else
            QCoreApplication::postEvent(carrier, batch.release());
        batch.reset(); // holds nothing by now
    };
    for (std::unique_ptr<detail::BatchedMessage>& message : messages) {
        auto it = r.targets.find(message->hWnd);
        if (it == r.targets.end()) {
            orphans.push_back(std::move(message));
            continue;
        }
        if (!batch || it->second.thread != thread) {
            queue();
            batch = std::make_unique<detail::BatchEvent>();
            carrier = it->second.mailbox;
            thread = it->second.thread;
        }
        batch->m_messages.push_back({message->hWnd, std::move(message->event)});
    }
    queue();
    lock.unlock();
}

} // namespace plat
