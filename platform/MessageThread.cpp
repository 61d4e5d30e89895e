#include "platform/MessageThread.h"

#include <sys/resource.h>
#include <unistd.h>

#include "platform/MessageInternal.h"

#include <QDeadlineTimer>

namespace plat {

// Receives the thread's own messages. Created with the thread object and moved
// to it at once, so posts made before start() wait in the thread's queue.
class ThreadMailbox : public QObject
{
public:
    explicit ThreadMailbox(MessageThread* thread)
        : m_thread(thread)
    {
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == detail::MessageEventType()) {
            if (m_thread->IsQuitting())
                return true; // freed unhandled with the event
            auto* message = static_cast<detail::MessageEvent*>(e);
            detail::DispatchScope scope(&message->m_payload);
            m_thread->DeliverThreadMessage(message->m_msg, message->m_wParam, message->m_lParam);
            return true;
        }
        return QObject::event(e);
    }

private:
    MessageThread* m_thread;
};

MessageThread::MessageThread(QObject* parent)
    : QThread(parent)
    , m_pMailbox(new ThreadMailbox(this))
{
    m_pMailbox->moveToThread(this);
    m_nThreadID = detail::RegisterThread(m_pMailbox);
}

MessageThread::~MessageThread()
{
    if (isRunning()) {
        Quit();
        wait();
    }
    detail::UnregisterThread(m_nThreadID);
    delete m_pMailbox;
}

bool MessageThread::PostThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return plat::PostThreadMessage(m_nThreadID, msg, wParam, lParam);
}

bool MessageThread::PostThreadMessage(UINT msg, Payload payload, LPARAM lParam)
{
    return plat::PostThreadMessage(m_nThreadID, msg, std::move(payload), lParam);
}

void MessageThread::Quit(int nExitCode)
{
    m_nQuitCode = nExitCode;
    m_bQuit = true;
    exit(nExitCode);
}

bool MessageThread::Wait(int nMilliseconds)
{
    if (nMilliseconds < 0)
        return wait();
    return wait(QDeadlineTimer(nMilliseconds));
}

MessageThread* MessageThread::Current()
{
    return dynamic_cast<MessageThread*>(QThread::currentThread());
}

bool MessageThread::InitInstance()
{
    return true;
}

int MessageThread::ExitInstance()
{
    return m_nLoopExitCode;
}

void MessageThread::OnThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT unused = 0;
    DispatchThroughMap(msg, wParam, lParam, unused);
}

void MessageThread::DeliverThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    OnThreadMessage(msg, wParam, lParam);
}

void MessageThread::run()
{
    // Qt leaves the ordinary scheduling class without priorities on Linux;
    // a thread started below normal priority gets a higher nice value, so
    // many busy workers do not crowd out the user-interface thread.
    if (priority() < QThread::NormalPriority && priority() != QThread::InheritPriority)
        ::setpriority(PRIO_PROCESS, ::gettid(), priority() == QThread::LowPriority ? 5 : 10);
    m_nLoopExitCode = 0;
    if (InitInstance()) {
        // QThread::start() forgets an exit asked for before the thread ran.
        m_nLoopExitCode = m_bQuit ? m_nQuitCode.load() : exec();
    }
    m_nExitCode = ExitInstance();
    // No more thread messages: later posts fail and free their payloads, and
    // the ones still queued are freed with the mailbox, on its own thread.
    detail::UnregisterThread(m_nThreadID);
    delete m_pMailbox;
    m_pMailbox = nullptr;
}

} // namespace plat
