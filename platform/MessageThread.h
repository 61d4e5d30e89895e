#pragma once
#include "platform/MessageTarget.h"

#include <QThread>

#include <atomic>

namespace plat {

class ThreadMailbox;

// A worker thread with its own message loop. Its queue exists from construction:
// thread messages posted before start() are kept and delivered once the loop
// runs. Thread messages and messages to targets living on the thread are
// handled one at a time, in the order they were posted.
//
// run() calls InitInstance; when that returns true the loop runs until Quit;
// ExitInstance is called in both cases and its result becomes the exit code.
// A thread is never terminated: ask it to quit and wait for it. It runs once.
class MessageThread : public QThread, public MessageReceiver
{
public:
    explicit MessageThread(QObject* parent = nullptr);
    // Quits and waits when the thread still runs. A derived class whose
    // members the thread uses must quit and wait in its own destructor.
    ~MessageThread() override;

    // Never reused; valid from construction.
    DWORD GetThreadId() const { return m_nThreadID; }

    bool PostThreadMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostThreadMessage(UINT msg, Payload payload, LPARAM lParam = 0);
    template <class T>
    bool PostThreadMessage(UINT msg, std::unique_ptr<T> payload, LPARAM lParam = 0)
    {
        return PostThreadMessage(msg, Payload(std::move(payload)), lParam);
    }

    // Ends the loop after the message in hand; from any thread. Messages still
    // queued for the thread or its targets are not handled (their payloads are
    // freed); to quit in queue order, post a message whose handler quits.
    // Before the loop runs, it makes the loop end at once.
    void Quit(int nExitCode = 0);
    bool IsQuitting() const { return m_bQuit.load(); }
    // Waits for the thread to end; nMilliseconds < 0 waits without limit.
    // True when it has ended or never started.
    bool Wait(int nMilliseconds);
    int GetExitCode() const { return m_nExitCode.load(); }

    // The MessageThread running the calling code, or null.
    static MessageThread* Current();

protected:
    virtual bool InitInstance();
    // Default: the loop's exit code (0 when InitInstance failed).
    virtual int ExitInstance();
    // One thread message; the default routes it through the message map.
    virtual void OnThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // The code the loop ended with.
    int GetLoopExitCode() const { return m_nLoopExitCode; }

    void run() final;

private:
    friend class ThreadMailbox;
    void DeliverThreadMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    DWORD m_nThreadID = 0;
    ThreadMailbox* m_pMailbox = nullptr;
    int m_nLoopExitCode = 0;
    std::atomic<int> m_nExitCode{0};
    std::atomic<bool> m_bQuit{false};
    std::atomic<int> m_nQuitCode{0};
};

} // namespace plat
