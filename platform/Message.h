#pragma once
#include "platform/WinTypes.h"

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

// Posting and sending numbered messages to targets (see MessageTarget.h) and
// to message threads (see MessageThread.h). No Qt here: included everywhere.
namespace plat {

// A heap record travelling with a message. The message owns it: the handler
// may take it (TakePayload); otherwise it is freed with the message, also when
// the message is never delivered.
class Payload
{
public:
    Payload() = default;
    template <class T>
    explicit Payload(std::unique_ptr<T> p)
        : m_p(const_cast<std::remove_const_t<T>*>(p.release()))
        , m_type(&typeid(T))
        , m_destroy([](void* q) { delete static_cast<T*>(q); })
    {
    }
    Payload(Payload&& other) noexcept;
    Payload& operator=(Payload&& other) noexcept;
    Payload(const Payload&) = delete;
    Payload& operator=(const Payload&) = delete;
    ~Payload();

    void* Get() const { return m_p; }
    const std::type_info* Type() const { return m_type; }
    explicit operator bool() const { return m_p != nullptr; }
    // Gives up ownership; the caller must delete the record as its own type.
    void* Release();

private:
    void* m_p = nullptr;
    const std::type_info* m_type = nullptr;
    void (*m_destroy)(void*) = nullptr;
};

// True while a target with this handle exists. Safe from any thread.
bool IsWindow(HWND hWnd);

// Queues the message to the target's thread; safe from any thread. False when
// no such target exists (the payload is then freed at once). With a payload,
// the handler receives the record's address as wParam.
bool PostMessage(HWND hWnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostMessage(HWND hWnd, UINT msg, Payload payload, LPARAM lParam = 0);
template <class T>
bool PostMessage(HWND hWnd, UINT msg, std::unique_ptr<T> payload, LPARAM lParam = 0)
{
    return PostMessage(hWnd, msg, Payload(std::move(payload)), lParam);
}

// As PostMessage, but when no such target exists the record stays with the
// caller instead of being freed.
bool PostMessageOrKeep(HWND hWnd, UINT msg, Payload& payload, LPARAM lParam = 0);
template <class T>
bool PostMessageOrKeep(HWND hWnd, UINT msg, std::unique_ptr<T>& payload, LPARAM lParam = 0)
{
    Payload carried(std::move(payload));
    if (PostMessageOrKeep(hWnd, msg, carried, lParam))
        return true;
    payload.reset(static_cast<T*>(carried.Release()));
    return false;
}

namespace detail {
struct BatchedMessage;
}

// Messages a thread collects and then hands over together: one queued event
// carries them, and on delivery each reaches its target in the order
// collected, as if it had been posted on its own. A thread that posts many
// small messages in a row wakes the receiving thread once instead of each
// time. Used on one thread at a time.
class PostBatch
{
public:
    PostBatch();
    // Hands over what is still collected.
    ~PostBatch();
    PostBatch(const PostBatch&) = delete;
    PostBatch& operator=(const PostBatch&) = delete;

    // As PostMessage: false when no such target exists (the payload is then
    // freed). A target that ends before the batch is handed over, or before
    // it is delivered, loses its message as a posted one would.
    bool Add(HWND hWnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    bool Add(HWND hWnd, UINT msg, Payload payload, LPARAM lParam = 0);
    template <class T>
    bool Add(HWND hWnd, UINT msg, std::unique_ptr<T> payload, LPARAM lParam = 0)
    {
        return Add(hWnd, msg, Payload(std::move(payload)), lParam);
    }
    bool IsEmpty() const { return m_messages.empty(); }
    // Queues what was collected: one event per receiving thread.
    void Flush();

private:
    std::vector<std::unique_ptr<detail::BatchedMessage>> m_messages;
};

// Runs the target's handler now and returns its result. Only for targets of
// the calling thread; 0 for an unknown handle or a target of another thread.
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendMessage(HWND hWnd, UINT msg, Payload payload, LPARAM lParam = 0);
template <class T>
LRESULT SendMessage(HWND hWnd, UINT msg, std::unique_ptr<T> payload, LPARAM lParam = 0)
{
    return SendMessage(hWnd, msg, Payload(std::move(payload)), lParam);
}

// Queues a thread message to a MessageThread by its id; safe from any thread.
// False when no such thread exists or it has ended (the payload is freed).
bool PostThreadMessage(DWORD idThread, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostThreadMessage(DWORD idThread, UINT msg, Payload payload, LPARAM lParam = 0);
template <class T>
bool PostThreadMessage(DWORD idThread, UINT msg, std::unique_ptr<T> payload, LPARAM lParam = 0)
{
    return PostThreadMessage(idThread, msg, Payload(std::move(payload)), lParam);
}

namespace detail {
void* FindPayload(WPARAM wParam, const std::type_info& type, bool bTake);
}

// Inside a handler: takes the payload whose address is wParam from the message
// being handled on this thread. Null when there is none, it was taken already,
// or it was posted as another type (the type of the unique_ptr posted, exactly:
// post a derived record as std::unique_ptr<Base> to take it as Base).
template <class T>
std::unique_ptr<T> TakePayload(WPARAM wParam)
{
    return std::unique_ptr<T>(static_cast<T*>(detail::FindPayload(wParam, typeid(T), true)));
}

// Same, leaving the payload with the message.
template <class T>
T* PeekPayload(WPARAM wParam)
{
    return static_cast<T*>(detail::FindPayload(wParam, typeid(T), false));
}

} // namespace plat
